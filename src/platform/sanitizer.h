// Whether this build runs under the address sanitizer. GCC says so with __SANITIZE_ADDRESS__,
// clang only through __has_feature. The block pool (scene nodes and coroutine frames) hands memory
// back to the heap under it, so that a use after free is caught instead of hidden by reuse.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define GW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GW_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef GW_ADDRESS_SANITIZER
#define GW_ADDRESS_SANITIZER 0
#endif

namespace gw {
inline constexpr bool kAddressSanitizer = GW_ADDRESS_SANITIZER != 0;
}  // namespace gw
