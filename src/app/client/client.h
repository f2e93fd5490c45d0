// The desktop client's entry point: the game in a window, as the command line asks. The app's
// main calls it when --headless is not given.
#pragma once

#include "app/options.h"

namespace gw {

// Plays in a window until it is closed, the game quits, the screenshot is written or the script
// ends; returns the exit status. With no display it prints one line saying so and runs the
// headless game instead: the command line's start, or else the first road level, with its
// walkthrough when one exists.
int runDesktopClient(const AppOptions& options);

}  // namespace gw
