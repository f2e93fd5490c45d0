// Checks a link before it goes to the desktop's opener: only absolute http and https URLs made
// of the characters a URL may hold, so that no file, script or other handler can be reached and
// no space or control character can change what the opener sees.
#pragma once

#include <string>
#include <string_view>

namespace gw {

// "" when the URL may be opened, else why it may not.
std::string linkUrlFault(std::string_view url);

}  // namespace gw
