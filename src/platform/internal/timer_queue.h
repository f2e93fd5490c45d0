// The queue that timed waits sleep in: entries ordered by deadline, equal deadlines in the order
// they were pushed. Waits set together for the same time share one bucket, so a frame where many
// sequences wake at once pays a heap operation per distinct deadline rather than per sequence.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw {

class TimerQueue {
 public:
  struct Entry {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };

  TimerQueue();

  // `due` must be a number (not NaN).
  void push(double due, Entry entry);
  // Calls f(due, entry) for each entry due at or before `limit`, earliest first. f may push; an
  // entry it pushes due at or before `limit` is called in the same pass, in its order, provided
  // it is due later than the entry being called.
  template <class F>
  void popDue(double limit, F&& f);
  void clear();
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr std::size_t kRecent = 16;

  struct Node {
    Entry entry;
    uint32_t next = kNone;
  };
  struct Bucket {
    double due = 0;
    uint32_t head = kNone;
    uint32_t tail = kNone;
    bool pending = false;  // in the heap and open to more entries
  };
  struct HeapItem {
    double due;
    uint64_t order;  // buckets with equal deadlines open in the order they were made
    uint32_t bucket;
  };
  struct Later {
    bool operator()(const HeapItem& a, const HeapItem& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  uint32_t openBucket(double due);
  void closeBucket(uint32_t bucket);

  std::vector<HeapItem> heap_;  // a min-heap on (due, order)
  std::vector<Bucket> buckets_;
  std::vector<Node> nodes_;
  std::vector<uint32_t> freeBuckets_;
  uint32_t freeNodes_ = kNone;
  uint32_t recent_[kRecent];  // the newest bucket for deadlines of each hash
  uint64_t order_ = 0;
  std::size_t size_ = 0;
};

template <class F>
void TimerQueue::popDue(double limit, F&& f) {
  while (!heap_.empty() && heap_.front().due <= limit) {
    double due = heap_.front().due;
    uint32_t b = heap_.front().bucket;
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    heap_.pop_back();
    buckets_[b].pending = false;
    uint32_t n = buckets_[b].head;
    while (n != kNone) {
      Node node = nodes_[n];
      nodes_[n].next = freeNodes_;
      freeNodes_ = n;
      --size_;
      f(due, node.entry);  // may push, growing nodes_ and buckets_
      n = node.next;
    }
    closeBucket(b);
  }
}

}  // namespace gw
