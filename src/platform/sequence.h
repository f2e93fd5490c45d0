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
//
// The sequencer that runs them is the runtime's own (platform/internal/sequencer.h); this header
// includes it only for the inline start and waits.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "platform/block_pool.h"
#include "platform/component.h"

namespace gw {

class Component;

class Task {
 public:
  struct promise_type {
    // Frames come from the scene tree's pool, so starting a sequence in steady state makes no
    // heap allocation.
    static void* operator new(std::size_t size) { return poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { poolRelease(p, size); }
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // A finished sequence ends with its step, as a stopped one does.
    std::suspend_always final_suspend() noexcept {
      phase = Phase::stopping;
      return {};
    }
    void return_void() noexcept {}
    // Reports the fault at once, so a finished step needs no check for a stored exception.
    void unhandled_exception() noexcept;

    // The sequencer's bookkeeping, set when the sequence starts.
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
  inline void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Task::Handle h) const;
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

}  // namespace gw

// Speed: the start and the frame waits are inline (BM_SequenceStartFinish), so their definitions
// need the sequencer.
#include "platform/internal/sequencer.h"
