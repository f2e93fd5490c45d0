// PointerInput: the mouse and every finger on the screen, each tracked by its own id, turned
// into widget input through UiInput at the widget under the point: a press and release on the
// same button clicks it (both within one frame too), a press held on a button holds it, a drag
// moves a slider, scrollbar or joystick. Only widgets shown and clickable react: the hit test
// sees what is drawn, so a panel on top blocks what lies below.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui/geometry.h"
#include "platform/ui/ui_input.h"

namespace gw::client {

class PointerInput {
 public:
  static constexpr int64_t kMouse = -1;  // the id of the mouse pointer

  // False when the point reaches no widget, so the caller may offer it to its own controls.
  bool down(Scene& scene, ScreenSize screen, int64_t id, Vec2 point);
  void move(Scene& scene, ScreenSize screen, int64_t id, Vec2 point);
  void up(Scene& scene, ScreenSize screen, int64_t id, Vec2 point);
  // Lets go of everything held (focus lost, scene switched).
  void releaseAll();

  // A click as a person's would be: down and up at the point. Fails naming what the point
  // reaches instead when that is not `expected`.
  UiResult clickAt(Scene& scene, ScreenSize screen, Vec2 point, GameObject& expected);

  // Whether a pointer holds the object's widget now, for drawing it pressed.
  bool holds(const GameObject& obj) const;
  int heldCount() const;
  // Whether the object is a button that refused a press (a locked level, say) less than
  // kRefusedSeconds of wall time ago, so that the player sees the press arrived.
  bool refusedRecently(const GameObject& obj) const;
  static constexpr double kRefusedSeconds = 0.6;

 private:
  enum class Kind : uint8_t { Button, Slider, Scrollbar, Joystick };
  struct Contact {
    int64_t id = 0;
    Ref<GameObject> widget;
    Kind kind = Kind::Button;
    bool active = false;
  };

  Contact* find(int64_t id);
  void drag(Contact& c, ScreenSize screen, Vec2 point);
  // A press that reached a button that is not clickable now.
  void noteRefusal(const Scene& scene, ScreenSize screen, Vec2 point);

  std::array<Contact, 12> contacts_{};
  Ref<GameObject> refused_;
  double refusedAt_ = 0;  // unscaled game seconds
};

// The topmost widget at a point that stops the pointer (what a press there lands on before it is
// passed up to a control); nullptr when the point is open.
GameObject* topmostWidgetAt(const Scene& scene, Vec2 point, ScreenSize screen);

// Why a press at `point` does not reach `target`: the path of what is there instead.
std::string whatIsHitInstead(const Scene& scene, Vec2 point, ScreenSize screen);

}  // namespace gw::client
