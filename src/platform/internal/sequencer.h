// The sequencer: the running sequences of one scene and the waits they sleep in. The runtime's
// own; game code starts and stops sequences through its components (component.h) and waits with
// the awaitables of platform/sequence.h, which includes this header for their inline hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/internal/timer_queue.h"
#include "platform/sequence.h"

namespace gw {

// Components start and stop sequences; only the scene drives the frame phases, and only the
// awaitables wait.
class Sequencer {
 public:
  Sequencer();
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  std::size_t running() const;  // counted, for tests and tools: no start or end keeps a tally
  uint64_t frame() const { return frame_; }
  // The scaled time the running step began at: the frame's time, or the due time of the wait it
  // was resumed from. Waits and delayed calls asked for now count from it.
  double now() const { return stepTime_; }

 private:
  friend class Component;
  friend class Scene;
  friend class SceneManager;
  friend class FrameTestAccess;
  friend struct Task::promise_type;
  friend struct WaitSeconds;
  friend struct WaitNextFrame;
  friend struct WaitEndOfFrame;

  static Sequencer& of(Task::Handle h) { return *h.promise().owner->sequencer_; }
  // Registers the sequence with its owner and runs its first step, if the owner may run one.
  static void start(Component& owner, Task::Handle h);
  // Drops every sequence of the owner: suspended ones at once, a running one at its next wait.
  void stopAll(Component& owner);
  // Drops every sequence, as stopAll does, for the scene's unload: none starts after it.
  void stopEverything();

  // Frame phases. `now` is the frame's scaled time, read once at the frame's start.
  void beginFrame(uint64_t frame, double now) {
    // Next-frame waits of earlier frames become due; those of this frame wait for the next.
    if (frame != frame_) promoteNextFrame();
    frame_ = frame;
    now_ = now;
    stepTime_ = now;
  }
  void resumeDue();
  void resumeEndOfFrame();

  // The awaitables' hooks.
  void waitSeconds(Task::Handle h, double seconds);
  void waitNextFrame(Task::Handle h) { nextFrame_.push(Waiter::of(h)); }
  void waitEndOfFrame(Task::Handle h) { endOfFrame_.push(Waiter::of(h)); }

  static constexpr uint32_t kNone = UINT32_MAX;
  // A sequence's entry, which outlives its frame: a wait names the slot and its generation, and a
  // finished sequence gives the slot a new generation, so its waits still pending match nothing.
  // Free slots form a list through nextFree.
  struct Slot {
    Task::Handle handle;  // empty while free
    uint32_t generation = 1;
    uint32_t nextFree = kNone;
  };
  // The handle rides along, so a resume need not wait for the slot to name it.
  struct Waiter {
    Task::Handle handle;
    uint32_t slot;
    uint32_t generation;
    static Waiter of(Task::Handle h) { return {h, h.promise().slot, h.promise().generation}; }
  };
  // A growable array of waits. Speed: its append inlines to a compare and a store, growing out
  // of line, so the await inside a sequence saves no registers for it (BM_SequenceStartFinish).
  class WaitList {
   public:
    WaitList() = default;
    ~WaitList() { ::operator delete(begin_); }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    void push(Waiter w) {
      if (end_ == cap_) [[unlikely]]
        return growAndPush(w);
      *end_++ = w;
    }
    void reserve(std::size_t n);
    void append(const WaitList& other);
    void swap(WaitList& other) noexcept {
      std::swap(begin_, other.begin_);
      std::swap(end_, other.end_);
      std::swap(cap_, other.cap_);
    }
    void clear() { end_ = begin_; }
    bool empty() const { return end_ == begin_; }
    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    const Waiter& operator[](std::size_t i) const { return begin_[i]; }
    const Waiter* begin() const { return begin_; }
    const Waiter* end() const { return end_; }

   private:
    [[gnu::noinline]] void growAndPush(Waiter w);
    Waiter* begin_ = nullptr;
    Waiter* end_ = nullptr;
    Waiter* cap_ = nullptr;
  };
  // Speed: out of line, so the start of a sequence keeps no registers for the rare growth
  // (BM_SequenceStartFinish).
  [[gnu::noinline]] void startInNewSlot(Component& owner, Task::Handle h);
  void launch(Component& owner, Task::Handle h);  // into the first free slot
  void promoteNextFrame();
  void resume(const Waiter& w);        // if that sequence still waits
  void step(Task::Handle h);           // runs its next step
  void retire(Task::promise_type& p);  // ends it: frees the slot, destroys the frame

  std::vector<Slot> slots_;
  uint32_t free_ = kNone;
  bool closed_ = false;  // by stopEverything
  // Waits of a positive length. One that comes due inside the frame it began in (it began at the
  // due time of an earlier wait, inside a long frame) is resumed in the same pass.
  TimerQueue timers_;
  WaitList nextFrame_;     // waits begun in the current frame
  WaitList nextFrameDue_;  // waits of earlier frames, resumed by resumeDue
  WaitList endOfFrame_;
  WaitList endOfFrameSwap_;
  uint64_t frame_ = 0;
  double now_ = 0;       // the frame's scaled time
  double stepTime_ = 0;  // what now() returns
};

// Speed: inline, so the frame reaches the start in a register rather than through the caller's
// Task (BM_SequenceStartFinish).
inline void Component::startSequence(Task task) {
  if (Task::Handle h = task.release()) Sequencer::start(*this, h);
}

// Speed: inline, so a sequence that waits a frame at a time pays no call for it.
inline void WaitNextFrame::await_suspend(Task::Handle h) const {
  Sequencer::of(h).waitNextFrame(h);
}
inline void WaitEndOfFrame::await_suspend(Task::Handle h) const {
  Sequencer::of(h).waitEndOfFrame(h);
}

}  // namespace gw
