// What the game uses of C++20 that Debian's emscripten (libc++ 13) does not have yet: <coroutine>
// under its final names, std::bit_cast, and float and double to_chars/from_chars; and of Linux,
// renameat2, which the browser's file system cannot do (callers fall back to a rename). Given to
// every source of the browser build (and reached through compat/coroutine), so that the game
// code builds unchanged there.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
  To to;
  memcpy(&to, &from, sizeof(To));
  return to;
}

namespace gw_compat {

inline to_chars_result copyOut(char* first, char* last, const char* text, int length) {
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

// The shortest text that reads back as the same value, as std::to_chars gives it.
template <class T>
to_chars_result shortest(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(strtod(text, nullptr)) == value || std::isnan(value)) break;
  }
  return copyOut(first, last, text, length);
}

template <class T>
from_chars_result parse(const char* first, const char* last, T& value) {
  // from_chars takes no leading space or plus sign, and reads no further than `last`.
  if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  char text[128];
  const size_t length = min(static_cast<size_t>(last - first), sizeof text - 1);
  memcpy(text, first, length);
  text[length] = '\0';
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  const char* stop = first + (end - text);
  if (errno == ERANGE ||
      (is_same_v<T, float> && std::isfinite(read) && std::fabs(read) > 3.4028234663852886e38)) {
    return {stop, errc::result_out_of_range};
  }
  value = static_cast<T>(read);
  return {stop, errc()};
}

}  // namespace gw_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return gw_compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return gw_compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  char text[400];
  const char* pattern = format == chars_format::fixed        ? "%.*f"
                        : format == chars_format::scientific ? "%.*e"
                                                             : "%.*g";
  return gw_compat::copyOut(first, last, text,
                            snprintf(text, sizeof text, pattern, precision, value));
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return gw_compat::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return gw_compat::parse(first, last, value);
}

}  // namespace std

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif
