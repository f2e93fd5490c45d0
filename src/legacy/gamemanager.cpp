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

constexpr int kLowMemoryMb = 4096;
constexpr float kRaisedCameraOffset = 2;
constexpr float kPausedDrag = 8;
constexpr float kDrivingDrag = 0.01f;
constexpr int32_t kLastLevel = legacy::kLevelCount - 1;

gw::Runtime& rt() {
  return gw::Runtime::current();
}

}  // namespace

void Gamemanager::describe(gw::ClassBuilder<Gamemanager>& c) {
  c.field("levels", &Gamemanager::levels, gw::kRequired);
  c.field("startcam5", &Gamemanager::startcam5);
  c.field("animationpipes", &Gamemanager::animationpipes);
  c.field("dummycraneload", &Gamemanager::dummycraneload);
  c.field("loadertruck4", &Gamemanager::loadertruck4);
  c.field("loadertruck5", &Gamemanager::loadertruck5, gw::kRequired);
  c.field("startcam6", &Gamemanager::startcam6);
  c.field("aniamtiostart6", &Gamemanager::aniamtiostart6);
  c.field("stones", &Gamemanager::stones);
  c.field("Truck", &Gamemanager::Truck, gw::kRequired);
  c.field("Trailr", &Gamemanager::Trailr, gw::kRequired);
  c.field("crane", &Gamemanager::crane, gw::kRequired);
  c.field("DumbTruck", &Gamemanager::DumbTruck, gw::kRequired);
  c.field("loadertruck", &Gamemanager::loadertruck, gw::kRequired);
  c.field("wheelloader", &Gamemanager::wheelloader, gw::kRequired);
  c.field("roadroller", &Gamemanager::roadroller, gw::kRequired);
  c.field("watertanker", &Gamemanager::watertanker, gw::kRequired);
  c.field("Machine", &Gamemanager::Machine, gw::kRequired);
  c.field("blkpanrl", &Gamemanager::blkpanrl);
  c.field("plybtn", &Gamemanager::plybtn);
  c.field("instrationpanel", &Gamemanager::instrationpanel, gw::kRequired);
  c.field("startanimation", &Gamemanager::startanimation);
  c.field("cnstrtionrodptch", &Gamemanager::cnstrtionrodptch);
  c.field("pipe", &Gamemanager::pipe);
  c.field("strtcam3", &Gamemanager::strtcam3);
  c.field("startposDumbTruck3", &Gamemanager::startposDumbTruck3);
  c.field("loddust", &Gamemanager::loddust);
  c.field("handbreak", &Gamemanager::handbreak, gw::kRequired);
  c.field("breakposition", &Gamemanager::breakposition, gw::kRequired);
  c.field("breakposition1", &Gamemanager::breakposition1, gw::kRequired);
  c.field("pausepanel", &Gamemanager::pausepanel, gw::kRequired);
  c.field("failpanel", &Gamemanager::failpanel, gw::kRequired);
  c.field("startcam7", &Gamemanager::startcam7);
  c.field("aniamtiostart7", &Gamemanager::aniamtiostart7);
  c.field("startposroller", &Gamemanager::startposroller);
  c.field("startpos1Truck", &Gamemanager::startpos1Truck, gw::kRequired);
  c.field("startpos1Trailer", &Gamemanager::startpos1Trailer, gw::kRequired);
  c.field("startpos2Truck", &Gamemanager::startpos2Truck);
  c.field("startpos2Trailer", &Gamemanager::startpos2Trailer);
  c.field("rcccam", &Gamemanager::rcccam, gw::kRequired);
  c.field("machinepos", &Gamemanager::machinepos);
  c.field("levelno", &Gamemanager::levelno, gw::kRequired);
  c.field("instration", &Gamemanager::instration, gw::kRequired);
  c.field("sevragelckage", &Gamemanager::sevragelckage);
  c.field("callingmayor", &Gamemanager::callingmayor);
  c.field("mayorcoming", &Gamemanager::mayorcoming);
  c.field("callcompny", &Gamemanager::callcompny);
  c.field("soundclip", &Gamemanager::soundclip, gw::kRequired);
  c.field("trafficSpawner", &Gamemanager::trafficSpawner, gw::kRequired);
  c.field("dust", &Gamemanager::dust);
  c.field("cpSound", &Gamemanager::cpSound);
  c.op("pause", &Gamemanager::pause);
  c.op("resume", &Gamemanager::resume);
  c.op("restart", &Gamemanager::restart);
  c.op("next", &Gamemanager::next);
  c.op("home", &Gamemanager::home);
  c.op("lavels", &Gamemanager::lavels);
  c.op("ChangeControlls", &Gamemanager::ChangeControlls);
  c.op("fail", &Gamemanager::fail);
  c.sequence("startcamcall", &Gamemanager::startcamcall);
  c.sequence("startcamcall3", &Gamemanager::startcamcall3);
  c.sequence("startcamcall4", &Gamemanager::startcamcall4);
  c.sequence("startcamcall5", &Gamemanager::startcamcall5);
  c.sequence("startcamcall6", &Gamemanager::startcamcall6);
}
GW_REGISTER(Gamemanager)

void Gamemanager::awake() {
  if (!instance.alive()) instance = this;
}

gw::GameObject& Gamemanager::levelObject() const {
  return *legacy::levelEntry(levels, Mainmanu::levelno, "Gamemanager.levels");
}

TimerSeconds& Gamemanager::levelTimer() const {
  return levelObject().require<TimerSeconds>();
}

void Gamemanager::start() {
  rt().clock().setTimeScale(1);
  levelno->setText(std::to_string(Mainmanu::levelno + 1));
  levelObject().setActive(true);
  legacy::placeAt(*Truck, *startpos1Truck);
  legacy::placeAt(*loadertruck, *loadertruck5);
  legacy::placeAt(*Trailr, *startpos1Trailer);
  gw::ChaseCamera& chase = rcccam->require<gw::ChaseCamera>();
  if (Mainmanu::levelno >= 2) chase.setTpsOffset(kRaisedCameraOffset);
  if (rt().service<gw::Device>().memoryMb() <= kLowMemoryMb) trafficSpawner->setEnabled(false);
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

gw::Task Gamemanager::startcamcall() {
  co_await gw::wait(2.0);

  startanimation->child(0).require<gw::Animator>().setBool("startcam2", true);
  showCaption(*sevragelckage, true);
  startanimation->child(3).setActive(true);
  co_await gw::wait(2.0);

  showCaption(*sevragelckage, false);
  co_await gw::wait(1.0);

  showCaption(*callingmayor, true);
  co_await gw::wait(3.0);

  startanimation->child(0).require<gw::Animator>().setBool("startcam3", true);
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

  levelObject().child(1).setActive(false);
  strtcam3->setActive(false);
  DumbTruck->setActive(true);
  legacy::placeAt(*DumbTruck, *startposDumbTruck3);
  rcccam->setActive(true);
  loddust->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Follow The Arrows And throw mud");
}

gw::Task Gamemanager::startcamcall4() {
  co_await gw::wait(8.0);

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
  for (auto& cloud : dust)
    cloud->setActive(true);
  levelObject().child(1).setActive(false);
  rcccam->setActive(true);
  wheelloader->setActive(true);
  instrationpanel->setActive(true);
  setInstruction("Get Control And Start Constraction");
}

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

void Gamemanager::restart() {
  rt().scenes().loadScene("Gameplay");
}

void Gamemanager::next() {
  if (Mainmanu::levelno == kLastLevel) {
    rt().scenes().loadScene("Mainmanu");
    return;
  }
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

void Gamemanager::setInstruction(const char* text) {
  instration->setText(text);
}

void Gamemanager::showCaption(gw::Text& caption, bool on) {
  caption.gameObject().setActive(on);
}
