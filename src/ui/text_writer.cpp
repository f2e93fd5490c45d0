/*
 * Takes the label's own text as the story, blanks the label and has typeInto type the story back
 * in.
 */
#include "ui/text_writer.h"

#include "platform/ui/text.h"
#include "ui/typewriter.h"

void TextWriter::describe(gw::ClassBuilder<TextWriter>& c) {
  c.field("text", &TextWriter::text, gw::kCodeOwned);
  c.field("story", &TextWriter::story, gw::kCodeOwned);
  c.sequence("PlayText", &TextWriter::PlayText);
}
GW_REGISTER(TextWriter)

void TextWriter::awake() {
  text = &gameObject().require<gw::Text>();
  // Must be read before the label is cleared, or there would be nothing left to type.
  story = text->text();
  text->setText("");
  startSequence("PlayText");
}

gw::Task TextWriter::PlayText() {
  return typeInto(text, story);
}
