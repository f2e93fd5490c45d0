// The one check every widget setter makes on numbers from code, the client or a script: NaN and
// infinities are refused before anything is stored.
#pragma once

namespace gw {

class Component;

// Throws std::invalid_argument naming the widget, the quantity and the value when v is NaN or
// infinite: "Slider /Canvas/Jib: value nan is not a finite number".
void requireFinite(const Component& widget, const char* what, float v);

}  // namespace gw
