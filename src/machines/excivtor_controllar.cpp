/*
 * Drives an excavator's arm from two joysticks and plays the timed loading scene that ends the
 * level. Each physics step samples both sticks into baseInput and hingeInput, the move routines
 * advance tracked joint angles and pose the transforms from them, and then two sound routines
 * share one audio source. The tracked angles are the reference, so a pose set elsewhere is
 * overwritten at that joint's next move. FinalLoad runs beside this as a sequence with its own two
 * progress values and touches no joint.
 */
#include "machines/excivtor_controllar.h"

#include "platform/boundary.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "platform/ui/joystick.h"
#include "zones/mission_zone.h"

namespace {

constexpr const char* kBaseJoystick = "BaseController";
constexpr const char* kHingeJoystick = "HingeController";
// The joints move from this deflection on; below it nothing moves (no proportional control).
constexpr float kMotionThreshold = 0.7f;
// The sound routines compare in double precision, where 0.7f reads as slightly below 0.7.
constexpr double kSoundThreshold = 0.7;
constexpr float kBodyTurnRate = 20;  // degrees per second, whatever the speed

// The arm's joints: rates in degrees per second per unit of `speed`, limits in degrees.
struct Joint {
  float rate;
  float min, max;
};
// The boom's upper limit is 17 going down and 30 going up, so it stays in [-20, 17].
constexpr Joint kBoomDown{5, -20, 17};
constexpr Joint kBoomUp{5, -20, 30};
// At speed 1 this joint covers its 38 degrees in about 7.3 s and the boom its 37 in 7.4 s, so they
// arrive almost together; changing one rate alone pulls them apart.
constexpr Joint kBoomCylinder{5.2f, -19, 19};
// Stick and rod are matched: 60 / 6 and 52 / 5.2 both give 10 s at speed 1, so they reach their
// ends together.
constexpr Joint kStick{6, -60, 0};
constexpr Joint kStickRod{5.2f, 0, 52};
// Pushed out, the stick cylinder body slows from -7.5 on; pulled in, it follows the rod at a rate
// chosen by where the rod lands (none at exactly 13, nor from 37 on).
constexpr Joint kStickCylinder{1.5f, -9.5f, 0};
constexpr float kStickCylinderSlowFrom = -7.5f;
constexpr float kStickCylinderSlowRate = 0.95f;
constexpr float kStickRodShort = 13;
constexpr float kStickRodLong = 37;
constexpr float kStickCylinderInShortRate = 2;
constexpr float kStickCylinderInRate = 1;
constexpr Joint kBucket{19, -95, 0};
// Curled past -47.5, the bucket's rod runs faster and the linkage starts to follow.
constexpr float kBucketCurledFrom = -47.5f;
constexpr Joint kBucketRod{16.275f, 7, 100};
// The two rates together fill the rod's range. At speed 1 the bucket takes 2.5 s for each half of
// its 95 degrees, so the rod goes from 7 to 7 + 2.5 x 16.275 = 47.6875, then by 2.5 x 20.925 to
// 100.
constexpr float kBucketRodCurledRate = 20.925f;
// Over that second half the linkage covers 2.5 x 1.2 = 3, its whole range.
constexpr Joint kBucketLinkage{1.2f, 0, 3};

constexpr float kZeroInputSquared = 1e-10f;

constexpr float kHeapFloor = 22;
constexpr float kHeapStep = 2;
constexpr float kPatchStep = 0.25f;
constexpr double kFinalLoadStepWait = 0.05;
constexpr double kFinalLoadCompleteWait = 2.5;

float clampAngle(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
float clampAngle(float v, const Joint& j) {
  return clampAngle(v, j.min, j.max);
}

// Stores the tracked angle and poses the joint at (angle, 0, 0).
void setJoint(const gw::Ref<gw::Transform>& joint, float& tracked, float angle) {
  tracked = angle;
  joint->setLocalEulerAngles({angle, 0, 0});
}

bool pastSoundThreshold(gw::Vec3 input) {
  // Widening to double keeps the value as it is, so an axis at exactly 0.7f moves its joint but
  // stays just under this threshold.
  const double x = input.x;
  const double y = input.y;
  return x >= kSoundThreshold || x <= -kSoundThreshold || y >= kSoundThreshold ||
         y <= -kSoundThreshold;
}

}  // namespace

void ExcivtorControllar::describe(gw::ClassBuilder<ExcivtorControllar>& c) {
  c.doc(
       "The excavator's arm: the joysticks \"BaseController\" (x turns the body, y the boom) and "
       "\"HingeController\" (x the stick, y the bucket) move the joints from a deflection of 0.7, "
       "each within its limits, with a motion sound; FinalLoad empties the heap.")
      .modes("every mode")
      .player("untouched (it moves its own joints)")
      .ends("never on its own; FinalLoad (started by FinalLoadTrigger) calls LevelComplete");
  c.field("mainBody", &ExcivtorControllar::mainBody, gw::kRequired,
          "the turning upper body, 20 degrees a second");
  c.field("firstArm", &ExcivtorControllar::firstArm, gw::kRequired, "the boom");
  c.field("firstArmShafit", &ExcivtorControllar::firstArmShafit, gw::kRequired,
          "the boom cylinder's rod");
  c.field("firstArmShaftHolder", &ExcivtorControllar::firstArmShaftHolder, gw::kRequired,
          "the boom cylinder");
  c.field("secondArm", &ExcivtorControllar::secondArm, gw::kRequired, "the stick");
  c.field("armShaft", &ExcivtorControllar::armShaft, gw::kRequired, "the stick cylinder's rod");
  c.field("armShaftHolder", &ExcivtorControllar::armShaftHolder, gw::kRequired,
          "the stick cylinder");
  c.field("bucket", &ExcivtorControllar::bucket, gw::kRequired, "the bucket");
  c.field("bucketShafit", &ExcivtorControllar::bucketShafit, gw::kRequired,
          "the bucket cylinder's rod");
  c.field("bucketHolder", &ExcivtorControllar::bucketHolder, gw::kRequired, "the bucket linkage");
  c.field("audioSource", &ExcivtorControllar::audioSource, gw::kRequired,
          "plays the motion and stop sounds");
  c.field("armRotateClip", &ExcivtorControllar::armRotateClip, gw::kRequired,
          "the looped sound while a joint moves");
  c.field("endClip", &ExcivtorControllar::endClip, gw::kRequired,
          "the sound when the sticks are let go");
  c.field("end", &ExcivtorControllar::end, gw::kCodeOwned, "the body stick's motion sound plays");
  c.field("firstArmRotation", &ExcivtorControllar::firstArmRotation, gw::kCodeOwned,
          "the boom's angle");
  c.field("firstArmShafitRotation", &ExcivtorControllar::firstArmShafitRotation, gw::kCodeOwned,
          "the boom rod's angle");
  c.field("firstArmShaftHolderRotation", &ExcivtorControllar::firstArmShaftHolderRotation,
          gw::kCodeOwned, "the boom cylinder's angle");
  c.field("secondArmRotation", &ExcivtorControllar::secondArmRotation, gw::kCodeOwned,
          "the stick's angle");
  c.field("armShaftRotation", &ExcivtorControllar::armShaftRotation, gw::kCodeOwned,
          "the stick rod's angle");
  c.field("armShaftHolderRotation", &ExcivtorControllar::armShaftHolderRotation, gw::kCodeOwned,
          "the stick cylinder's angle");
  c.field("bucketRotation", &ExcivtorControllar::bucketRotation, gw::kCodeOwned,
          "the bucket's angle");
  c.field("bucketShafitRotation", &ExcivtorControllar::bucketShafitRotation, gw::kCodeOwned,
          "the bucket rod's angle");
  c.field("bucketHolderRotation", &ExcivtorControllar::bucketHolderRotation, gw::kCodeOwned,
          "the bucket linkage's angle");
  c.field("baseInput", &ExcivtorControllar::baseInput, gw::kCodeOwned,
          "BaseController's axes at the last physics step");
  c.field("hingeInput", &ExcivtorControllar::hingeInput, gw::kCodeOwned,
          "HingeController's axes at the last physics step");
  c.field("canUnLoad", &ExcivtorControllar::canUnLoad, gw::kCodeOwned, "unused");
  c.field("dumperPatch", &ExcivtorControllar::dumperPatch, gw::when("FinalLoad runs"),
          "the load in the dumper, moved on as the heap empties");
  c.field("_hexagon", &ExcivtorControllar::_hexagon, gw::when("FinalLoad runs"),
          "the heap that FinalLoad lowers");
  c.field("speed", &ExcivtorControllar::speed,
          "the arm's speed: each joint's rate is multiplied by it (the body's is not)");
  c.field("checKInON", &ExcivtorControllar::checKInON, "unused; kept for the scene");
  c.field("hexagoneScale", &ExcivtorControllar::hexagoneScale, gw::kCodeOwned,
          "the heap's height while FinalLoad runs");
  c.field("patchPos", &ExcivtorControllar::patchPos, gw::kCodeOwned,
          "the dumper load's position while FinalLoad runs");
  c.field("pause", &ExcivtorControllar::pause, gw::kCodeOwned,
          "the arm stick's motion sound plays");
  // FinalLoadTrigger::Entry starts the sequence by this string, so a new name here has to be
  // matched there.
  c.sequence("FinalLoad", &ExcivtorControllar::FinalLoad);
}
GW_REGISTER(ExcivtorControllar)

void ExcivtorControllar::start() {
  // The first live component keeps the slot; another one takes it only if it starts after the
  // holder is gone.
  if (!instance.alive()) instance = this;
}

void ExcivtorControllar::fixedUpdate() {
  const gw::JoystickAxes base = gw::readJoystick(kBaseJoystick);
  const gw::JoystickAxes hinge = gw::readJoystick(kHingeJoystick);
  baseInput = {base.horizontal, base.vertical, 0};
  hingeInput = {hinge.horizontal, hinge.vertical, 0};
  const float dt = static_cast<float>(gw::Runtime::current().clock().fixedDeltaTime());
  // At the default speed of 0 the arm's angles do not change, while the body still turns because
  // turnBody is not given the speed.
  const float s = static_cast<float>(speed);
  turnBody(dt);
  moveBoom(dt, s);
  moveStick(dt, s);
  moveBucket(dt, s);
  // The base stick goes first: when its release loads the stop clip, a hinge stick still held
  // sideways past the threshold restarts the loop within the same step.
  baseSound();
  hingeSound();
}

void ExcivtorControllar::turnBody(float dt) {
  // Turning has no limit and no tracked angle; with a 0.02 s step, each step adds 20 x 0.02 = 0.4
  // degrees to the current rotation.
  if (baseInput.x <= -kMotionThreshold) mainBody->rotate(gw::Vec3{0, -kBodyTurnRate * dt, 0});
  if (baseInput.x >= kMotionThreshold) mainBody->rotate(gw::Vec3{0, kBodyTurnRate * dt, 0});
}

void ExcivtorControllar::moveBoom(float dt, float s) {
  // The angle grows as the boom goes down. With dt 0.02 and speed 4 a step adds 0.4 degrees, so
  // from 16.9 the sum 17.3 is cut to 17. Boom and cylinder are clamped separately, so one can rest
  // on its limit while the other still moves.
  if (baseInput.y <= -kMotionThreshold) {
    setJoint(firstArm, firstArmRotation,
             clampAngle(firstArmRotation + dt * s * kBoomDown.rate, kBoomDown));
    setJoint(firstArmShaftHolder, firstArmShaftHolderRotation,
             clampAngle(firstArmShaftHolderRotation + dt * s * kBoomCylinder.rate, kBoomCylinder));
  }
  if (baseInput.y >= kMotionThreshold) {
    setJoint(firstArm, firstArmRotation,
             clampAngle(firstArmRotation - dt * s * kBoomUp.rate, kBoomUp));
    setJoint(firstArmShaftHolder, firstArmShaftHolderRotation,
             clampAngle(firstArmShaftHolderRotation - dt * s * kBoomCylinder.rate, kBoomCylinder));
  }
}

void ExcivtorControllar::moveStick(float dt, float s) {
  if (hingeInput.x >= kMotionThreshold) {
    setJoint(secondArm, secondArmRotation,
             clampAngle(secondArmRotation - dt * s * kStick.rate, kStick));
    setJoint(armShaft, armShaftRotation,
             clampAngle(armShaftRotation + dt * s * kStickRod.rate, kStickRod));
    // The rate comes from the angle before this step, so the step that crosses -7.5 is still taken
    // at 1.5. From 0 at speed 1 that means 5 s to -7.5 and about 2.1 s more to -9.5.
    const float k = armShaftHolderRotation > kStickCylinderSlowFrom ? kStickCylinder.rate
                                                                    : kStickCylinderSlowRate;
    setJoint(armShaftHolder, armShaftHolderRotation,
             clampAngle(armShaftHolderRotation - dt * s * k, kStickCylinder));
  }
  if (hingeInput.x <= -kMotionThreshold) {
    setJoint(secondArm, secondArmRotation,
             clampAngle(secondArmRotation + dt * s * kStick.rate, kStick));
    // The rod has to move before the comparisons below, because they pick the cylinder's rate by
    // its new angle.
    setJoint(armShaft, armShaftRotation,
             clampAngle(armShaftRotation - dt * s * kStickRod.rate, kStickRod));
    // From full reach at speed 1 the cylinder waits about 2.9 s while the rod falls from 52 to 37,
    // gains about 4.6 degrees until 13 and can gain 5 more until 0. That is enough to bring it
    // from -9.5 back to 0, where the clamp below holds it.
    if (armShaftRotation > kStickRodShort && armShaftRotation < kStickRodLong) {
      armShaftHolderRotation += dt * s * kStickCylinderInRate;
    } else if (armShaftRotation < kStickRodShort) {
      armShaftHolderRotation += dt * kStickCylinderInShortRate * s;
    }
    setJoint(armShaftHolder, armShaftHolderRotation,
             clampAngle(armShaftHolderRotation, kStickCylinder));
  }
}

void ExcivtorControllar::moveBucket(float dt, float s) {
  if (hingeInput.y >= kMotionThreshold) {
    // The bucket moves first, since the rod's rate and the linkage test both read its new angle.
    setJoint(bucket, bucketRotation, clampAngle(bucketRotation - dt * s * kBucket.rate, kBucket));
    const float f = bucketRotation > kBucketCurledFrom ? kBucketRod.rate : kBucketRodCurledRate;
    setJoint(bucketShafit, bucketShafitRotation,
             clampAngle(bucketShafitRotation + dt * f * s, kBucketRod));
    // The test is strict: at exactly -47.5 the rod already runs at its faster rate but the linkage
    // still rests.
    if (bucketRotation < kBucketCurledFrom) bucketHolderRotation += dt * s * kBucketLinkage.rate;
    setJoint(bucketHolder, bucketHolderRotation, clampAngle(bucketHolderRotation, kBucketLinkage));
  }
  if (hingeInput.y <= -kMotionThreshold) {
    setJoint(bucket, bucketRotation, clampAngle(bucketRotation + dt * s * kBucket.rate, kBucket));
    const float f = bucketRotation > kBucketCurledFrom ? kBucketRod.rate : kBucketRodCurledRate;
    setJoint(bucketShafit, bucketShafitRotation,
             clampAngle(bucketShafitRotation - dt * f * s, kBucketRod));
    if (bucketRotation < kBucketCurledFrom) bucketHolderRotation -= dt * s * kBucketLinkage.rate;
    setJoint(bucketHolder, bucketHolderRotation, clampAngle(bucketHolderRotation, kBucketLinkage));
  }
}

void ExcivtorControllar::baseSound() {
  // The loaded clip doubles as the sign that the loop is running, so a held stick does not restart
  // it on every step. If the other stick started the loop, `end` stays false and releasing this
  // one does not stop it.
  if (pastSoundThreshold(baseInput) && audioSource->clip() != armRotateClip.get()) {
    startMotionSound();
    end = true;
  }
  // Starting takes 0.7 but stopping takes a centred stick: eased back to 0.4, the joints stop and
  // the loop plays on.
  if (baseInput.lengthSquared() < kZeroInputSquared && end) {
    playStopSound();
    end = false;
  }
}

// Releasing is judged on the horizontal axis alone.
void ExcivtorControllar::hingeSound() {
  if (pastSoundThreshold(hingeInput) && audioSource->clip() != armRotateClip.get()) {
    startMotionSound();
    pause = true;
  }
  if (hingeInput.x == 0 && pause) {
    audioSource->setClip(nullptr);
    playStopSound();
    pause = false;
  }
}

void ExcivtorControllar::startMotionSound() {
  gw::AudioSource& source = *audioSource;
  // Looping is set on every start because playStopSound switches it off on the same source.
  source.setLoop(true);
  source.setClip(armRotateClip.get());
  source.play();
}

void ExcivtorControllar::playStopSound() {
  gw::AudioSource& source = *audioSource;
  // With looping left on, the end clip would repeat. That clip stays loaded afterwards, which lets
  // the next push pass the callers' clip test and start the motion sound again.
  source.setLoop(false);
  source.pause();
  source.setClip(endClip.get());
  source.play();
}

// Both references are read before anything changes, so a missing one stops the sequence with
// the heap and the load where they were.
gw::Task ExcivtorControllar::FinalLoad() {
  mission::finalTaskReached();
  // From the defaults 38 and -2.5 the heap's floor ends the loop: after eight passes the height is
  // 22 and the load is at -0.5, still below 0. Both values are kept, so a later run would skip the
  // loop and go straight to the final wait.
  while (hexagoneScale > kHeapFloor && patchPos < 0) {
    gw::Transform& heap = *_hexagon;
    gw::Transform& patch = *dumperPatch;
    hexagoneScale -= kHeapStep;
    patchPos += kPatchStep;
    const gw::Vec3 scale = heap.localScale();
    heap.setLocalScale({scale.x, hexagoneScale, scale.z});
    const gw::Vec3 position = patch.localPosition();
    patch.setLocalPosition({position.x, position.y, patchPos});
    // Eight waits of 0.05 s spread the change over about 0.4 s instead of one jump.
    co_await gw::wait(kFinalLoadStepWait);
  }
  co_await gw::wait(kFinalLoadCompleteWait);
  // A missing sound must not keep the level from completing.
  gw::guarded(this, "FinalLoad", [this] { audioSource->pause(); });
  mission::completeLevel();
}
