/*
 * Keeps one entry per component, newest last, and drops dead handles on each touch.
 */
#include "platform/vehicles/recency_list.h"

#include <algorithm>

namespace gw {

void RecencyList::touch(const Component& c) {
  Handle h = c.handle();
  // Erasing c's old entry first makes a repeat touch a move: A, B, then A again leaves B, A.
  std::erase_if(handles_, [h](Handle e) { return e == h || HandleTable::get(e) == nullptr; });
  handles_.push_back(h);
}

}  // namespace gw
