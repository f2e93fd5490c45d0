// Image: a filled rect the client draws in "color", patterned by "texture" (the name of a
// procedural texture pattern; empty for a plain fill), showing the first "fillAmount" (0..1) of
// its width. An image catches the pointer, so it blocks what lies below it; over a button it
// passes the press on to the button.
#pragma once

#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/widget.h"

namespace gw {

class Image : public Widget {
 public:
  static void describe(ClassBuilder<Image>& c);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  const std::string& texture() const { return texture_; }
  void setTexture(std::string name) { texture_ = std::move(name); }
  float fillAmount() const { return fillAmount_; }
  // Clamped into 0..1; a value that is not a finite number is refused (std::invalid_argument).
  void setFillAmount(float amount);

  bool catchesPointer() const override { return true; }

  // Brings a scene-written fill into range.
  void awake() override;

 private:
  Color color_ = Color::white();
  std::string texture_;
  float fillAmount_ = 1;
};

}  // namespace gw
