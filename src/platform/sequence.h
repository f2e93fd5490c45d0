// Timed sequences: C++20 coroutines owned by the component they run on.
//
//   gw::Task Crane::Swing() {
//     jib->setActive(true);
//     co_await gw::wait(2.0);   // scaled seconds
//     co_await gw::nextFrame();
//     co_await gw::endOfFrame();
//   }
//
// A sequence runs its first step inside the call that starts it. It stops for good, without
// resuming, when its owner's object becomes inactive in hierarchy or is destroyed, or its scene
// unloads; disabling the component alone does not stop it. A wait of t seconds resumes on the
// first frame at which at least t seconds of scaled time have passed since the wait began.
// A wait begins when the step before it began: the frame's time, or, for a step resumed from a
// wait that came due inside a long frame, that wait's due time. So the waits of one sequence add
// up to the same total whatever the frame time, and several may end inside one long frame.
// wait(0), like a negative or not-a-number wait, lasts one frame. A running step is never cut
// short: a sequence that deactivates its own object finishes the step and is dropped at its next
// wait. Sequences run on the main thread only.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/timer_queue.h"

namespace gw {

class Component;
class Sequencer;

// Frames of finished coroutines are kept for reuse, so starting a sequence in steady state makes
// no heap allocation. Sanitizer builds hand each frame back to the heap instead, so a use after
// the end of a sequence is caught.
class FramePool {
 public:
  static void* allocate(std::size_t size);
  static void release(void* p, std::size_t size) noexcept;
  static std::size_t heapAllocations();  // frames taken from the heap so far
};

class Task {
 public:
  struct promise_type {
    static void* operator new(std::size_t size) { return FramePool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::release(p, size); }
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // A finished sequence ends with its step, as a stopped one does: the step's end reads one byte.
    std::suspend_always final_suspend() noexcept {
      phase = Phase::stopping;
      return {};
    }
    void return_void() noexcept {}
    // Reports the fault at once, so a finished step needs no check for a stored exception.
    void unhandled_exception() noexcept;

    // Set when the sequence starts, not before: the frame's ramp stores nothing for them. The
    // sequencer is the owner's, so a one-step frame stays within the pool's smallest block.
    Component* owner;
    uint32_t slot;
    uint32_t generation;  // of the slot, so a wait needs no look-up
    // A stop asked for while a step is under way, or its end, waits for the step's end (stopping);
    // a waiting sequence marked for a drop that is under way is dropping.
    enum class Phase : uint8_t { waiting, running, stopping, dropping };
    Phase phase;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Task() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return bool(h_); }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
  return {seconds};
}
inline WaitNextFrame nextFrame() {
  return {};
}
inline WaitEndOfFrame endOfFrame() {
  return {};
}

// The running sequences of one scene and the waits they sleep in. Components start and stop
// sequences; only the scene drives the frame phases, and only the awaitables wait.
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
  // A growable array of waits whose append inlines to a compare and a store: growing is out of
  // line, so the await inside a sequence saves no registers for it.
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
  // Out of line, so the start of a sequence keeps no registers for the rare growth.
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

// Inline, so the frame reaches the start in a register rather than through the caller's Task.
inline void Component::startSequence(Task task) {
  if (Task::Handle h = task.release()) Sequencer::start(*this, h);
}

// Inline: a sequence that waits a frame at a time pays no call for it.
inline void WaitNextFrame::await_suspend(Task::Handle h) const {
  Sequencer::of(h).waitNextFrame(h);
}
inline void WaitEndOfFrame::await_suspend(Task::Handle h) const {
  Sequencer::of(h).waitEndOfFrame(h);
}

}  // namespace gw
