// The timer queue: entries come out by deadline, equal deadlines in the order pushed, however
// their pushes interleave with other deadlines (and with hash collisions of the bucket cache).
#include "platform/internal/timer_queue.h"

#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Pushed {
  double due;
  uint32_t tag;
};

std::vector<uint32_t> drain(gw::TimerQueue& q, double limit) {
  std::vector<uint32_t> out;
  q.popDue(limit, [&](double, gw::TimerQueue::Entry e) { out.push_back(e.slot); });
  return out;
}

TEST(TimerQueue, PopsByDeadlineThenInPushOrder) {
  std::mt19937 rng(7);
  gw::TimerQueue q;
  std::vector<Pushed> pushed;
  for (uint32_t tag = 0; tag < 2000; ++tag) {
    double due = static_cast<double>(rng() % 97) * 0.25;  // many repeats of 97 deadlines
    pushed.push_back({due, tag});
    q.push(due, {tag, 1});
  }
  EXPECT_EQ(q.size(), pushed.size());
  std::stable_sort(pushed.begin(), pushed.end(),
                   [](const Pushed& a, const Pushed& b) { return a.due < b.due; });
  std::vector<uint32_t> expected;
  for (const Pushed& p : pushed)
    expected.push_back(p.tag);

  std::vector<uint32_t> got = drain(q, 10.0);
  std::vector<uint32_t> rest = drain(q, 1e9);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(q.empty());
}

TEST(TimerQueue, PushesDuringAPopWaitForALaterPop) {
  gw::TimerQueue q;
  q.push(1.0, {1, 1});
  q.push(1.0, {2, 1});
  std::vector<uint32_t> order;
  q.popDue(1.0, [&](double, gw::TimerQueue::Entry e) {
    order.push_back(e.slot);
    q.push(2.0 + e.slot, {e.slot + 10, 1});  // a popped entry sets its next wait
  });
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(drain(q, 2.5).empty());
  EXPECT_EQ(drain(q, 4.0), (std::vector<uint32_t>{11, 12}));
  q.push(5.0, {3, 1});
  q.clear();
  EXPECT_TRUE(drain(q, 1e9).empty());
}

// An entry popped inside a long pass may push its next deadline inside the same pass: it comes
// out in that pass, in deadline order with the entries already waiting.
TEST(TimerQueue, PushesDueWithinThePassComeOutInItInDeadlineOrder) {
  gw::TimerQueue q;
  q.push(0.1, {1, 1});
  q.push(0.35, {2, 1});
  std::vector<std::pair<double, uint32_t>> order;
  q.popDue(0.5, [&](double due, gw::TimerQueue::Entry e) {
    order.emplace_back(due, e.slot);
    if (e.slot == 1 && due < 0.4) q.push(due + 0.1, {1, 1});  // 0.2, 0.3, 0.4
  });
  EXPECT_EQ(order, (std::vector<std::pair<double, uint32_t>>{
                       {0.1, 1}, {0.2, 1}, {0.30000000000000004, 1}, {0.35, 2}, {0.4, 1}}));
  EXPECT_TRUE(q.empty());
}

TEST(TimerQueue, EmptyingTheQueueAllocatesNothing) {
  // Many deadlines at once (a level's effects all starting in one frame), then their waking.
  for (int deadlines : {1, 20, 200}) {
    gw::TimerQueue q;
    for (int i = 0; i < deadlines; ++i)
      q.push(1.0 + i, gw::TimerQueue::Entry{static_cast<uint32_t>(i), 0});
    std::size_t woken = 0;
    EXPECT_EQ(gw::test::allocationsDuring([&] { q.popDue(1e9, [&](double, auto) { ++woken; }); }),
              0u)
        << deadlines << " deadlines";
    EXPECT_EQ(woken, static_cast<std::size_t>(deadlines));
  }
}

}  // namespace
