/*
 * Replaces the label's text with the first instruction of the level that GameMaster has selected,
 * typed out through typeInto(). On start it finds the record by mode and level, keeps a copy of
 * the instruction in story, empties the label and starts the sequence. GameMaster::instance must
 * be set by then.
 */
#include "ui/tmp_writer.h"

#include "level/game_master.h"
#include "platform/ui/text.h"
#include "ui/typewriter.h"

namespace {

// The running level's first instruction; none for a mode outside the three.
std::string firstInstruction(const GameMaster& gm) {
  switch (gm.selectedMode) {
    case Modes::tunnelConstructionMode:
      return gm.tunnelRecord(gm.selectedLevel).instructionFirst;
    case Modes::roadConstructionMode:
    case Modes::snowMode:
      return gm.roadOrSnowRecord(gm.selectedMode, gm.selectedLevel).instructionFirst;
  }
  // An empty story leaves the label blank, as typeInto() then has no characters to append.
  return {};
}

}  // namespace

void TMPWriter::describe(gw::ClassBuilder<TMPWriter>& c) {
  c.doc(
       "Types its Text's string out again, a character at a time, when its object is shown "
       "(the instruction card's writer).")
      .modes("every mode")
      .player("untouched")
      .ends("when the whole text shows");
  c.field("text", &TMPWriter::text, gw::kCodeOwned, "the label it types into (its own Text)");
  c.field("story", &TMPWriter::story, gw::kCodeOwned, "the whole text, taken at start");
  c.sequence("PlayText", &TMPWriter::PlayText);
}
GW_REGISTER(TMPWriter)

void TMPWriter::start() {
  text = &gameObject().require<gw::Text>();
  story = firstInstruction(*GameMaster::instance);
  text->setText("");
  startSequence(PlayText());
}

gw::Task TMPWriter::PlayText() {
  return typeInto(text, story);
}
