/*
 * Lists a label's scene fields and registers the type; the text and style are plain data, drawn by
 * the client.
 */
#include "platform/ui/text.h"

namespace gw {

void Text::describe(ClassBuilder<Text>& c) {
  c.doc("A text label.");
  c.inherit<Widget>();
  c.field("text", &Text::text_, "the text shown");
  c.field("color", &Text::color_, "its colour");
  c.field("fontSize", &Text::fontSize_, "its size");
  c.field("alignment", &Text::alignment_, "where in its box it sits");
}

GW_REGISTER(Text)

}  // namespace gw
