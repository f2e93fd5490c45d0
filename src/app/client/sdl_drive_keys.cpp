/*
 * Maps SDL's key states, indexed by scancode, to DriveKeys; scancodes are physical positions, so
 * the W A S D block stays put on other layouts.
 */
#include "app/client/sdl_drive_keys.h"

namespace gw::client {

DriveKeys driveKeysOf(const Uint8* keys) {
  auto key = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; };
  DriveKeys k;
  k.forward = key(SDL_SCANCODE_W, SDL_SCANCODE_UP);
  k.back = key(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
  k.left = key(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
  k.right = key(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);
  k.handbrake = keys[SDL_SCANCODE_SPACE] != 0;
  return k;
}

}  // namespace gw::client
