/*
 * Picks the first instruction from the record of GameMaster's selected mode and level, then has
 * typeInto type it into the label. GameMaster::instance must be set before start runs, as it is
 * used without a check.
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
  // An empty story leaves the label blank, since start clears it anyway.
  return {};
}

}  // namespace

void TMPWriter::describe(gw::ClassBuilder<TMPWriter>& c) {
  c.field("text", &TMPWriter::text, gw::kCodeOwned);
  c.field("story", &TMPWriter::story, gw::kCodeOwned);
  c.sequence("PlayText", &TMPWriter::PlayText);
}
GW_REGISTER(TMPWriter)

void TMPWriter::start() {
  text = &gameObject().require<gw::Text>();
  story = firstInstruction(*GameMaster::instance);
  // Removes the label's scene text, which is not used as the story here.
  text->setText("");
  startSequence(PlayText());
}

gw::Task TMPWriter::PlayText() {
  return typeInto(text, story);
}
