#include "platform/sequence.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "platform/boundary.h"
#include "platform/component.h"

namespace gw {
namespace {

// Deadlines within this of the frame time count as reached, so a 2 s wait at 1/60 s frames
// resumes on frame 120 whatever the rounding of 120 x (1/60).
constexpr double kTimeEpsilon = 1e-9;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // pooled frames up to 4 KiB

struct PoolState {
  void* heads[kClasses] = {};
  std::size_t heapAllocations = 0;
};

PoolState& pool() {
  static PoolState p;
  return p;
}

}  // namespace

void* FramePool::allocate(std::size_t size) {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  PoolState& p = pool();
  if (kReuseFrames && cls < kClasses && p.heads[cls]) {
    void* block = p.heads[cls];
    p.heads[cls] = *static_cast<void**>(block);
    return block;
  }
  ++p.heapAllocations;
  std::size_t bytes = cls < kClasses ? cls * kGranule : size;
  return ::operator new(bytes);
}

void FramePool::release(void* block, std::size_t size) noexcept {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (kReuseFrames && cls < kClasses) {
    PoolState& p = pool();
    *static_cast<void**>(block) = p.heads[cls];
    p.heads[cls] = block;
    return;
  }
  ::operator delete(block);
}

std::size_t FramePool::heapAllocations() {
  return pool().heapAllocations;
}

void WaitSeconds::await_suspend(Task::Handle h) const {
  h.promise().sequencer->waitSeconds(h.promise().slot, seconds);
}

Sequencer::Sequencer() {
  slots_.reserve(64);
  nextFrame_.reserve(64);
  nextFrameSwap_.reserve(64);
  endOfFrame_.reserve(16);
  endOfFrameSwap_.reserve(16);
}

Sequencer::~Sequencer() {
  stopEverything();
}

void Sequencer::start(Component& owner, Task task) {
  Task::Handle h = task.release();
  if (!h) return;
  uint32_t slot = free_;
  if (slot != kNone) {
    free_ = slots_[slot].next;
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.handle = h;
  s.owner = &owner;
  s.stopped = false;
  s.prev = kNone;
  s.next = owner.firstSequence_;
  if (s.next != kNone) slots_[s.next].prev = slot;
  owner.firstSequence_ = slot;
  h.promise().sequencer = this;
  h.promise().slot = slot;
  h.promise().generation = s.generation;
  ++live_;
  step(slot);
}

void Sequencer::resume(uint32_t slot, uint32_t generation) {
  if (slot >= slots_.size()) return;
  const Slot& s = slots_[slot];
  if (s.generation != generation || !s.handle || s.stopped) return;
  step(slot);
}

void Sequencer::step(uint32_t slot) {
  Slot& s = slots_[slot];
  Task::Handle h = s.handle;
  s.running = true;
  h.resume();
  Slot& after = slots_[slot];  // the vector may have grown during the step
  after.running = false;
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        reportComponentError(after.owner, "sequence", e);
      } catch (...) {
        reportComponentError(after.owner, "sequence", std::runtime_error("unknown exception"));
      }
    }
    finish(slot);
  } else if (after.stopped) {
    finish(slot);
  }
}

// Unlinks the slot from its owner, frees it, then destroys the frame: the frame's locals may run
// code of their own as they unwind, and find the sequencer consistent.
void Sequencer::finish(uint32_t slot) {
  Slot& s = slots_[slot];
  if (s.prev != kNone) {
    slots_[s.prev].next = s.next;
  } else if (s.owner) {
    s.owner->firstSequence_ = s.next;
  }
  if (s.next != kNone) slots_[s.next].prev = s.prev;
  Task::Handle h = s.handle;
  s.handle = {};
  s.owner = nullptr;
  s.stopped = false;
  s.prev = kNone;
  ++s.generation;
  s.next = free_;
  free_ = slot;
  --live_;
  if (h) h.destroy();
}

void Sequencer::stopAll(Component& owner) {
  uint32_t slot = owner.firstSequence_;
  while (slot != kNone) {
    Slot& s = slots_[slot];
    uint32_t next = s.next;
    if (s.running) {
      s.stopped = true;  // dropped when its step ends
    } else {
      finish(slot);
    }
    slot = next;
  }
}

void Sequencer::stopEverything() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.handle) continue;
    if (s.running) {
      s.stopped = true;
    } else {
      finish(i);
    }
  }
  timers_.clear();
  nextFrame_.clear();
  endOfFrame_.clear();
}

void Sequencer::waitSeconds(uint32_t slot, double seconds) {
  // A wait that would be due in this very frame (zero, negative, not a number) lasts one frame.
  double due = now_ + seconds;
  if (!(due > now_ + kTimeEpsilon)) return waitNextFrame(slot);
  timers_.push(due, TimerQueue::Entry{slot, slots_[slot].generation});
}

void Sequencer::resumeDue() {
  // Next-frame waiters of earlier frames; those added while resuming wait for the next frame.
  nextFrameSwap_.clear();
  std::swap(nextFrame_, nextFrameSwap_);
  for (const Waiter& w : nextFrameSwap_) {
    if (w.frame < frame_) {
      resume(w.slot, w.generation);
    } else {
      nextFrame_.push_back(w);
    }
  }
  // Timers set while resuming are due later than the limit, as popDue asks.
  timers_.popDue(now_ + kTimeEpsilon,
                 [this](TimerQueue::Entry e) { resume(e.slot, e.generation); });
}

void Sequencer::resumeEndOfFrame() {
  endOfFrameSwap_.clear();
  std::swap(endOfFrame_, endOfFrameSwap_);
  for (const Waiter& w : endOfFrameSwap_)
    resume(w.slot, w.generation);
}

}  // namespace gw
