/*
 * Runs one level of the legacy scene, from its setup to the buttons that leave it. start reads the
 * static Mainmanu::levelno and takes one of two paths: it shows the first instruction at once, or
 * hides the chase camera and starts a timed intro sequence that shows it again at the end. pause
 * and resume work through vehicle drag and the level's countdown, not through the clock.
 * Mainmanu::levelno and levelss are static, so what next and lavels write there outlives this
 * object when the scene changes. Gameplay reaches the level's objects through the instance claimed
 * in awake.
 */
#include "legacy/gamemanager.h"

#include <string>

#include "legacy/legacy_keys.h"
#include "legacy/legacy_scene.h"
#include "legacy/mainmanu.h"
#include "legacy/timer_seconds.h"
#include "platform/camera/chase_camera.h"
#include "platform/log.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/traffic_spawner.h"
#include "platform/media/waypoint_follower.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/services/device.h"
#include "platform/ui/text.h"

namespace {

// Inclusive limit: a device reporting 4096 MB loses the traffic, one reporting 4097 MB keeps it.
constexpr int kLowMemoryMb = 4096;
constexpr float kRaisedCameraOffset = 2;
// Pausing holds the listed vehicles by this drag. Resuming writes kDrivingDrag as a fixed value,
// so the drag a vehicle had before the pause is not remembered.
constexpr float kPausedDrag = 8;
constexpr float kDrivingDrag = 0.01f;
// Indices start at 0, so ten levels end at 9; next compares against this to choose between another
// level and the menu.
constexpr int32_t kLastLevel = legacy::kLevelCount - 1;

gw::Runtime& rt() {
  return gw::Runtime::current();
}

}  // namespace

// Conditions on the fields mirror where the code dereferences them: kRequired for what is needed
// whatever the level, gw::when for what one level's case or a trigger zone needs. Using a field in
// a further level means widening its condition here too.
void Gamemanager::describe(gw::ClassBuilder<Gamemanager>& c) {
  c.doc(
       "The legacy level scene's manager: activates the level chosen in the legacy menu, places "
       "the vehicles, plays the level's intro, shows its first instruction and serves the level's "
       "buttons (pause, resume, restart, next, home, levels, input mode).")
      .modes("the legacy level scene (Gameplay) only")
      .player(
          "no player in the legacy scenes; at start places Truck, loadertruck and Trailr at their "
          "markers; pause sets drag 8 on the listed vehicles, resume 0.01 on all but the crane")
      .ends(
          "never ends a level itself: fail shows failpanel when the level's countdown runs out; "
          "restart and next reload Gameplay, home (and next after level index 9) load Mainmanu, "
          "lavels loads maimanu, the legacy menu too");
  // start activates one root and switches none off, so the other roots have to be inactive in the
  // scene beforehand.
  c.field("levels", &Gamemanager::levels, gw::kRequired | gw::kInactiveAtStart,
          "the level roots by level index 0 to 9, each with its TimerSeconds; the chosen one is "
          "activated at start");
  c.needs({"TimerSeconds"});
  c.field("startcam5", &Gamemanager::startcam5, gw::when("level index 4"),
          "level index 4's intro camera, shown for 8 s");
  c.field("animationpipes", &Gamemanager::animationpipes, gw::when("level index 4"),
          "level index 4's intro animation, hidden when the intro ends");
  c.field("dummycraneload", &Gamemanager::dummycraneload, gw::when("level index 4"),
          "crane load shown when level index 4's intro ends");
  c.field("loadertruck4", &Gamemanager::loadertruck4, gw::when("level index 3"),
          "pose marker: loadertruck's start in level index 3");
  c.field("loadertruck5", &Gamemanager::loadertruck5, gw::kRequired,
          "pose marker: loadertruck's start in every level");
  c.field("startcam6", &Gamemanager::startcam6, gw::when("level index 5"),
          "level index 5's intro camera, shown for 9.5 s");
  c.field("aniamtiostart6", &Gamemanager::aniamtiostart6, gw::when("level index 5"),
          "level index 5's intro animation, hidden when the intro ends");
  c.field("stones", &Gamemanager::stones,
          gw::when("level index 5, or a Gameplay vehicle enters a zone tagged texturechange6 to "
                   "texturechange9"),
          "stone group: children 0 to 2 shown after level index 5's intro, children 4 to 7 "
          "removed by zones texturechange6 to texturechange9");
  c.field("Truck", &Gamemanager::Truck, gw::kRequired,
          "the truck, placed at startpos1Truck at start");
  c.field("Trailr", &Gamemanager::Trailr, gw::kRequired,
          "the truck's trailer, placed at startpos1Trailer; children 0 and 1 are level index 1's "
          "loads");
  // Required in every level although shown in one, because pause sets the drag of its seven
  // vehicles without looking at the level. The same holds for the other six declared with a
  // Rigidbody below.
  c.field("crane", &Gamemanager::crane, gw::kRequired,
          "the crane: shown in level index 1; pause gives it drag 8, which resume leaves");
  c.needs({"Rigidbody"});
  c.field("DumbTruck", &Gamemanager::DumbTruck, gw::kRequired,
          "the dump truck: drag 8 on pause, 0.01 on resume; shown after level index 2's intro");
  c.needs({"Rigidbody"});
  c.field("loadertruck", &Gamemanager::loadertruck, gw::kRequired,
          "the loader truck, placed at loadertruck5 at start; drag 8 on pause, 0.01 on resume");
  c.needs({"Rigidbody"});
  c.field("wheelloader", &Gamemanager::wheelloader, gw::kRequired,
          "the wheel loader: drag 8 on pause, 0.01 on resume; shown after the intros of level "
          "indices 5 and 7");
  c.needs({"Rigidbody"});
  c.field("roadroller", &Gamemanager::roadroller, gw::kRequired,
          "the road roller: drag 8 on pause, 0.01 on resume; shown in level index 8");
  c.needs({"Rigidbody"});
  c.field("watertanker", &Gamemanager::watertanker, gw::kRequired,
          "the water tanker: drag 8 on pause, 0.01 on resume; shown in level index 6");
  c.needs({"Rigidbody"});
  c.field("Machine", &Gamemanager::Machine, gw::kRequired,
          "the road-painting machine: drag 8 on pause, 0.01 on resume; shown in level index 9");
  c.needs({"Rigidbody"});
  c.field("blkpanrl", &Gamemanager::blkpanrl,
          gw::when("a Gameplay vehicle enters a zone tagged dummy2 or animationlvl5, or a finish "
                   "zone in level index 9"),
          "full-screen black panel of the cut-scenes; this class never reads it");
  c.field("plybtn", &Gamemanager::plybtn,
          gw::when("a Gameplay vehicle enters a zone tagged finish, dummy1, dummy2, "
                   "animtinpointlvl4 or animationlvl5"),
          "the driving buttons, hidden by those zones; nothing shows them again");
  c.field("instrationpanel", &Gamemanager::instrationpanel, gw::kRequired,
          "the instruction panel, shown at start or when the level's intro ends");
  // startcamcall picks the children by number, so their order in the scene matters: the Animator
  // has to stay first and the WaypointFollower second.
  c.field("startanimation", &Gamemanager::startanimation, gw::when("level index 0"),
          "level index 0's intro: child 0 an Animator with bools startcam2 to startcam4, child 1 "
          "a WaypointFollower, children 2 to 4 props");
  c.field("cnstrtionrodptch", &Gamemanager::cnstrtionrodptch, gw::when("level index 0 or 1"),
          "road-patch site, shown in level indices 0 and 1");
  c.field("pipe", &Gamemanager::pipe, gw::when("level index 2 or 3"),
          "pipes, shown in level indices 2 and 3");
  c.field("strtcam3", &Gamemanager::strtcam3, gw::when("level index 2"),
          "level index 2's intro camera, shown for 25 s");
  c.field("startposDumbTruck3", &Gamemanager::startposDumbTruck3, gw::when("level index 2"),
          "pose marker: DumbTruck's start after level index 2's intro");
  c.field("loddust", &Gamemanager::loddust, gw::when("level index 2"),
          "dust load shown after level index 2's intro");
  c.field("handbreak", &Gamemanager::handbreak, gw::kRequired,
          "the handbrake button, moved every frame by the stored input mode");
  c.field("breakposition", &Gamemanager::breakposition, gw::kRequired,
          "pose marker: the handbrake button for touch buttons (\"control\" 0 or unset)");
  c.field("breakposition1", &Gamemanager::breakposition1, gw::kRequired,
          "pose marker: the handbrake button for the steering wheel (\"control\" 1)");
  c.field("pausepanel", &Gamemanager::pausepanel, gw::kRequired,
          "shown by pause, hidden by resume");
  c.field("failpanel", &Gamemanager::failpanel, gw::kRequired,
          "shown when the level's countdown runs out");
  c.field("startcam7", &Gamemanager::startcam7, gw::when("level index 7"),
          "level index 7's intro camera, shown for 9 s");
  c.field("aniamtiostart7", &Gamemanager::aniamtiostart7,
          gw::when("never: the manager does not read it"), "kept for the scene");
  c.field("startposroller", &Gamemanager::startposroller, gw::when("level index 8"),
          "pose marker: roadroller's start in level index 8");
  c.field("startpos1Truck", &Gamemanager::startpos1Truck, gw::kRequired,
          "pose marker: Truck's start in every level");
  c.field("startpos1Trailer", &Gamemanager::startpos1Trailer, gw::kRequired,
          "pose marker: Trailr's start in every level");
  c.field("startpos2Truck", &Gamemanager::startpos2Truck, gw::when("level index 1"),
          "pose marker: Truck's start in level index 1");
  c.field("startpos2Trailer", &Gamemanager::startpos2Trailer, gw::when("level index 1"),
          "pose marker: Trailr's start in level index 1");
  c.field("rcccam", &Gamemanager::rcccam, gw::kRequired,
          "the chase camera: offset 2 from level index 2 on; hidden during intros");
  c.needs({"ChaseCamera"});
  c.field("machinepos", &Gamemanager::machinepos,
          gw::when("a Gameplay vehicle enters a finish zone in level index 9"),
          "pose marker: where Machine goes at level index 9's finish; this class never reads it");
  c.field("levelno", &Gamemanager::levelno, gw::kRequired,
          "label showing the level number (level index + 1)");
  c.field("instration", &Gamemanager::instration, gw::kRequired,
          "the instruction text on instrationpanel");
  c.field("sevragelckage", &Gamemanager::sevragelckage, gw::when("level index 0"),
          "first caption of level index 0's intro");
  c.field("callingmayor", &Gamemanager::callingmayor, gw::when("level index 0"),
          "second caption of level index 0's intro");
  c.field("mayorcoming", &Gamemanager::mayorcoming, gw::when("level index 0"),
          "third caption of level index 0's intro");
  c.field("callcompny", &Gamemanager::callcompny, gw::when("level index 0"),
          "fourth caption of level index 0's intro");
  c.field("soundclip", &Gamemanager::soundclip, gw::kRequired,
          "the level's sound object, active when the menu's sound is on");
  c.field("trafficSpawner", &Gamemanager::trafficSpawner, gw::kRequired,
          "the town's traffic, switched off at start on devices with 4096 MB or less");
  c.field("dust", &Gamemanager::dust, gw::when("level index 7"),
          "dust clouds shown when level index 7's intro ends");
  c.field("cpSound", &Gamemanager::cpSound, gw::when("a CheckPoint is passed"),
          "the checkpoint sound, played by CheckPoint; this class never reads it");
  c.op("pause", &Gamemanager::pause);
  c.op("resume", &Gamemanager::resume);
  c.op("restart", &Gamemanager::restart);
  c.op("next", &Gamemanager::next);
  c.op("home", &Gamemanager::home);
  c.op("lavels", &Gamemanager::lavels);
  c.op("ChangeControlls", &Gamemanager::ChangeControlls);
  c.op("fail", &Gamemanager::fail);
  // startSequence is given these names as strings, so they must match those in start exactly; the
  // compiler does not check it. The numbers do not follow the level index: index 2 runs
  // startcamcall3, 4 runs startcamcall4, 5 runs startcamcall5 and 7 runs startcamcall6.
  c.sequence("startcamcall", &Gamemanager::startcamcall);
  c.sequence("startcamcall3", &Gamemanager::startcamcall3);
  c.sequence("startcamcall4", &Gamemanager::startcamcall4);
  c.sequence("startcamcall5", &Gamemanager::startcamcall5);
  c.sequence("startcamcall6", &Gamemanager::startcamcall6);
}
GW_REGISTER(Gamemanager)

void Gamemanager::awake() {
  // A manager that wakes while another is alive leaves instance alone; once the earlier one is
  // gone, the next to wake takes over.
  if (!instance.alive()) instance = this;
}

// Looks the root up from Mainmanu::levelno on each call and caches nothing, so the result follows
// the index as soon as next raises it.
gw::GameObject& Gamemanager::levelObject() const {
  return *legacy::levelEntry(levels, Mainmanu::levelno, "Gamemanager.levels");
}

// The countdown sits on the level root itself, not on a child. pause, resume and Gameplay's finish
// all come through here and so act on the same one.
TimerSeconds& Gamemanager::levelTimer() const {
  return levelObject().require<TimerSeconds>();
}

// The common setup has to run before the switch, which overrides parts of it: index 1 moves Truck
// and Trailr on from the default markers, index 3 does so with loadertruck. Indices 0, 2, 4, 5 and
// 7 start an intro; 1, 3, 6, 8 and 9 show their instruction immediately.
void Gamemanager::start() {
  rt().clock().setTimeScale(1);
  levelno->setText(std::to_string(Mainmanu::levelno + 1));
  levelObject().setActive(true);
  legacy::placeAt(*Truck, *startpos1Truck);
  legacy::placeAt(*loadertruck, *loadertruck5);
  legacy::placeAt(*Trailr, *startpos1Trailer);
  // Fetched for all levels. The settings are made before an intro hides rcccam, so they are in
  // place when the intro shows it again.
  gw::ChaseCamera& chase = rcccam->require<gw::ChaseCamera>();
  if (Mainmanu::levelno >= 2) chase.setTpsOffset(kRaisedCameraOffset);
  if (rt().service<gw::Device>().memoryMb() <= kLowMemoryMb) trafficSpawner->setEnabled(false);
  // Read once from the menu's flag; a later change of soundoon does not reach this object until
  // start runs again.
  soundclip->setActive(Mainmanu::soundoon);

  switch (Mainmanu::levelno) {
    case 0:
      chase.setTpsHeight(1);
      rcccam->setActive(false);
      cnstrtionrodptch->setActive(true);
      startanimation->setActive(true);
      startSequence("startcamcall");
      break;
    case 1:
      chase.setTpsDistance(12);
      chase.setTpsHeight(1);
      legacy::placeAt(*Truck, *startpos2Truck);
      legacy::placeAt(*Trailr, *startpos2Trailer);
      cnstrtionrodptch->setActive(true);
      instrationpanel->setActive(true);
      setInstruction("Get Control And Load Crane");
      crane->setActive(true);
      Trailr->child(0).setActive(true);
      Trailr->child(1).setActive(true);
      break;
    case 2:
      rcccam->setActive(false);
      pipe->setActive(true);
      strtcam3->setActive(true);
      startSequence("startcamcall3");
      break;
    case 3:
      loadertruck->setActive(true);
      legacy::placeAt(*loadertruck, *loadertruck4);
      pipe->setActive(true);
      instrationpanel->setActive(true);
      setInstruction("Go To Working Area For Load Pipes ");
      break;
    case 4:
      rcccam->setActive(false);
      startcam5->setActive(true);
      startSequence("startcamcall4");
      break;
    case 5:
      rcccam->setActive(false);
      startcam6->setActive(true);
      startSequence("startcamcall5");
      break;
    case 6:
      watertanker->setActive(true);
      instrationpanel->setActive(true);
      setInstruction("Get Control And sppry water");
      break;
    case 7:
      rcccam->setActive(false);
      startcam7->setActive(true);
      gw::Log::debug("going");
      startSequence("startcamcall6");
      break;
    case 8:
      legacy::placeAt(*roadroller, *startposroller);
      roadroller->setActive(true);
      instrationpanel->setActive(true);
      setInstruction("Get Control And Start Constraction");
      break;
    case 9:
      Machine->setActive(true);
      instrationpanel->setActive(true);
      setInstruction("Get Control And Paint Texture");
      break;
    default:
      break;
  }
}

void Gamemanager::update() {
  // A missing preference counts as 0. A stored 2, which ChangeControlls can write, matches neither
  // case, so the button stays where the last 0 or 1 put it, or at its scene position if there was
  // none.
  switch (rt().prefs().getInt(legacy::kControlKey, 0)) {
    case 0:
      legacy::placeAt(*handbreak, *breakposition);
      break;
    case 1:
      legacy::placeAt(*handbreak, *breakposition1);
      break;
    default:
      break;
  }
}

// Index 0's intro lasts 15 seconds, the sum of its waits, and raises the Animator's bools at 2, 8
// and 10 seconds. Code between two waits runs in one go, so what is set together changes together.
// The bools are not cleared; the whole animation object is hidden at the end instead.
gw::Task Gamemanager::startcamcall() {
  co_await gw::wait(2.0);

  startanimation->child(0).require<gw::Animator>().setBool("startcam2", true);
  showCaption(*sevragelckage, true);
  startanimation->child(3).setActive(true);
  co_await gw::wait(2.0);

  // The first caption leaves a gap from 4 to 5 seconds before the second; the later captions swap
  // in a single step.
  showCaption(*sevragelckage, false);
  co_await gw::wait(1.0);

  showCaption(*callingmayor, true);
  co_await gw::wait(3.0);

  startanimation->child(0).require<gw::Animator>().setBool("startcam3", true);
  // Runs from 8 to 9 seconds into the intro and is stopped by disabling it below, so the one
  // second wait between sets how long it moves.
  startanimation->child(1).require<gw::WaypointFollower>().setEnabled(true);
  showCaption(*callingmayor, false);
  showCaption(*mayorcoming, true);
  startanimation->child(4).setActive(true);
  co_await gw::wait(1.0);

  startanimation->child(1).require<gw::WaypointFollower>().setEnabled(false);
  co_await gw::wait(1.0);

  startanimation->child(2).setActive(true);
  startanimation->child(0).require<gw::Animator>().setBool("startcam4", true);
  showCaption(*mayorcoming, false);
  showCaption(*callcompny, true);
  co_await gw::wait(5.0);

  // The intro goes and the chase camera returns with no wait between them. Truck and Trailr are
  // already at the poses start gave them.
  startanimation->setActive(false);
  showCaption(*callcompny, false);
  rcccam->setActive(true);
  Truck->setActive(true);
  Trailr->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Drive To The Working Area And Load Machines");
}

gw::Task Gamemanager::startcamcall3() {
  co_await gw::wait(25.0);

  // Hidden by position in the level root, so reordering the root's children in the scene changes
  // what disappears with the intro camera.
  levelObject().child(1).setActive(false);
  strtcam3->setActive(false);
  DumbTruck->setActive(true);
  // start does not place DumbTruck, so its pose for this level comes from here.
  legacy::placeAt(*DumbTruck, *startposDumbTruck3);
  rcccam->setActive(true);
  loddust->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Follow The Arrows And throw mud");
}

gw::Task Gamemanager::startcamcall4() {
  co_await gw::wait(8.0);

  // No placing is needed in this step: start has already put loadertruck at loadertruck5, and
  // index 4 does not move it.
  startcam5->setActive(false);
  animationpipes->setActive(false);
  dummycraneload->setActive(true);
  rcccam->setActive(true);
  loadertruck->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Go To Working Area For Load stones");
}

gw::Task Gamemanager::startcamcall5() {
  co_await gw::wait(9.5);

  startcam6->setActive(false);
  // Stones are addressed by position. These are children 0 to 2; child 3 is left as the scene has
  // it, and 4 to 7 are hidden later by Gameplay's zones texturechange6 to texturechange9.
  for (std::size_t i = 0; i < 3; ++i)
    stones->child(i).setActive(true);
  aniamtiostart6->setActive(false);
  rcccam->setActive(true);
  wheelloader->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Get Control And Start Constraction");
}

gw::Task Gamemanager::startcamcall6() {
  co_await gw::wait(9.0);

  startcam7->setActive(false);
  // With no entries in dust the loop does nothing and the rest of the change still runs.
  for (auto& cloud : dust)
    cloud->setActive(true);
  levelObject().child(1).setActive(false);
  rcccam->setActive(true);
  wheelloader->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Get Control And Start Constraction");
}

// Time goes on at scale 1 behind the panel. What stops is the countdown, by disabling its
// component, while a drag of 8 holds the vehicles. The list holds addresses of Ref members, and
// **v goes through pointer and Ref to the object, so all seven must be set even in levels that do
// not show them.
void Gamemanager::pause() {
  rt().clock().setTimeScale(1);
  pausepanel->setActive(true);
  levelTimer().setEnabled(false);
  for (auto* v :
       {&crane, &DumbTruck, &loadertruck, &wheelloader, &roadroller, &watertanker, &Machine})
    legacy::setDrag(**v, kPausedDrag);
}

void Gamemanager::resume() {
  rt().clock().setTimeScale(1);
  levelTimer().setEnabled(true);
  pausepanel->setActive(false);
  // The crane is not among them: it keeps the drag the pause gave it.
  for (auto* v : {&DumbTruck, &loadertruck, &wheelloader, &roadroller, &watertanker, &Machine})
    legacy::setDrag(**v, kDrivingDrag);
}

// The static level index survives the load, so the new scene's start picks the same level again.
void Gamemanager::restart() {
  rt().scenes().loadScene("Gameplay");
}

void Gamemanager::next() {
  if (Mainmanu::levelno == kLastLevel) {
    rt().scenes().loadScene("Mainmanu");
    return;
  }
  // Raised before the load because the new scene's start reads it: from index 3 it becomes 4 and
  // the label shows 5. Index 9 has returned above, so the index does not run past the last level.
  ++Mainmanu::levelno;
  rt().scenes().loadScene("Gameplay");
}

void Gamemanager::home() {
  rt().scenes().loadScene("Mainmanu");
}

void Gamemanager::lavels() {
  levelss = true;
  rt().scenes().loadScene("maimanu");
}

// Applies the mode for the stored number, then stores the next one, going round 0, 1, 2 and back
// to 0, since (2 + 1) % 3 is 0. A number without a mode returns before anything is applied or
// written.
void Gamemanager::ChangeControlls() {
  const int32_t stored = rt().prefs().getInt(legacy::kControlKey, 0);
  const auto mode = legacy::inputModeNamed(stored);
  if (!mode) return;
  legacy::applyInputMode(*mode);
  rt().prefs().setInt(legacy::kControlKey, (stored + 1) % 3);
}

void Gamemanager::fail() {
  failpanel->setActive(true);
}

// Changes the text without showing the panel; callers activate instrationpanel themselves in the
// same step.
void Gamemanager::setInstruction(const char* text) {
  instration->setText(text);
}

// Switches the object holding the text, not the Text alone, so whatever else sits on that object
// goes with it.
void Gamemanager::showCaption(gw::Text& caption, bool on) {
  caption.gameObject().setActive(on);
}
