#include "ui/tmp_writer.h"

#include "level/game_master.h"
#include "platform/ui/text.h"
#include "ui/typewriter.h"

void TMPWriter::describe(gw::ClassBuilder<TMPWriter>& c) {
  c.field("text", &TMPWriter::text, gw::kCodeOwned);
  c.field("story", &TMPWriter::story, gw::kCodeOwned);
  c.sequence("PlayText", &TMPWriter::PlayText);
}
GW_REGISTER(TMPWriter)

void TMPWriter::start() {
  text = &gameObject().require<gw::Text>();
  const GameMaster& gm = *GameMaster::instance;
  story = gm.selectedMode == Modes::tunnelConstructionMode
              ? gm.tunnelRecord(gm.selectedLevel).instructionFirst
              : gm.roadOrSnowRecord(gm.selectedMode, gm.selectedLevel).instructionFirst;
  text->setText("");
  startSequence(PlayText());
}

gw::Task TMPWriter::PlayText() { return typeInto(text, story); }
