/*
 * Registers the component; its shared values are inline statics in the header and need no
 * definition here.
 */
#include "state/common_info.h"

GW_REGISTER(CommonInfo)
