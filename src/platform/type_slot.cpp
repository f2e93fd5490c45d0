/*
 * One shared atomic counter, from 0, so concurrent first uses get different numbers.
 */
#include "platform/type_slot.h"

#include <atomic>

namespace gw {

std::size_t nextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace gw
