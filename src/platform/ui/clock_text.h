// Time as a countdown label shows it: whole minutes and whole seconds, each at least two digits.
#pragma once

#include <string>

namespace gw {

// "mm:ss" of floor(seconds / 60) and floor(seconds mod 60), as "%02.0f:%02.0f" prints them.
std::string clockText(float seconds);

}  // namespace gw
