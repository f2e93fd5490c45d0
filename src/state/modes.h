// The three modes of the game. The value names are used as text (progress keys, analytics
// events), so they are spelled exactly as the stored keys expect.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/reflect.h"

enum class Modes : int32_t {
  tunnelConstructionMode = 0,
  roadConstructionMode = 1,
  snowMode = 2,
};

template <>
struct gw::EnumTraits<Modes> {
  static constexpr std::pair<const char*, Modes> values[] = {
      {"tunnelConstructionMode", Modes::tunnelConstructionMode},
      {"roadConstructionMode", Modes::roadConstructionMode},
      {"snowMode", Modes::snowMode},
  };
};

// The value's name; "" for a value outside the enumeration.
std::string_view modeName(Modes m);
// Build index of the mode's level scene: road 2, tunnel 3, snow 4.
int levelSceneOf(Modes m);
