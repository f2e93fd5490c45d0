/*
 * Turns the zones a vehicle drives into into progress through the level. onTriggerEnter picks a
 * branch by the zone's tag: simple zones switch scene pieces at once, while cut-scene zones raise
 * the vehicle's drag, hide the driving buttons and start a sequence that completes the change
 * after timed waits. The shared objects come from the Gamemanager instance and the level index
 * from Mainmanu::levelno, so both must be set before a zone is met. A finish zone goes through
 * finish, where the countdown decides whether the win counts, and on to finishcall, which shows
 * the panels and adds the coins.
 */
#include "legacy/gameplay.h"

#include <string>

#include "legacy/gamemanager.h"
#include "legacy/legacy_keys.h"
#include "legacy/legacy_scene.h"
#include "legacy/mainmanu.h"
#include "legacy/timer_seconds.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/text.h"

namespace {

// Level indices counted from 0, so the player's label shows these three levels as 3, 9 and 10.
constexpr int32_t kDumpTruckLevel = 2;
constexpr int32_t kRoadPatchLineLevel = 8;
constexpr int32_t kPaintingLevel = 9;
constexpr int32_t kCoinsPerWin = 1000;

gw::Runtime& rt() {
  return gw::Runtime::current();
}
// Dereferences the shared instance, so it needs a Gamemanager whose awake has already run. start
// does not use it; the trigger branches and sequences do.
Gamemanager& gm() {
  return *Gamemanager::instance;
}

}  // namespace

// Each tag tested in onTriggerEnter or onTriggerExit has its comparesTag entry, and the field
// conditions name the zones whose branches dereference them. A new branch therefore needs both
// kinds of entry.
void Gameplay::describe(gw::ClassBuilder<Gameplay>& c) {
  c.comparesTag("finish");
  c.comparesTag("slider");
  c.comparesTag("dummy1");
  c.comparesTag("dummy2");
  c.comparesTag("animtinpointlvl4");
  c.comparesTag("animationlvl5");
  c.comparesTag("texturechange1");
  c.comparesTag("texturechange2");
  c.comparesTag("texturechange3");
  c.comparesTag("texturechange4");
  c.comparesTag("texturechange5");
  c.comparesTag("texturechange6");
  c.comparesTag("texturechange7");
  c.comparesTag("texturechange8");
  c.comparesTag("texturechange9");
  c.comparesTag("texturechange10");
  c.comparesTag("wateron");
  c.comparesTag("roadtex");
  c.doc(
       "On a drivable vehicle: reacts to the tag of each trigger zone the vehicle enters, showing "
       "construction progress, swapping vehicles, running short cut-scenes and, at the finish, "
       "the victory panels, 1000 coins and the complete panel.")
      .modes("the legacy level scene (Gameplay) only")
      .player(
          "no player in the legacy scenes; sets the drag of the vehicle it sits on (10 at finish "
          "and animtinpointlvl4, 12 at dummy1 and level index 2's finish, 8 at animationlvl5, "
          "0.01 when the animtinpointlvl4 and animationlvl5 cut-scenes end) and hides the "
          "driving buttons")
      .ends(
          "a finish zone wins the level unless its countdown ran out: the countdown stops, "
          "victoryPanel opens 5 s later (level index 2: 5.1 s, level index 9: 7 s) for 2.5 s, "
          "then completepanel and +1000 \"coins\"");
  c.field("destroy", &Gameplay::destroy, gw::kCodeOwned,
          "the dummy1 zone entered, destroyed when camcall ends");
  c.field("completepanel", &Gameplay::completepanel, gw::kRequired,
          "the level-complete panel (with completepanel), shown at the end of the finish");
  c.field("finishanimation", &Gameplay::finishanimation,
          gw::when("the vehicle enters a finish zone in level index 2"),
          "finish animation of level index 2");
  c.field("loadercam", &Gameplay::loadercam, gw::when("a zone tagged animtinpointlvl4 is entered"),
          "camera of the loader cut-scene");
  c.field("maparrow2", &Gameplay::maparrow2, gw::when("a zone tagged animtinpointlvl4 is entered"),
          "guide arrows shown when the loader cut-scene starts");
  c.field("loaderanimation", &Gameplay::loaderanimation,
          gw::when("a zone tagged animtinpointlvl4 is entered"),
          "the loader cut-scene, its Animator enabled 2.2 s in");
  c.needs({"Animator"});
  // Required in every level because finishcall hides it at the end whatever the level, though
  // index 9 alone shows it.
  c.field(
      "constrioncompletepnl", &Gameplay::constrioncompletepnl, gw::kRequired,
      "construction-complete panel: shown in level index 9's finish, hidden at every finish's end");
  // Zones 1 to 5 use their fields in sets of five: texturechange1 dereferences cube1, cube11,
  // watertex1, roadtex1 and roadline1 together. A vehicle that can reach the zone needs the whole
  // set, and each object in it needs a child 0.
  c.field("cube1", &Gameplay::cube1, gw::when("a zone tagged texturechange1 is entered"),
          "progress piece: child 0 shown by zone texturechange1");
  c.field("cube2", &Gameplay::cube2, gw::when("a zone tagged texturechange2 is entered"),
          "progress piece: child 0 shown by zone texturechange2");
  c.field("cube3", &Gameplay::cube3, gw::when("a zone tagged texturechange3 is entered"),
          "progress piece: child 0 shown by zone texturechange3");
  c.field("cube4", &Gameplay::cube4, gw::when("a zone tagged texturechange4 is entered"),
          "progress piece: child 0 shown by zone texturechange4");
  c.field("cube5", &Gameplay::cube5, gw::when("a zone tagged texturechange5 is entered"),
          "progress piece: child 0 shown by zone texturechange5");
  c.field("cube6", &Gameplay::cube6, gw::when("a zone tagged texturechange6 is entered"),
          "progress piece: child 0 shown by zone texturechange6");
  c.field("cube7", &Gameplay::cube7, gw::when("a zone tagged texturechange7 is entered"),
          "progress piece: child 0 shown by zone texturechange7");
  c.field("cube8", &Gameplay::cube8, gw::when("a zone tagged texturechange8 is entered"),
          "progress piece: child 0 shown by zone texturechange8");
  c.field("cube9", &Gameplay::cube9, gw::when("a zone tagged texturechange9 is entered"),
          "progress piece: child 0 shown by zone texturechange9");
  c.field("cube10", &Gameplay::cube10, gw::when("a zone tagged texturechange10 is entered"),
          "progress piece: child 0 shown and child 1 hidden by zone texturechange10");
  c.field("finishpoint", &Gameplay::finishpoint,
          gw::when("a zone tagged texturechange7 is entered"),
          "finish point shown by zone texturechange7");
  c.field("finishpoint7", &Gameplay::finishpoint7,
          gw::when("a zone tagged texturechange7 is entered"),
          "second finish point shown by zone texturechange7");
  c.field("cube11", &Gameplay::cube11, gw::when("a zone tagged texturechange1 is entered"),
          "second progress piece: child 0 shown by zone texturechange1");
  c.field("cube22", &Gameplay::cube22, gw::when("a zone tagged texturechange2 is entered"),
          "second progress piece: child 0 shown by zone texturechange2");
  c.field("cube33", &Gameplay::cube33, gw::when("a zone tagged texturechange3 is entered"),
          "second progress piece: child 0 shown by zone texturechange3");
  c.field("cube44", &Gameplay::cube44, gw::when("a zone tagged texturechange4 is entered"),
          "second progress piece: child 0 shown by zone texturechange4");
  c.field("cube55", &Gameplay::cube55, gw::when("a zone tagged texturechange5 is entered"),
          "second progress piece: child 0 shown by zone texturechange5");
  c.field("cube66", &Gameplay::cube66, gw::when("a zone tagged texturechange6 is entered"),
          "second progress piece: child 0 shown by zone texturechange6");
  c.field("cube77", &Gameplay::cube77, gw::when("a zone tagged texturechange7 is entered"),
          "second progress piece: child 0 shown by zone texturechange7");
  c.field("cube88", &Gameplay::cube88, gw::when("a zone tagged texturechange8 is entered"),
          "second progress piece: child 0 shown by zone texturechange8");
  c.field("cube99", &Gameplay::cube99, gw::when("a zone tagged texturechange9 is entered"),
          "second progress piece: child 0 shown by zone texturechange9");
  c.field("cube1010", &Gameplay::cube1010, gw::when("a zone tagged texturechange10 is entered"),
          "second progress piece: child 0 shown by zone texturechange10");
  c.field("watertex1", &Gameplay::watertex1, gw::when("a zone tagged texturechange1 is entered"),
          "water piece: child 0 shown by zone texturechange1");
  c.field("watertex2", &Gameplay::watertex2, gw::when("a zone tagged texturechange2 is entered"),
          "water piece: child 0 shown by zone texturechange2");
  c.field("watertex3", &Gameplay::watertex3, gw::when("a zone tagged texturechange3 is entered"),
          "water piece: child 0 shown by zone texturechange3");
  c.field("watertex4", &Gameplay::watertex4, gw::when("a zone tagged texturechange4 is entered"),
          "water piece: child 0 shown by zone texturechange4");
  c.field("watertex5", &Gameplay::watertex5, gw::when("a zone tagged texturechange5 is entered"),
          "water piece: child 0 shown by zone texturechange5");
  c.field("waterfall", &Gameplay::waterfall, gw::when("a zone tagged wateron is entered or left"),
          "water spray, shown while the vehicle is inside a wateron zone");
  c.field("roadtex1", &Gameplay::roadtex1,
          gw::when("a zone tagged texturechange1 or roadtex is entered"),
          "road piece: child 0 shown by zone texturechange1, hidden by a roadtex zone");
  c.field("roadtex2", &Gameplay::roadtex2,
          gw::when("a zone tagged texturechange2 or roadtex is entered"),
          "road piece: child 0 shown by zone texturechange2, hidden by a roadtex zone");
  c.field("roadtex3", &Gameplay::roadtex3,
          gw::when("a zone tagged texturechange3 or roadtex is entered"),
          "road piece: child 0 shown by zone texturechange3, hidden by a roadtex zone");
  c.field("roadtex4", &Gameplay::roadtex4,
          gw::when("a zone tagged texturechange4 or roadtex is entered"),
          "road piece: child 0 shown by zone texturechange4, hidden by a roadtex zone");
  c.field("roadtex5", &Gameplay::roadtex5,
          gw::when("a zone tagged texturechange5 or roadtex is entered"),
          "road piece: child 0 shown by zone texturechange5, hidden by a roadtex zone");
  c.field("maparrows5", &Gameplay::maparrows5, gw::when("a zone tagged animationlvl5 is entered"),
          "guide arrows shown at the end of the animationlvl5 cut-scene");
  c.field("maparrow5level", &Gameplay::maparrow5level,
          gw::when("a zone tagged animationlvl5 is entered"),
          "guide arrows hidden when the animationlvl5 cut-scene starts");
  c.field("roadcontractionpatch", &Gameplay::roadcontractionpatch,
          gw::when("a zone tagged texturechange5 is entered in level index 9"),
          "road patch shown by zone texturechange5 in level index 9");
  c.field("roadline1", &Gameplay::roadline1, gw::when("a zone tagged texturechange1 is entered"),
          "road line piece: child 0 shown by zone texturechange1");
  c.field("roadline2", &Gameplay::roadline2, gw::when("a zone tagged texturechange2 is entered"),
          "road line piece: child 0 shown by zone texturechange2");
  c.field("roadline3", &Gameplay::roadline3, gw::when("a zone tagged texturechange3 is entered"),
          "road line piece: child 0 shown by zone texturechange3");
  c.field("roadline4", &Gameplay::roadline4, gw::when("a zone tagged texturechange4 is entered"),
          "road line piece: child 0 shown by zone texturechange4");
  c.field("roadline5", &Gameplay::roadline5, gw::when("a zone tagged texturechange5 is entered"),
          "road line piece: child 0 shown by zone texturechange5");
  c.field("contractionpatchline", &Gameplay::contractionpatchline,
          gw::when("a zone tagged texturechange5 is entered in level index 8"),
          "patch line shown by zone texturechange5 in level index 8");
  c.field("endingpount", &Gameplay::endingpount,
          gw::when("the vehicle enters a finish zone in level index 9"),
          "ending point shown at level index 9's finish");
  c.field("finishpoint5", &Gameplay::finishpoint5,
          gw::when("a zone tagged animationlvl5 is entered"),
          "finish point shown by the animationlvl5 zone");
  // Looked up by level index, so its order has to match that of Gamemanager's levels.
  c.field("finishcam", &Gameplay::finishcam, gw::kRequired,
          "finish camera by level index 0 to 9, shown at the finish");
  c.field("sliders", &Gameplay::sliders, gw::when("a zone tagged slider is entered"),
          "its Animator is enabled by a slider zone");
  c.needs({"Animator"});
  c.field("dummycrane", &Gameplay::dummycrane, gw::when("never: no step reads it"),
          "kept for the scene");
  c.field("dummyDumbTruck", &Gameplay::dummyDumbTruck, gw::when("never: no step reads it"),
          "kept for the scene");
  c.field("startposDumbTruck", &Gameplay::startposDumbTruck,
          gw::when("a zone tagged dummy1 is entered"),
          "pose marker: where the dummy1 zone puts the dump truck");
  c.field("startposDumbTruck3", &Gameplay::startposDumbTruck3,
          gw::when("the vehicle enters a finish zone in level index 2"),
          "pose marker: the dump truck's pose at level index 2's finish");
  c.field("strtposloadrTrck4", &Gameplay::strtposloadrTrck4,
          gw::when("a zone tagged animtinpointlvl4 is entered"),
          "pose marker: the loader truck's pose in the loader cut-scene");
  c.field("strtposloadrTrck5", &Gameplay::strtposloadrTrck5,
          gw::when("a zone tagged animationlvl5 is entered"),
          "pose marker: the loader truck's pose in the animationlvl5 cut-scene");
  c.field("victoryPanel", &Gameplay::victoryPanel, gw::kRequired,
          "victory panel, shown for 2.5 s before the complete panel");
  // These strings must equal the ones passed to startSequence, which the compiler does not check.
  // Note that animtinpointlvl4cal ends in a single l, unlike the others.
  c.sequence("finishcall", &Gameplay::finishcall);
  c.sequence("blkpanelcall", &Gameplay::blkpanelcall);
  c.sequence("camcall", &Gameplay::camcall);
  c.sequence("animtinpointlvl4cal", &Gameplay::animtinpointlvl4cal);
  c.sequence("animationlvl5call", &Gameplay::animationlvl5call);
}
GW_REGISTER(Gameplay)

void Gameplay::start() {
  rt().clock().setTimeScale(1);
}

// Tags are tested in turn and the first match ends the chain, so entering a zone runs one branch;
// a tag that is not listed changes nothing.
void Gameplay::onTriggerEnter(gw::Collider& other) {
  gw::GameObject& zone = other.gameObject();
  // May refer to the zone's own string, so a branch must not read it after destroying the zone.
  // Here the comparisons are over by then.
  const std::string& tag = zone.tag();
  const int32_t level = Mainmanu::levelno;
  if (tag == "finish") {
    finish(zone);
  } else if (tag == "slider") {
    sliders->require<gw::Animator>().setEnabled(true);
  } else if (tag == "dummy1") {
    gm().DumbTruck->setActive(true);
    legacy::placeAt(*gm().DumbTruck, *startposDumbTruck);
    setOwnDrag(12);
    hideDrivingButtons();
    startSequence("camcall");
    // Can be stored after the sequence is started because camcall reads it after a five second
    // wait. The zone is kept until then, where the next three branches destroy theirs at once.
    destroy = &zone;
  } else if (tag == "dummy2") {
    // Destroying the zone on entry keeps it from starting the swap again. The black panel goes up
    // before the sequence, to cover the change of vehicles in blkpanelcall.
    rt().activeScene()->destroy(zone);
    gm().blkpanrl->setActive(true);
    hideDrivingButtons();
    startSequence("blkpanelcall");
  } else if (tag == "animtinpointlvl4") {
    // Holds the vehicle through the cut-scene; animtinpointlvl4cal sets the drag to 0.01 after
    // 14.2 seconds.
    setOwnDrag(10);
    hideDrivingButtons();
    loadercam->setActive(true);
    loaderanimation->setActive(true);
    rt().activeScene()->destroy(zone);
    maparrow2->setActive(true);
    startSequence("animtinpointlvl4cal");
  } else if (tag == "animationlvl5") {
    rt().activeScene()->destroy(zone);
    finishpoint5->setActive(true);
    setOwnDrag(8);
    hideDrivingButtons();
    gm().blkpanrl->setActive(true);
    startSequence("animationlvl5call");
  } else if (tag == "texturechange1") {
    // Zones 1 to 5 stay in the scene. Entering one again sets the same pieces to the same state,
    // and after a roadtex zone it brings its road piece back.
    showPieces({&cube1, &cube11, &watertex1, &roadtex1, &roadline1});
  } else if (tag == "texturechange2") {
    showPieces({&cube2, &cube22, &watertex2, &roadtex2, &roadline2});
  } else if (tag == "texturechange3") {
    showPieces({&cube3, &cube33, &watertex3, &roadtex3, &roadline3});
  } else if (tag == "texturechange4") {
    showPieces({&cube4, &cube44, &watertex4, &roadtex4, &roadline4});
  } else if (tag == "texturechange5") {
    showPieces({&cube5, &cube55, &watertex5, &roadtex5, &roadline5});
    // The fifth zone also shows a patch that depends on the level: one object for index 8, another
    // for index 9, none elsewhere.
    if (level == kRoadPatchLineLevel) contractionpatchline->setActive(true);
    if (level == kPaintingLevel) roadcontractionpatch->setActive(true);
  } else if (tag == "texturechange6") {
    // Zones 6 to 9 also hide a stone, whose child number is the zone number minus two: 6 hides
    // child 4 and 9 hides child 7. These do not overlap children 0 to 2, which Gamemanager's
    // startcamcall5 shows.
    cube6->child(0).setActive(true);
    gm().stones->child(4).setActive(false);
    cube66->child(0).setActive(true);
  } else if (tag == "texturechange7") {
    cube7->child(0).setActive(true);
    gm().stones->child(5).setActive(false);
    finishpoint->setActive(true);
    cube77->child(0).setActive(true);
    finishpoint7->setActive(true);
  } else if (tag == "texturechange8") {
    cube8->child(0).setActive(true);
    gm().stones->child(6).setActive(false);
    cube88->child(0).setActive(true);
  } else if (tag == "texturechange9") {
    cube9->child(0).setActive(true);
    gm().stones->child(7).setActive(false);
    cube99->child(0).setActive(true);
  } else if (tag == "texturechange10") {
    cube10->child(0).setActive(true);
    // Child 0 takes the place of child 1, so cube10 needs two children where cube1010 needs one.
    cube10->child(1).setActive(false);
    cube1010->child(0).setActive(true);
  } else if (tag == "wateron") {
    waterfall->setActive(true);
  } else if (tag == "roadtex") {
    // Hides the road pieces of all five zones whichever were shown; one that is already hidden
    // just stays so.
    for (auto* piece : {&roadtex1, &roadtex2, &roadtex3, &roadtex4, &roadtex5})
      (*piece)->child(0).setActive(false);
  }
}

// wateron is the one tag with an effect on leaving; what the other zones change stays after the
// vehicle has gone.
void Gameplay::onTriggerExit(gw::Collider& other) {
  if (other.gameObject().compareTag("wateron")) waterfall->setActive(false);
}

// Asks the countdown first, then changes the scene, then starts the timed part. A refusal returns
// before anything is touched, so the zone, the camera, the drag and the driving buttons stay as
// they are.
void Gameplay::finish(gw::GameObject& zone) {
  // Reaching the finish decides the level: the countdown stops, so a win is never also shown as
  // a failure. Once decided (the time ran out, or another collider of the vehicle met the zone in
  // the same step) the finish no longer counts.
  if (!gm().levelTimer().decideResult()) return;
  const int32_t level = Mainmanu::levelno;
  setOwnDrag(10);
  legacy::levelEntry(finishcam, level, "Gameplay.finishcam")->setActive(true);
  rt().activeScene()->destroy(zone);
  hideDrivingButtons();
  if (level == kPaintingLevel) {
    // Raised before Machine jumps to machinepos, so the black panel covers the move; finishcall
    // takes it away two seconds later.
    gm().blkpanrl->setActive(true);
    legacy::placeAt(*gm().Machine, *gm().machinepos);
    gm().levelObject().child(0).setActive(false);
    endingpount->setActive(true);
  }
  startSequence("finishcall");
}

gw::Task Gameplay::finishcall() {
  const int32_t level = Mainmanu::levelno;
  if (level == kDumpTruckLevel) {
    // This marker is the vehicle's own field, separate from Gamemanager's field of the same name,
    // which marks where the truck begins the level.
    legacy::placeAt(*gm().DumbTruck, *startposDumbTruck3);
    finishanimation->setActive(true);
    co_await gw::wait(0.1);

    // Replaces the drag of 10 that finish set just before the sequence.
    setOwnDrag(12);
    co_await gw::wait(5.0);
  } else if (level == kPaintingLevel) {
    co_await gw::wait(2.0);

    gm().blkpanrl->setActive(false);
    constrioncompletepnl->setActive(true);
    co_await gw::wait(5.0);
  } else {
    co_await gw::wait(5.0);
  }

  victoryPanel->setActive(true);
  co_await gw::wait(2.5);

  victoryPanel->setActive(false);
  completepanel->setActive(true);
  constrioncompletepnl->setActive(false);
  gw::Prefs& prefs = rt().prefs();
  // Adds to the stored total, taking 0 when there is none: a first win gives 1000, and 3000
  // becomes 4000. The coins are paid here, after the waits, and not when the zone is entered.
  prefs.setInt(legacy::kCoinsKey, prefs.getInt(legacy::kCoinsKey, 0) + kCoinsPerWin);
  gm().levelTimer().setEnabled(false);
}

// Exchanges DumbTruck for Truck and Trailr within 1.5 seconds. The new vehicles appear half a
// second before the panel goes, and the old one is hidden in the same step that clears it, so the
// exchange stays covered.
gw::Task Gameplay::blkpanelcall() {
  co_await gw::wait(1.0);

  gm().levelObject().child(0).setActive(false);
  gm().Truck->setActive(true);
  gm().Trailr->setActive(true);
  co_await gw::wait(0.5);

  gm().blkpanrl->setActive(false);
  gm().DumbTruck->setActive(false);
  gm().instrationpanel->setActive(true);
  gm().setInstruction("Go To The Working Area");
}

gw::Task Gameplay::camcall() {
  // The path of child numbers follows the scene's hierarchy, so reordering children there selects
  // another object. The reference is used again after the wait, so the object has to stay alive
  // for those five seconds.
  gw::GameObject& shot = gm().levelObject().child(0).child(4).child(0);
  shot.setActive(true);
  co_await gw::wait(5.0);

  shot.setActive(false);
  gm().levelObject().child(0).child(0).setActive(true);
  // Found by name, not through a field, so the spelling with three m's has to match the scene's
  // object. Its collider and child 0 are switched on after the shot, not at the zone.
  gw::GameObject& cube = legacy::findNamed(*rt().activeScene(), "dummmy2 cube");
  cube.require<gw::BoxCollider>().setEnabled(true);
  cube.child(0).setActive(true);
  rt().activeScene()->destroy(*destroy);
  gm().crane->setActive(false);
  gm().instrationpanel->setActive(true);
  gm().setInstruction("Get Control And Load Dumb Truck");
}

// Runs for 0.2 + 2 + 12 = 14.2 seconds. The trigger branch has already shown the camera and
// loaderanimation; the loader truck is moved at 0.2 seconds and the Animator enabled at 2.2, so
// changing an early wait shifts every later step.
gw::Task Gameplay::animtinpointlvl4cal() {
  co_await gw::wait(0.2);

  gm().loadertruck->child(0).setActive(true);
  legacy::placeAt(*gm().loadertruck, *strtposloadrTrck4);
  co_await gw::wait(2.0);

  loaderanimation->require<gw::Animator>().setEnabled(true);
  co_await gw::wait(12.0);

  setOwnDrag(0.01f);
  loaderanimation->setActive(false);
  loadercam->setActive(false);
  gm().instrationpanel->setActive(true);
  gm().setInstruction("Follow The Arrows And Go To Working Area");
}

// Moves the loader truck before the wait, while the black panel raised by the trigger branch
// covers the view. After 0.2 seconds the vehicle is released and the panel removed in one step.
gw::Task Gameplay::animationlvl5call() {
  maparrow5level->setActive(false);
  gm().loadertruck->child(1).setActive(true);
  legacy::placeAt(*gm().loadertruck, *strtposloadrTrck5);
  co_await gw::wait(0.2);

  setOwnDrag(0.01f);
  gm().blkpanrl->setActive(false);
  maparrows5->setActive(true);
  gm().instrationpanel->setActive(true);
  gm().setInstruction("Follow The Arrows And Go To Working Area");
}

// Takes addresses of the Ref members, so no Ref is copied into the list. It switches child 0 and
// not the piece itself, so each entry must be set and have at least one child.
void Gameplay::showPieces(std::initializer_list<gw::Ref<gw::GameObject>*> pieces) {
  for (auto* piece : pieces)
    (*piece)->child(0).setActive(true);
}

// Acts on the object this component sits on. The replaced drag is not saved, so a cut-scene that
// frees the vehicle writes 0.01 itself.
void Gameplay::setOwnDrag(float drag) {
  legacy::setDrag(gameObject(), drag);
}

// The buttons are the manager's and not the vehicle's, so hiding them here affects whichever
// vehicle is driven next.
void Gameplay::hideDrivingButtons() {
  Gamemanager::instance->plybtn->setActive(false);
}
