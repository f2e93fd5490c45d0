/*
 * Keeps a list of the buttons a click could reach now and answers the interface keys from it.
 * collect rebuilds the list in canvas draw order, and next, focused and topmost each call it
 * before they read the list, so its raw pointers are used while fresh. Only the focus lasts
 * between calls, held in a Ref and looked up in the new list before it is acted on.
 */
#include "app/client/button_focus.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_input.h"

namespace gw::client {
namespace {

// Both word lists must stay in lower case: holdsWord lowers the text but not the word.
constexpr std::string_view kConfirmWords[] = {"ok",    "next",  "continue", "play",
                                              "start", "retry", "yes",      "done"};
constexpr std::string_view kBackWords[] = {"back", "pause",  "close", "exit",
                                           "menu", "resume", "no",    "cancel"};

// Whether `text` holds `word` as a whole word, letter case ignored ("OkButton", "btn_ok").
bool holdsWord(std::string_view text, std::string_view word) {
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  // Adding to i, rather than subtracting the sizes, avoids an unsigned wrap when the text is
  // shorter than the word.
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < word.size() && match; ++k)
      match = lower(text[i + k]) == word[k];
    if (!match) continue;
    // A word may start after a non-letter or at a capital, so "btnOk" holds "ok" but "book" does
    // not.
    bool startOk = i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1])) ||
                   (std::isupper(static_cast<unsigned char>(text[i])) != 0);
    std::size_t e = i + word.size();
    // Only a lower-case letter carries the word on: "OkButton" ends it at the B, while "okay" is
    // refused.
    bool endOk = e == text.size() || !std::islower(static_cast<unsigned char>(text[e]));
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

bool hasRole(const GameObject& obj, ButtonRole role) {
  const auto* button = obj.getComponent<Button>();
  auto check = [&](std::string_view text) {
    const auto& words = role == ButtonRole::Confirm ? kConfirmWords : kBackWords;
    return std::any_of(std::begin(words), std::end(words),
                       [&](std::string_view w) { return holdsWord(text, w); });
  };
  return check(obj.name()) || (button && check(button->label()));
}

void ButtonFocus::collect(Scene& scene, ScreenSize screen) {
  pressable_.clear();
  canvasesInDrawOrder(scene, canvases_);
  for (const Canvas* canvas : canvases_) {
    forEachWidget(*canvas, screen, [&](GameObject& obj, const ScreenRect& rect) {
      auto* b = obj.getComponent<Button>();
      if (!b || !b->reachable()) return;
      // Only what a click at its centre would reach: nothing covers it.
      if (UiInput::hitTest(scene, rect.center(), screen) == b) pressable_.push_back(&obj);
    });
  }
}

void ButtonFocus::next(Scene& scene, ScreenSize screen) {
  collect(scene, screen);
  if (pressable_.empty()) {
    focused_ = nullptr;
    return;
  }
  // An empty or unlisted focus is not found and so starts at the first button; the last one wraps
  // round to it as well.
  auto it = std::find(pressable_.begin(), pressable_.end(), focused_.tryGet());
  focused_ =
      (it == pressable_.end() || it + 1 == pressable_.end()) ? pressable_.front() : *(it + 1);
}

GameObject* ButtonFocus::focused(Scene& scene, ScreenSize screen) {
  GameObject* f = focused_.tryGet();
  if (!f) return nullptr;
  collect(scene, screen);
  if (std::find(pressable_.begin(), pressable_.end(), f) == pressable_.end()) {
    // The focus is dropped, not just hidden, so it does not come back when a covering panel goes
    // away.
    focused_ = nullptr;
    return nullptr;
  }
  return f;
}

GameObject* ButtonFocus::topmost(Scene& scene, ScreenSize screen, ButtonRole role) {
  collect(scene, screen);
  // The list is in draw order, so walking it backwards meets the topmost button first.
  for (auto it = pressable_.rbegin(); it != pressable_.rend(); ++it) {
    if (hasRole(**it, role)) return *it;
  }
  return nullptr;
}

void ButtonFocus::key(Scene& scene, ScreenSize screen, InterfaceKey key) {
  auto pressNow = [](GameObject* button) {
    if (!button) return;
    if (UiResult r = UiInput::press(*button); !r) Log::warning(r.error);
  };
  switch (key) {
    case InterfaceKey::Back:
      pressNow(topmost(scene, screen, ButtonRole::Back));
      break;
    case InterfaceKey::Confirm: {
      GameObject* f = focused(scene, screen);
      pressNow(f ? f : topmost(scene, screen, ButtonRole::Confirm));
      break;
    }
    case InterfaceKey::NextFocus:
      next(scene, screen);
      break;
  }
}

}  // namespace gw::client
