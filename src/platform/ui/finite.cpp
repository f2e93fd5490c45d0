/*
 * Returns at once for a finite number and builds the message, with its class name and object path,
 * only on failure.
 */
#include "platform/ui/finite.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/object.h"

namespace gw {

void requireFinite(const Component& widget, const char* what, float v) {
  if (std::isfinite(v)) return;
  throw std::invalid_argument(widget.className() + " " + widget.gameObject().path() + ": " + what +
                              " " + std::to_string(v) + " is not a finite number");
}

}  // namespace gw
