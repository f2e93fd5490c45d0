/*
 * Moves a texture along by adding a fixed amount to its horizontal offset at each physics step.
 */
#include "missions/arrow.h"

#include "platform/media/material.h"

void Arrow::describe(gw::ClassBuilder<Arrow>& c) {
  c.doc(
       "Scrolls a material's texture sideways every physics step, so a guidance arrow seems to "
       "move.")
      .modes("every mode")
      .player("untouched")
      .ends("never; it scrolls while its object is active");
  c.field("arrowMat", &Arrow::arrowMat, gw::kRequired, "the material whose main texture scrolls");
  c.field("arrowSpeed", &Arrow::arrowSpeed, "texture offset added each physics step (0.02 s)");
  c.field("i", &Arrow::i, "the current offset; starts where the scene sets it");
}
GW_REGISTER(Arrow)

void Arrow::fixedUpdate() {
  // The speed is per step, not per second: at 0.02 s a step, 0.01 shifts the texture by half its
  // width each second.
  arrowMat->setMainTextureOffset(gw::Uv{i, 0});
  i += arrowSpeed;
}
