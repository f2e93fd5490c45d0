// The typing shared by the two typewriters: append the story to a label one character every
// 0.05 s. Characters count as UTF-16 code units, so a character outside the basic plane takes two
// steps: it appears whole at the first and the second only waits.
#pragma once

#include <string>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace gw {
class Text;
}

inline constexpr double kTypewriterStep = 0.05;

gw::Task typeInto(gw::Ref<gw::Text>& label, const std::string& story);
