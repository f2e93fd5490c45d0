// ExcivtorControllar: the excavator's digging controls. While enabled it reads the
// "BaseController" and "HingeController" joysticks on every physics step and turns the upper body
// and moves boom, stick and bucket by fixed rates within fixed limits (an axis moves nothing until
// it reaches 0.7), with one audio source for the looping motion sound and the stop sound.
// FinalLoad, started by name by the dumper's FinalLoadTrigger, shrinks the heap `_hexagon`, raises
// the load surface `dumperPatch` in eight steps and completes the level 2.5 s later.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class AudioClip;
class AudioSource;
}  // namespace gw

class ExcivtorControllar : public gw::Component {
 public:
  gw::Ref<gw::Transform> mainBody;
  gw::Ref<gw::Transform> firstArm;
  gw::Ref<gw::Transform> firstArmShafit;
  gw::Ref<gw::Transform> firstArmShaftHolder;
  gw::Ref<gw::Transform> secondArm;
  gw::Ref<gw::Transform> armShaft;
  gw::Ref<gw::Transform> armShaftHolder;
  gw::Ref<gw::Transform> bucket;
  gw::Ref<gw::Transform> bucketShafit;
  gw::Ref<gw::Transform> bucketHolder;
  gw::Ref<gw::AudioSource> audioSource;
  gw::Ref<gw::AudioClip> armRotateClip;
  gw::Ref<gw::AudioClip> endClip;

 private:
  bool end = false;
  float firstArmRotation = -20;
  float firstArmShafitRotation = 0;
  float firstArmShaftHolderRotation = -19;

 public:
  float secondArmRotation = 0;

 private:
  float armShaftRotation = 0;
  float armShaftHolderRotation = 0;

 public:
  float bucketRotation = 0;

 private:
  float bucketShafitRotation = 7;
  float bucketHolderRotation = 0;
  gw::Vec3 baseInput;
  gw::Vec3 hingeInput;

 public:
  bool canUnLoad = false;
  gw::Ref<gw::Transform> dumperPatch;

 private:
  gw::Ref<gw::Transform> _hexagon;

 public:
  int32_t speed = 0;
  bool checKInON = false;

  static inline gw::Ref<ExcivtorControllar> instance{"ExcivtorControllar", "instance"};

 private:
  float hexagoneScale = 38;
  float patchPos = -2.5f;
  bool pause = false;

 public:
  static void describe(gw::ClassBuilder<ExcivtorControllar>& c);

  void start() override;
  void fixedUpdate() override;

  // Started by name ("FinalLoad").
  gw::Task FinalLoad();

 private:
  void turnBody(float dt);
  void moveBoom(float dt, float s);
  void moveStick(float dt, float s);
  void moveBucket(float dt, float s);
  void baseSound();
  void hingeSound();
  void startMotionSound();
  void playStopSound();
};
