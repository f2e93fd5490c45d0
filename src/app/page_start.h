// The start a browser page's address may ask for, such as ?mode=road&level=1: the page hands its
// query over as "--mode" "road" "--level" "1", and only those two flags are taken, read and
// checked by the command line's own parser. An address can so name no file, folder or command,
// whoever made the link.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace gw {

// The flag and value pairs of the page's query, in order. Empty: the game starts on the splash.
ParsedArgs parsePageStart(const std::vector<std::string>& args);

}  // namespace gw
