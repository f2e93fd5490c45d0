// AudioClip: a sound the client synthesises from its kind, and its length, which decides when a
// source playing it once falls silent. Scenes declare clips as assets.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/asset.h"
#include "platform/reflect.h"

namespace gw {

enum class SoundKind : int32_t {
  Engine,
  Hydraulic,
  Beep,
  Blast,
  Cutting,
  Music,
  Horn,
  Click,
};

template <>
struct EnumTraits<SoundKind> {
  static constexpr std::pair<const char*, SoundKind> values[] = {
      {"engine", SoundKind::Engine},   {"hydraulic", SoundKind::Hydraulic},
      {"beep", SoundKind::Beep},       {"blast", SoundKind::Blast},
      {"cutting", SoundKind::Cutting}, {"music", SoundKind::Music},
      {"horn", SoundKind::Horn},       {"click", SoundKind::Click},
  };
};

class AudioClip : public Asset {
 public:
  static void describe(ClassBuilder<AudioClip>& c);

  SoundKind sound() const { return sound_; }
  void setSound(SoundKind s) { sound_ = s; }
  // Seconds; a negative or unreadable length counts as zero.
  double length() const { return length_ > 0 ? length_ : 0; }
  void setLength(float seconds) { length_ = seconds; }

 private:
  SoundKind sound_ = SoundKind::Beep;
  float length_ = 1;
};

}  // namespace gw
