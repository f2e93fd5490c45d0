/*
 * Empties its label on creation and types the same text back through typeInto(). The text is saved
 * in story before the label is cleared, or there would be nothing left to type.
 */
#include "ui/text_writer.h"

#include "platform/ui/text.h"
#include "ui/typewriter.h"

void TextWriter::describe(gw::ClassBuilder<TextWriter>& c) {
  c.doc("Types its Text's string out again, a character at a time, when its object is shown.")
      .modes("every mode")
      .player("untouched")
      .ends("when the whole text shows");
  c.field("text", &TextWriter::text, gw::kCodeOwned, "the label it types into (its own Text)");
  c.field("story", &TextWriter::story, gw::kCodeOwned, "the whole text, taken at start");
  c.sequence("PlayText", &TextWriter::PlayText);
}
GW_REGISTER(TextWriter)

void TextWriter::awake() {
  text = &gameObject().require<gw::Text>();
  story = text->text();
  text->setText("");
  startSequence("PlayText");
}

gw::Task TextWriter::PlayText() {
  // typeInto() takes both by reference and runs over many frames, so members are passed, not
  // locals.
  return typeInto(text, story);
}
