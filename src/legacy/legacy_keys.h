// The preference keys of the legacy campaign. "control" is shared with the three-mode level
// interface, which writes it with the same three values.
#pragma once

#include <cstdint>
#include <string>

namespace legacy {

inline constexpr const char* kMusicKey = "Music";
inline constexpr const char* kSoundKey = "Sound";
inline constexpr const char* kMusicStoredKey = "Music00";
inline constexpr const char* kSoundStoredKey = "Sound00";
inline constexpr const char* kControlKey = "control";
inline constexpr const char* kCoinsKey = "coins";

inline constexpr int32_t kLevelCount = 10;

// "lockN" marks level N as reached; the last level opens none. Empty when the level has no key.
inline std::string lockKeyAfter(int32_t levelno) {
  if (levelno < 0 || levelno >= kLevelCount - 1) return {};
  return "lock" + std::to_string(levelno + 1);
}

}  // namespace legacy
