#include "legacy/banners.h"

void banners::describe(gw::ClassBuilder<banners>&) {}
GW_REGISTER(banners)
