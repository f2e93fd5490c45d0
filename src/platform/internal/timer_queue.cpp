/*
 * Files entries into buckets of equal deadline, each a linked list of nodes in arrival order, and
 * puts only the bucket on the heap. push joins an open bucket found through a small table of
 * recent ones, or opens another; popDue drains and closes them. Buckets and nodes are named by
 * index because their vectors may move as they grow, and both are recycled through free lists.
 */
#include "platform/internal/timer_queue.h"

#include <bit>

namespace gw {

TimerQueue::TimerQueue() {
  std::fill(std::begin(recent_), std::end(recent_), kNone);
  heap_.reserve(32);
  buckets_.reserve(32);
  freeBuckets_.reserve(buckets_.capacity());
  nodes_.reserve(64);
}

void TimerQueue::push(double due, Entry entry) {
  uint64_t bits = std::bit_cast<uint64_t>(due);
  // The product's top four bits pick one of the 16 places. When two deadlines share a place the
  // newer takes it, and a later push of the first opens a second bucket, which order_ keeps behind
  // the earlier one.
  std::size_t h = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 60);
  uint32_t b = recent_[h];
  if (b == kNone || !buckets_[b].pending || buckets_[b].due != due) {
    b = openBucket(due);
    recent_[h] = b;
  }
  uint32_t n = freeNodes_;
  if (n != kNone) {
    freeNodes_ = nodes_[n].next;
    nodes_[n] = Node{entry, kNone};
  } else {
    n = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(Node{entry, kNone});
  }
  Bucket& bucket = buckets_[b];
  if (bucket.tail == kNone) {
    bucket.head = n;
  } else {
    nodes_[bucket.tail].next = n;
  }
  bucket.tail = n;
  ++size_;
}

uint32_t TimerQueue::openBucket(double due) {
  uint32_t b;
  if (!freeBuckets_.empty()) {
    b = freeBuckets_.back();
    freeBuckets_.pop_back();
  } else {
    b = static_cast<uint32_t>(buckets_.size());
    buckets_.emplace_back();
    // Every bucket returns to the free list, so closing one never allocates in a later frame.
    if (freeBuckets_.capacity() < buckets_.capacity()) freeBuckets_.reserve(buckets_.capacity());
  }
  buckets_[b] = Bucket{due, kNone, kNone, true};
  heap_.push_back(HeapItem{due, order_++, b});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  return b;
}

void TimerQueue::closeBucket(uint32_t b) {
  buckets_[b] = Bucket{};
  freeBuckets_.push_back(b);
}

void TimerQueue::clear() {
  heap_.clear();
  buckets_.clear();
  nodes_.clear();
  freeBuckets_.clear();
  freeNodes_ = kNone;
  std::fill(std::begin(recent_), std::end(recent_), kNone);
  size_ = 0;
}

}  // namespace gw
