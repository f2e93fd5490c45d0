// The notice the player sees while progress cannot be saved: the data folder was unusable at
// start, or a write has failed since. The game plays on; only its progress is not kept.
#pragma once

#include <imgui.h>

#include <string>

#include "platform/prefs.h"
#include "platform/ui/geometry.h"

namespace gw::client {

// The line to show, empty when progress is being saved.
std::string storeNotice(const std::string& startProblem, const Prefs& prefs);

// A strip along the bottom edge, above the game's own interface.
void drawStoreNotice(const std::string& text, ScreenSize screen, ImDrawList& dl, ImFont* font);

}  // namespace gw::client
