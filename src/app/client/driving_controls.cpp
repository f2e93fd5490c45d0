/*
 * Merges finger and mouse holds with the driving keys into throttle, steering and handbrake values
 * for PlayerInput. The shared state is an array of slots indexed by Control: layout sets which are
 * shown and where, down, move and up record which pointer holds them, and apply and draw read the
 * result. layout has to run before down, because hit tests use the rectangles it stores. Letting
 * go needs no message of its own, since apply sees the missing hold on its next call.
 */
#include "app/client/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "app/client/ui_painter.h"
#include "platform/vehicles/player_input.h"
#include "platform/vehicles/vehicle_controller.h"

namespace gw::client {
namespace {

// Emulated tilt: how fast the keys lean the device, and how fast it comes back, per second.
constexpr float kTiltRate = 2.5f;

ImVec2 v2(float x, float y) {
  return ImVec2(x, y);
}

// The table follows the order of Control, so a new control needs an entry at the same position; c
// must be from 0 to kControlCount - 1.
const char* labelOf(int c) {
  static const char* const kLabels[] = {"GO", "BRAKE", "<", ">", "HAND", ""};
  return kLabels[c];
}

}  // namespace

void DrivingControls::layout(Runtime& rt, ScreenSize screen) {
  Vehicles& v = rt.service<Vehicles>();
  const PlayerInput& input = rt.service<PlayerInput>();
  // A vehicle with its engine off is parked, handed over or waiting for the player's OK: its
  // controls would do nothing.
  bool driving =
      input.shows(PlayerControls::Driving) && v.active() != nullptr && v.active()->engineRunning();
  shown_ = driving || (input.shows(PlayerControls::Walking) && v.activeCharacter() != nullptr);
  // Walking falls back to TouchButtons, which gives it the left and right buttons and keeps apply
  // out of its wheel and tilt branches.
  mode_ = driving ? v.inputMode() : VehicleInputMode::TouchButtons;
  for (Slot& s : slots_)
    s.shown = false;
  // A control hidden while a finger is on it would otherwise stay held; once released here, apply
  // sends one last neutral input.
  if (!shown_) {
    releaseAll();
    return;
  }
  // Sized by the screen's shorter side so fingers find them on a phone in either orientation.
  const float u = std::min(screen.width, screen.height) / 720.f;
  // On a 1280 by 720 screen u is 1 and bottom is 690, so Accelerate lands at x 1120, y 508 and is
  // 130 wide and 182 high.
  const float big = 130 * u, gap = 24 * u, margin = 30 * u;
  const float bottom = screen.height - margin;
  auto place = [&](Control c, float x, float y, float w, float h) {
    slots_[c].rect = {x, y, w, h};
    slots_[c].shown = true;
  };
  place(Accelerate, screen.width - margin - big, bottom - big * 1.4f, big, big * 1.4f);
  place(Brake, screen.width - margin - 2 * big - gap, bottom - big, big, big);
  if (driving)
    place(Handbrake, screen.width - margin - 2 * big - gap, bottom - 2 * big - gap, big,
          big * 0.8f);
  if (mode_ == VehicleInputMode::TouchButtons) {
    place(Left, margin, bottom - big, big, big);
    place(Right, margin + big + gap, bottom - big, big, big);
  } else if (mode_ == VehicleInputMode::SteeringWheel) {
    place(Wheel, margin, bottom - 2 * big, 2 * big, 2 * big);
  }
  // A change of mode can hide a slot that is still held, and apply tests held without looking at
  // shown, so the hold is dropped here.
  for (Slot& s : slots_) {
    if (!s.shown && s.held) s.held = false;
  }
}

bool DrivingControls::down(int64_t id, Vec2 point) {
  for (Slot& s : slots_) {
    // A slot already held is passed over, so a second finger cannot take it from its holder.
    if (s.shown && !s.held && s.rect.contains(point)) {
      s.held = true;
      s.holder = id;
      // Recorded at the press, so the wheel steers from the touched point before the first move
      // arrives.
      s.dragX = point.x;
      return true;
    }
  }
  return false;
}

void DrivingControls::move(int64_t id, Vec2 point) {
  Slot& w = slots_[Wheel];
  // The wheel alone follows the finger; a button stays held when its finger slides off, until up
  // or a release.
  if (w.held && w.holder == id) w.dragX = point.x;
}

void DrivingControls::up(int64_t id) {
  for (Slot& s : slots_) {
    if (s.held && s.holder == id) s.held = false;
  }
}

void DrivingControls::releaseAll() {
  for (Slot& s : slots_)
    s.held = false;
}

void DrivingControls::apply(Runtime& rt, const DriveKeys& keys, float dt) {
  bool forward = keys.forward || slots_[Accelerate].held;
  bool back = keys.back || slots_[Brake].held;
  bool left = keys.left || slots_[Left].held;
  bool right = keys.right || slots_[Right].held;
  bool handbrake = keys.handbrake || slots_[Handbrake].held;

  // Left and right together cancel to 0, as forward and back do for the throttle.
  float steer = static_cast<float>(right) - static_cast<float>(left);
  if (mode_ == VehicleInputMode::SteeringWheel && slots_[Wheel].held) {
    const ScreenRect& r = slots_[Wheel].rect;
    // The finger's offset from the centre over the wheel's half width: with a centre at 160 and a
    // width of 260, a finger at 225 gives 65 / 130 = 0.5. Past the rim it stays at full lock.
    steer = std::clamp((slots_[Wheel].dragX - r.center().x) / (r.width / 2), -1.f, 1.f);
  } else if (mode_ == VehicleInputMode::Gyro) {
    // A real tilt reading replaces the steering keys altogether in this mode.
    if (deviceTilt_) {
      steer = std::clamp(*deviceTilt_, -1.f, 1.f);
    } else {
      float target = steer;
      float stepBy = kTiltRate * dt;
      // Moves towards -1, 0 or 1 by at most stepBy: with dt 0.02 that is 0.05 a call, so full lean
      // takes 20 calls. With no key down the target is 0 and the lean eases back.
      tilt_ += std::clamp(target - tilt_, -stepBy, stepBy);
      steer = tilt_;
    }
  }
  float throttle = static_cast<float>(forward) - static_cast<float>(back);

  // Both go to the router, which passes on only what the shown panels carry.
  PlayerInput& input = rt.service<PlayerInput>();
  bool driving = throttle != 0 || steer != 0 || handbrake;
  // wasDriving_ lets one more call through after the last active one, carrying zeros, so the
  // vehicle does not keep its last input.
  if (driving || wasDriving_) input.drive(DriveInput{throttle, 0, steer, handbrake});
  wasDriving_ = driving;
  // The handbrake is left out because FootInput carries none.
  bool walking = throttle != 0 || steer != 0;
  if (walking || wasWalking_) input.walk(FootInput{throttle, 0, steer});
  wasWalking_ = walking;
}

void DrivingControls::draw(ImDrawList& dl, ImFont* font) const {
  for (int c = 0; c < kControlCount; ++c) {
    const Slot& s = slots_[static_cast<std::size_t>(c)];
    if (!s.shown) continue;
    const ScreenRect& r = s.rect;
    if (c == Wheel) {
      ImVec2 centre = v2(r.center().x, r.center().y);
      float radius = r.width / 2;
      // Same formula as in apply, so the drawn wheel agrees with the steering; unheld, it shows
      // centred.
      float steer = s.held ? std::clamp((s.dragX - centre.x) / radius, -1.f, 1.f) : 0.f;
      float angle = steer * 2.1f;  // about 120 degrees at full lock
      dl.AddCircle(centre, radius * 0.9f, IM_COL32(235, 235, 235, 200), 48, radius * 0.12f);
      for (float spoke : {0.f, 2.094f, 4.189f}) {
        // Screen y grows downwards, so taking off a quarter turn points the first spoke up at
        // rest.
        float a = angle + spoke - 1.5708f;
        dl.AddLine(
            centre,
            v2(centre.x + std::cos(a) * radius * 0.85f, centre.y + std::sin(a) * radius * 0.85f),
            IM_COL32(235, 235, 235, 200), radius * 0.08f);
      }
      continue;
    }
    ImU32 fill = s.held ? IM_COL32(255, 190, 40, 200) : IM_COL32(30, 30, 30, 120);
    dl.AddRectFilled(v2(r.x, r.y), v2(r.right(), r.bottom()), fill, r.width * 0.15f);
    dl.AddRect(v2(r.x, r.y), v2(r.right(), r.bottom()), IM_COL32(240, 240, 240, 180),
               r.width * 0.15f, 0, 3);
    drawTextIn(dl, font, std::max(UiPainter::kMinTextPixels, r.height * 0.25f), r,
               IM_COL32(250, 250, 250, 230), labelOf(c), 0.5f);
  }
  if (mode_ == VehicleInputMode::Gyro) {
    // The tilt line stands left of the brake, which layout places whenever the mode is Gyro. Full
    // tilt draws at 0.6 radians, about 34 degrees, with the right end lower for a positive tilt.
    const ScreenRect& r = slots_[Brake].rect;
    ImVec2 c = v2(r.x - r.width * 0.9f, r.center().y);
    float a = (deviceTilt_ ? std::clamp(*deviceTilt_, -1.f, 1.f) : tilt_) * 0.6f;
    dl.AddLine(v2(c.x - std::cos(a) * r.width * 0.4f, c.y - std::sin(a) * r.width * 0.4f),
               v2(c.x + std::cos(a) * r.width * 0.4f, c.y + std::sin(a) * r.width * 0.4f),
               IM_COL32(240, 240, 240, 200), 6);
  }
}

void DrivingControls::drawKeepingClear(ImDrawList& dl, ImFont* font,
                                       std::vector<ScreenRect>& keepClear) const {
  draw(dl, font);
  for (int i = 0; i < rectCount(); ++i)
    keepClear.push_back(rect(i));
}

int DrivingControls::rectCount() const {
  return kControlCount;
}

ScreenRect DrivingControls::rect(int i) const {
  const Slot& s = slots_[static_cast<std::size_t>(i)];
  // A hidden slot gives a default rectangle instead of being skipped, so i keeps matching Control.
  return s.shown ? s.rect : ScreenRect{};
}

}  // namespace gw::client
