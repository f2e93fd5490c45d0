// Text: a label the client draws in its rect: "text" in "color" at "fontSize" (reference pixels,
// scaled with the canvas), aligned left, centre or right. A label does not catch the pointer, so
// a button's caption never stands between the finger and the button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/widget.h"

namespace gw {

enum class TextAlignment : int32_t { Left, Center, Right };

template <>
struct EnumTraits<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> values[] = {
      {"left", TextAlignment::Left},
      {"center", TextAlignment::Center},
      {"right", TextAlignment::Right},
  };
};

class Text : public Widget {
 public:
  static void describe(ClassBuilder<Text>& c);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // In place, so text typed a character at a time reuses the string's room.
  void appendText(std::string_view more) { text_.append(more); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  int32_t fontSize() const { return fontSize_; }
  void setFontSize(int32_t size) { fontSize_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a) { alignment_ = a; }

 private:
  std::string text_;
  Color color_ = Color::white();
  int32_t fontSize_ = 24;
  TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace gw
