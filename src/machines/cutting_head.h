// CuttingHead: what the two rock cutters share. The component sits on the cutting head of the
// player's machine; collisions with pieces, told apart by the name of the touched collider's
// scene object, switch the cutting effect and the machine's cutting sound, and every physics step
// of contact (the first included) starts one cutting sequence that runs to its end on its own.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
struct Collision;
}  // namespace gw

class CuttingHead : public gw::Component {
 public:
  static void describe(gw::ClassBuilder<CuttingHead>& c);

  gw::Ref<gw::GameObject> effect;
  gw::Ref<gw::GameObject> otherEffect;

  void onCollisionEnter(const gw::Collision& collision) override;
  void onCollisionStay(const gw::Collision& collision) override;
  void onCollisionExit(const gw::Collision& collision) override;

 protected:
  explicit CuttingHead(std::string_view pieceName) : pieceName_(pieceName) {}

  // The cutting sequence of one physics step of contact. It keeps the touched collider's scene
  // object by reference: the object may be gone by a later step.
  virtual gw::Task Cutting(gw::Ref<gw::GameObject> piece) = 0;

  bool isPiece(const gw::GameObject& touched) const { return touched.name() == pieceName_; }
  static void setCuttingSound(bool on);

 private:
  std::string_view pieceName_;
};
