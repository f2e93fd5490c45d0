/*
 * Turns button operations into part rotations and trigger entries into a scripted task; the shared
 * motion flags link the two. Each frame update first clears the flags a limit forbids, then turns
 * the parts whose flags remain. onTriggerEnter matches zone names, changes the bucket's load and
 * starts timed sequences that run on beside update. No counter holds the round: each step opens
 * the next zone by name, so the scene's zone names and child order must match this code.
 */
#include "legacy/excavator.h"

#include "legacy/legacy_scene.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {

// Quaternion components of the parts' world rotations (see the limits in applyLimits).
constexpr float kLeftLimitY = 0.05456328f;        // about 6.26 degrees of turn
// For a turn about the vertical axis alone, the Y component is sin(angle / 2): half of 128.4 is
// 64.2 degrees, whose sine is about 0.900.
constexpr float kRightLimitY = 0.9003815f;        // about 128.4 degrees
constexpr float kLoadedRightLimitY = 0.7071081f;  // about 90 degrees
constexpr float kLoadedBoomLimitX = -0.5438167f;

constexpr std::size_t kLoadChild = 1;
constexpr std::size_t kPouringChild = 2;
constexpr std::size_t kPileChild = 0;
// The marker's index depends on the kind of zone, because child 0 of a drop zone is the pile;
// openZone therefore takes the index from its caller.
constexpr std::size_t kDropMarkerChild = 1;
constexpr std::size_t kPickMarkerChild = 0;

float frameTime() {
  return gw::Runtime::current().clock().deltaTime();
}

gw::GameObject& zoneNamed(const char* name) {
  return legacy::findNamed(*gw::Runtime::current().activeScene(), name);
}

// Undoes the closing of a zone by its collider and marker only. The zone object's own active state
// is left alone, so it must already be active for the opening to take effect.
void openZone(gw::GameObject& zone, std::size_t markerChild) {
  zone.require<gw::BoxCollider>().setEnabled(true);
  zone.child(markerChild).setActive(true);
}

}  // namespace

void excavator::describe(gw::ClassBuilder<excavator>& c) {
  c.doc(
       "The legacy button-driven excavator: eight held motion buttons turn the boom, stick, "
       "bucket and body at fixed rates within a few limits, and zones named sand1pick to "
       "sand3drop script a dig-and-dump task in three rounds.")
      .modes("the legacy scenes (Mainmanu, Gameplay) only")
      .player("none: it moves its own parts, not a vehicle")
      .ends(
          "the third drop (sand3drop) shows the last pile and, 2 s later, hides the buttons "
          "with every motion stopped; the level's end is the scene's");
  c.field("sanddropp1", &excavator::sanddropp1, gw::kCodeOwned,
          "the first drop zone, remembered when the loaded bucket reaches it");
  c.field("sanddropp2", &excavator::sanddropp2, gw::kCodeOwned,
          "the second drop zone, remembered likewise");
  c.field("movingspeed", &excavator::movingspeed,
          "degrees per second of the boom, the stick and the body");
  c.field("bucketmove", &excavator::bucketmove, "degrees per second of the bucket");
  c.field("upperarm", &excavator::upperarm, gw::kRequired,
          "the boom: turns about its own Y axis; stops lowering at the loaded limit");
  c.field("lowerarm", &excavator::lowerarm, gw::kRequired,
          "the stick: turns about its own Y axis, without limits");
  c.field("bucket", &excavator::bucket, gw::kRequired,
          "the bucket, with an Animator for dumping: child 1 the load, child 2 the pouring");
  c.field("body", &excavator::body, gw::kRequired,
          "the turning upper body: between about 6 and 128 degrees, 90 while loaded");
  c.field("excavtorbtns", &excavator::excavtorbtns, gw::kRequired,
          "the excavator's buttons, hidden during the first two dumps");
  c.field("gameplaybtns", &excavator::gameplaybtns,
          gw::when("never: the excavator does not read it"), "kept for the scene");
  c.op("Down", &excavator::Down);
  c.op("Up", &excavator::Up);
  c.op("In", &excavator::In);
  c.op("Out", &excavator::Out);
  c.op("Right", &excavator::Right);
  c.op("Left", &excavator::Left);
  c.op("BucketIn", &excavator::BucketIn);
  c.op("BucketOut", &excavator::BucketOut);
  // onTriggerEnter starts the sequences by these names, so a change here must be made there as
  // well.
  c.sequence("dropsand1", &excavator::dropsand1);
  c.sequence("dropsand2", &excavator::dropsand2);
  c.sequence("completecall", &excavator::completecall);
}
GW_REGISTER(excavator)

void excavator::start() {
  clearAllFlags();
}

void excavator::update() {
  // Limits come before the move so that a flag cleared here causes no turn this frame. They test
  // where the last move ended, so a part can pass a limit by up to one frame's step.
  applyLimits();
  move();
}

// The load object doubles as the task's state: showing or hiding it also switches the tighter
// limits on or off. An inactive bucket counts as empty.
bool excavator::loaded() const {
  return bucket->gameObject().child(kLoadChild).activeInHierarchy();
}

void excavator::applyLimits() {
  const float bodyY = body->rotation().y;
  // A limit clears the flag and does not move the part back; the flag stays false until a button
  // operation sets it again. The opposite direction remains free, so the part can be turned away
  // from the limit.
  if (bodyY <= kLeftLimitY) left = false;
  if (bodyY >= kRightLimitY) right = false;
  // If the body already stands at 100 degrees when the bucket is loaded, it is not turned back: it
  // can only go left from there.
  if (loaded() && bodyY >= kLoadedRightLimitY) right = false;
  if (loaded() && upperarm->rotation().x <= kLoadedBoomLimitX) down = false;
}

void excavator::move() {
  // Scaling by the frame time keeps the speed the same at any frame rate: 20 degrees per second
  // over a 0.02 s frame gives 0.4 degrees. Opposite flags set together cancel out.
  const float arm = movingspeed * frameTime();
  const float scoop = bucketmove * frameTime();
  if (up) upperarm->rotate({0, -arm, 0});
  if (down) upperarm->rotate({0, arm, 0});
  if (inn) lowerarm->rotate({0, arm, 0});
  if (outt) lowerarm->rotate({0, -arm, 0});
  if (bucketin) bucket->rotate({0, scoop, 0});
  if (bucketout) bucket->rotate({0, -scoop, 0});
  if (right) body->rotate({0, arm, 0});
  if (left) body->rotate({0, -arm, 0});
}

void excavator::onTriggerEnter(gw::Collider& other) {
  gw::GameObject& zone = other.gameObject();
  const std::string& name = zone.name();
  gw::GameObject& bucketObject = bucket->gameObject();
  // Entries under other names fall through with no effect. The branches do not check loaded(); the
  // order of the rounds rests on which zones are open.
  if (name == "sand1pick") {
    pick(zone, "sand1drop");
  } else if (name == "sand1drop") {
    // The sequence is started by name without arguments, so dropsand1 gets its zone through this
    // field, which must be set before the start.
    sanddropp1 = &zone;
    excavtorbtns->setActive(false);
    bucketObject.child(kLoadChild).setActive(false);
    zone.child(kDropMarkerChild).setActive(false);
    bucketObject.require<gw::Animator>().setEnabled(true);
    zone.require<gw::BoxCollider>().setEnabled(false);
    // Hiding the buttons can take one away while it is held, and no release would then clear its
    // flag; without this the part would keep turning through the dump.
    clearAllFlags();
    startSequence("dropsand1");
  } else if (name == "sand2pick") {
    pick(zone, "sand2drop");
  } else if (name == "sand2drop") {
    sanddropp2 = &zone;
    excavtorbtns->setActive(false);
    zone.require<gw::BoxCollider>().setEnabled(false);
    // The Animator has already run for the first dump; here the bucket is switched off and on
    // before it is enabled again, a step the first drop does not have.
    bucketObject.setActive(false);
    bucketObject.setActive(true);
    bucketObject.require<gw::Animator>().setEnabled(true);
    bucketObject.child(kLoadChild).setActive(false);
    zone.child(kDropMarkerChild).setActive(false);
    clearAllFlags();
    startSequence("dropsand2");
  } else if (name == "sand3pick") {
    pick(zone, "sand3drop");
  } else if (name == "sand3drop") {
    // Unlike the first two drops, this one shows the pile at once, with no Animator or pouring.
    // The buttons and flags stay as they are, so the machine can still be moved until completecall
    // ends its wait.
    zone.require<gw::BoxCollider>().setEnabled(false);
    zone.child(kPileChild).setActive(true);
    bucketObject.child(kLoadChild).setActive(false);
    zoneNamed("sand3drop").child(kDropMarkerChild).setActive(false);
    startSequence("completecall");
  }
}

void excavator::pick(gw::GameObject& zone, const char* dropZone) {
  // A pick zone goes away whole, while a drop zone loses only its collider and marker: its pile is
  // a child and must still be able to show.
  zone.setActive(false);
  bucket->gameObject().child(kLoadChild).setActive(true);
  openZone(zoneNamed(dropZone), kDropMarkerChild);
}

gw::Task excavator::dropsand1() {
  return dump(sanddropp1, "sand2pick");
}

// The second dump ends as the first does, and opens the third pick.
gw::Task excavator::dropsand2() {
  return dump(sanddropp2, "sand3pick");
}

// The coroutine keeps the reference and the pointer across its waits, so both must outlive it:
// callers pass a member field and a string literal. A temporary Ref would be gone after the first
// wait.
gw::Task excavator::dump(const gw::Ref<gw::GameObject>& dropZone, const char* nextPick) {
  co_await gw::wait(2.0);

  bucket->gameObject().child(kPouringChild).setActive(true);
  co_await gw::wait(3.0);

  // Counted from the drop, pouring starts at 2 s, the pile replaces it at 5 s and the buttons
  // return at 7 s.
  dropZone->child(kPileChild).setActive(true);
  bucket->gameObject().child(kPouringChild).setActive(false);
  co_await gw::wait(2.0);

  // Ends the span in which the Animator is enabled, just before the buttons that turn the bucket
  // come back.
  bucket->gameObject().require<gw::Animator>().setEnabled(false);
  excavtorbtns->setActive(true);
  // Opened last, so the next load cannot be picked up from this zone while the dump is still
  // running.
  openZone(zoneNamed(nextPick), kPickMarkerChild);
}

// The third drop closes the task: the last pile stands, and the machine's buttons go away with
// every motion stopped. What follows (the finish) is the scene's.
gw::Task excavator::completecall() {
  co_await gw::wait(2.0);

  excavtorbtns->setActive(false);
  // Cleared after the buttons are hidden, for the same reason as in the drops: a button held at
  // that moment may never report its release.
  clearAllFlags();
}

void excavator::Down(int32_t held) {
  down = held != 0;
}
void excavator::Up(int32_t held) {
  up = held != 0;
}
void excavator::In(int32_t held) {
  inn = held != 0;
}
void excavator::Out(int32_t held) {
  outt = held != 0;
}
void excavator::Right(int32_t held) {
  right = held != 0;
}
void excavator::Left(int32_t held) {
  left = held != 0;
}
void excavator::BucketIn(int32_t held) {
  bucketin = held != 0;
}
void excavator::BucketOut(int32_t held) {
  bucketout = held != 0;
}

// The flags are static, so this stops the motions of every excavator, not just the one that calls
// it.
void excavator::clearAllFlags() {
  down = up = inn = outt = right = left = bucketin = bucketout = false;
}
