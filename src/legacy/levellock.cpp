/*
 * Turns each activation of its object into a stored progress mark for the level in
 * Mainmanu::levelno; a repeat writes the same 1.
 */
#include "legacy/levellock.h"

#include "legacy/legacy_keys.h"
#include "legacy/mainmanu.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

void levellock::describe(gw::ClassBuilder<levellock>& c) {
  c.doc(
       "Records progress each time its object becomes active: \"lockN\" = 1 for the level after "
       "the one played (nothing after level index 9).")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("none")
      .ends("nothing");
}
GW_REGISTER(levellock)

void levellock::onEnable() {
  // Level 3 gives "lock4"; level 9 gives an empty key.
  const std::string key = legacy::lockKeyAfter(Mainmanu::levelno);
  if (!key.empty()) gw::Runtime::current().prefs().setInt(key, 1);
}
