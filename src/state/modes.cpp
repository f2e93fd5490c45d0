/*
 * Maps a mode to its text name and its level scene; a value outside the three gives an empty name
 * and -1.
 */
#include "state/modes.h"

std::string_view modeName(Modes m) {
  for (const auto& [name, value] : gw::EnumTraits<Modes>::values) {
    if (value == m) return name;
  }
  return "";
}

int levelSceneOf(Modes m) {
  switch (m) {
    case Modes::tunnelConstructionMode:
      return 3;
    case Modes::roadConstructionMode:
      return 2;
    case Modes::snowMode:
      return 4;
  }
  return -1;
}
