/*
 * Turns key states into stick axes for each row of a fixed table, dragging the stick while its
 * keys give a direction and releasing it once afterwards. Two flags per row carry the state from
 * one frame to the next.
 */
#include "app/client/joystick_keys.h"

#include "platform/log.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_input.h"

namespace gw::client {
namespace {

struct StickKeys {
  const char* name;
  SDL_Scancode up, left, down, right;
};

// held_ and pressed_ have two entries each and are indexed like this table, so a third row needs
// both to grow.
constexpr StickKeys kSticks[] = {
    {"BaseController", SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L},
    {"HingeController", SDL_SCANCODE_T, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H},
};

}  // namespace

void JoystickKeys::apply(const Uint8* keys) {
  for (std::size_t i = 0; i < std::size(kSticks); ++i) {
    const StickKeys& k = kSticks[i];
    // Opposite keys cancel: right and left together give 1 - 1 = 0, which without a vertical
    // direction counts as not pressed.
    float x = static_cast<float>(keys[k.right]) - static_cast<float>(keys[k.left]);
    float y = static_cast<float>(keys[k.up]) - static_cast<float>(keys[k.down]);
    bool pressed = x != 0 || y != 0;
    bool first = pressed && !pressed_[i];
    pressed_[i] = pressed;
    if (!pressed && !held_[i]) continue;
    Joystick* stick = Joystick::find(k.name);
    if (!stick) {
      held_[i] = false;
      continue;
    }
    UiResult r = pressed ? UiInput::dragJoystick(stick->gameObject(), x, y)
                         : UiInput::releaseJoystick(stick->gameObject());
    // A refused drag is tried again each frame while the keys stay down, but is logged only on the
    // first.
    if (!r && first) Log::warning(r.error);
    held_[i] = pressed && r.ok();
  }
}

void JoystickKeys::releaseAll() {
  for (std::size_t i = 0; i < std::size(kSticks); ++i) {
    if (!held_[i]) continue;
    held_[i] = false;
    if (Joystick* stick = Joystick::find(kSticks[i].name))
      (void)UiInput::releaseJoystick(stick->gameObject());
  }
}

}  // namespace gw::client
