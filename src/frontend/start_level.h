// Starting straight in a level from the command line (--mode road|tunnel|snow --level N), as the
// menu would: the chosen mode and level go into CommonInfo and the mode's level scene is loaded.
// The function is registered as the app's level start hook when the program starts.
#pragma once

#include <string>

#include "platform/start_hooks.h"

namespace gw {
class Runtime;
}

// Returns an error text, empty on success: an unknown mode, or a level the scene has no record
// for (the scene is then left loaded, but the start is refused).
std::string startModeLevel(gw::Runtime& rt, const gw::LevelStart& start);
