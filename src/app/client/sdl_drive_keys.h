// The desktop's driving keys, read from SDL's keyboard state: W A S D or the arrows, and Space.
#pragma once

#include <SDL.h>

#include "app/client/driving_controls.h"

namespace gw::client {

DriveKeys driveKeysOf(const Uint8* keys);

}  // namespace gw::client
