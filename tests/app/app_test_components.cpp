#include "app_test_components.h"

namespace gw::test {
GW_REGISTER(AppTestSwitch)
}  // namespace gw::test
