// banners: a placeholder the legacy scenes carry where an ad banner used to be set up; its
// activation does nothing.
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

class banners : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<banners>& c);
};
