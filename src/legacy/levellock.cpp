#include "legacy/levellock.h"

#include "legacy/legacy_keys.h"
#include "legacy/mainmanu.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

void levellock::describe(gw::ClassBuilder<levellock>&) {}
GW_REGISTER(levellock)

void levellock::onEnable() {
  const std::string key = legacy::lockKeyAfter(Mainmanu::levelno);
  if (!key.empty()) gw::Runtime::current().prefs().setInt(key, 1);
}
