#include "platform/sequence.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/boundary.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/internal/sequencer.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gw {

void WaitSeconds::await_suspend(Task::Handle h) const {
  Sequencer::of(h).waitSeconds(h, seconds);
}

// Called from inside the coroutine's handler, where the fault is the current exception.
void Task::promise_type::unhandled_exception() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      reportComponentError(owner, "sequence", e);
    } catch (...) {
      reportComponentError(owner, "sequence", std::runtime_error("unknown exception"));
    }
  } catch (...) {
    // A report that fails (out of memory) must not escape the noexcept handler.
  }
}

void Sequencer::WaitList::reserve(std::size_t n) {
  if (n <= static_cast<std::size_t>(cap_ - begin_)) return;
  std::size_t count = size();
  auto* fresh = static_cast<Waiter*>(::operator new(n * sizeof(Waiter)));
  std::copy(begin_, end_, fresh);
  ::operator delete(begin_);
  begin_ = fresh;
  end_ = fresh + count;
  cap_ = fresh + n;
}

void Sequencer::WaitList::growAndPush(Waiter w) {
  std::size_t capacity = static_cast<std::size_t>(cap_ - begin_);
  reserve(capacity < 16 ? 16 : capacity * 2);
  *end_++ = w;
}

void Sequencer::WaitList::append(const WaitList& other) {
  reserve(size() + other.size());
  end_ = std::copy(other.begin_, other.end_, end_);
}

Sequencer::Sequencer() {
  slots_.reserve(64);
  nextFrame_.reserve(64);
  nextFrameDue_.reserve(64);
  endOfFrame_.reserve(16);
  endOfFrameSwap_.reserve(16);
}

Sequencer::~Sequencer() {
  stopEverything();
}

namespace {

// The frame goes first: a warning that fails must not leak it. Speed: out of line and cold, so
// starting a sequence stays a short call (BM_SequenceStartFinish).
[[gnu::cold, gnu::noinline]] void dropUnstarted(const Component& c, bool inactive, Task::Handle h) {
  h.destroy();
  if (inactive) {
    Log::warning(c.className() + " on " + c.gameObject().path() +
                 ": a sequence was not started because the object is inactive");
  }
}

}  // namespace

inline void Sequencer::launch(Component& owner, Task::Handle h) {
  uint32_t slot = free_;
  Slot& s = slots_[slot];
  free_ = s.nextFree;
  s.handle = h;
  Task::promise_type& p = h.promise();
  p.owner = &owner;
  p.slot = slot;
  p.generation = s.generation;
  ++owner.sequences_;
  step(h);
}

void Sequencer::start(Component& owner, Task::Handle h) {
  Sequencer& sequencer = *owner.sequencer_;
  // A sequence belongs to an active object; one started on an inactive object (or in a scene
  // being unloaded) would stop at once, so it is not begun at all.
  if (sequencer.closed_ || owner.destroyed_ || !owner.gameObject().activeInHierarchy()) [[unlikely]]
    return dropUnstarted(owner, !sequencer.closed_ && !owner.destroyed_, h);
  if (sequencer.free_ == kNone) [[unlikely]]
    return sequencer.startInNewSlot(owner, h);
  sequencer.launch(owner, h);
}

void Sequencer::startInNewSlot(Component& owner, Task::Handle h) {
  free_ = static_cast<uint32_t>(slots_.size());
  slots_.emplace_back();  // its nextFree is kNone: the free list ends with it
  launch(owner, h);
}

std::size_t Sequencer::running() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return bool(s.handle); }));
}

void Sequencer::promoteNextFrame() {
  if (nextFrameDue_.empty()) {
    nextFrameDue_.swap(nextFrame_);
  } else {
    // Frames began without a resume in between: the older waits stay first.
    nextFrameDue_.append(nextFrame_);
    nextFrame_.clear();
  }
}

// Frees the sequence's slot, then destroys the frame: the frame's locals may run code of their own
// as they unwind, and find the sequencer consistent.
inline void Sequencer::retire(Task::promise_type& p) {
  --p.owner->sequences_;
  Slot& s = slots_[p.slot];
  s.handle = {};
  s.nextFree = free_;
  free_ = p.slot;
  ++s.generation;
  Task::Handle::from_promise(p).destroy();
}

// The step may start sequences and so grow the slot table: after it only the frame is read, and
// the sequencer is found again through the owner.
inline void Sequencer::step(Task::Handle h) {
  using Phase = Task::promise_type::Phase;
  Task::promise_type& p = h.promise();
  p.phase = Phase::running;
  h.resume();
  if (p.phase == Phase::stopping) return of(h).retire(p);
  p.phase = Phase::waiting;
}

inline void Sequencer::resume(const Waiter& w) {
  // Waits name only slots that exist (slots are never dropped). A finished slot has a new
  // generation, so a match means the sequence still waits; a stopped one is finished when its
  // step ends, before any of its waits can come due.
  if (slots_[w.slot].generation == w.generation) step(w.handle);
}

void Sequencer::stopAll(Component& owner) {
  using Phase = Task::promise_type::Phase;
  // Most components own no sequence when their object goes inactive or is destroyed; the others
  // are found among the slots, which are as many as the sequences that ever ran at once.
  if (owner.sequences_ == 0) return;
  // Marks first, then drops: the locals of a dropped frame may stop or start sequences of this
  // owner as they unwind. Those they start are not dropped, and a slot is read again as it is
  // then (the table may have grown). Running sequences keep their slot until their step ends.
  for (Slot& s : slots_) {
    if (!s.handle || s.handle.promise().owner != &owner) continue;
    Task::promise_type& p = s.handle.promise();
    if (p.phase == Phase::waiting) {
      p.phase = Phase::dropping;
    } else if (p.phase == Phase::running) {
      p.phase = Phase::stopping;
    }
  }
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Task::Handle h = slots_[i].handle;
    if (h && h.promise().owner == &owner && h.promise().phase == Phase::dropping)
      retire(h.promise());
  }
}

void Sequencer::stopEverything() {
  using Phase = Task::promise_type::Phase;
  closed_ = true;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Task::Handle h = slots_[i].handle;
    if (!h) continue;
    Task::promise_type& p = h.promise();
    if (p.phase == Phase::running) {
      p.phase = Phase::stopping;
    } else if (p.phase != Phase::stopping) {
      retire(p);
    }
  }
  timers_.clear();
  nextFrame_.clear();
  nextFrameDue_.clear();
  endOfFrame_.clear();
}

void Sequencer::waitSeconds(Task::Handle h, double seconds) {
  // A wait of no length (zero, negative, not a number) lasts one frame.
  double due = stepTime_ + seconds;
  if (!(due > stepTime_ + kTimeTolerance)) return waitNextFrame(h);
  timers_.push(due, TimerQueue::Entry{h.promise().slot, h.promise().generation});
}

void Sequencer::resumeDue() {
  // Waits begun while resuming go to nextFrame_, not this list, which only stopEverything may
  // change under a step (by clearing it: the end is read again after each).
  for (const Waiter* w = nextFrameDue_.begin(); w < nextFrameDue_.end(); ++w)
    resume(*w);
  nextFrameDue_.clear();
  // A step resumed from a timer begins at its due time, so the sequence's next wait may come due
  // in this frame too; popDue takes it up in order.
  timers_.popDue(now_ + kTimeTolerance, [this](double due, TimerQueue::Entry e) {
    stepTime_ = due;
    resume(Waiter{slots_[e.slot].handle, e.slot, e.generation});
  });
  stepTime_ = now_;
}

void Sequencer::resumeEndOfFrame() {
  endOfFrameSwap_.clear();
  endOfFrameSwap_.swap(endOfFrame_);
  for (std::size_t i = 0; i < endOfFrameSwap_.size(); ++i)
    resume(endOfFrameSwap_[i]);
}

}  // namespace gw
