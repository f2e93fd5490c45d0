/*
 * Writes a running horizontal texture offset to a material; a negative arrowSpeed scrolls it the
 * other way.
 */
#include "missions/arrow.h"

#include "platform/media/material.h"

void Arrow::describe(gw::ClassBuilder<Arrow>& c) {
  c.field("arrowMat", &Arrow::arrowMat, gw::kRequired);
  c.field("arrowSpeed", &Arrow::arrowSpeed);
  c.field("i", &Arrow::i);
}
GW_REGISTER(Arrow)

void Arrow::fixedUpdate() {
  arrowMat->setMainTextureOffset(gw::Uv{i, 0});
  i += arrowSpeed;
}
