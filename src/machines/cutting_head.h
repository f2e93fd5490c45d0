// CuttingHead: what the two rock cutters share. The component sits on the cutting head of the
// player's machine; collisions with pieces, told apart by the name of the touched collider's
// scene object, switch the cutting effect and the machine's cutting sound, and every physics step
// of contact (the first included) starts one cutting sequence that runs to its end on its own.
//
// The cutting sound is the audio source of GameMaster's `player`, the level record's
// playerVehicle, whatever machine carries the head: the cutter's machine must be that vehicle. A
// cutter on another machine would sound the wrong engine; a contact with a piece reports it, once,
// as a scene error.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace gw {
struct Collision;
}  // namespace gw

class CuttingHead : public gw::Component {
 public:
  gw::Ref<gw::GameObject> effect;
  gw::Ref<gw::GameObject> otherEffect;

  void start() override;
  void onCollisionEnter(const gw::Collision& collision) override;
  void onCollisionStay(const gw::Collision& collision) override;
  void onCollisionExit(const gw::Collision& collision) override;

 protected:
  explicit CuttingHead(std::string_view pieceName) : pieceName_(pieceName) {}

  // The two waits of a cutting sequence: until the piece is cut, and until the final check.
  static constexpr double kCutWait = 1.5;
  static constexpr double kCheckWait = 0.5;

  // The cutting sequence of one physics step of contact. It keeps the touched collider's scene
  // object by reference: the object may be gone by a later step.
  virtual gw::Task Cutting(gw::Ref<gw::GameObject> piece) = 0;

  bool isPiece(const gw::GameObject& touched) const { return touched.name() == pieceName_; }
  static void setCuttingSound(bool on);

 private:
  void checkSoundOwner();

  std::string_view pieceName_;
  bool soundOwnerReported_ = false;
};
