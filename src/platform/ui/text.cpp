/*
 * Registers the label and exposes its text, colour, font size and alignment to scene data.
 */
#include "platform/ui/text.h"

namespace gw {

void Text::describe(ClassBuilder<Text>& c) {
  c.inherit<Widget>();
  c.field("text", &Text::text_);
  c.field("color", &Text::color_);
  c.field("fontSize", &Text::fontSize_);
  c.field("alignment", &Text::alignment_);
}

GW_REGISTER(Text)

}  // namespace gw
