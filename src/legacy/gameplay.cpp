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

constexpr int32_t kDumpTruckLevel = 2;
constexpr int32_t kRoadPatchLineLevel = 8;
constexpr int32_t kPaintingLevel = 9;
constexpr int32_t kCoinsPerWin = 1000;

gw::Runtime& rt() {
  return gw::Runtime::current();
}
Gamemanager& gm() {
  return *Gamemanager::instance;
}

}  // namespace

void Gameplay::describe(gw::ClassBuilder<Gameplay>& c) {
  c.field("destroy", &Gameplay::destroy, gw::kCodeOwned);
  c.field("completepanel", &Gameplay::completepanel, gw::kRequired);
  c.field("finishanimation", &Gameplay::finishanimation);
  c.field("loadercam", &Gameplay::loadercam);
  c.field("maparrow2", &Gameplay::maparrow2);
  c.field("loaderanimation", &Gameplay::loaderanimation);
  c.field("constrioncompletepnl", &Gameplay::constrioncompletepnl, gw::kRequired);
  c.field("cube1", &Gameplay::cube1);
  c.field("cube2", &Gameplay::cube2);
  c.field("cube3", &Gameplay::cube3);
  c.field("cube4", &Gameplay::cube4);
  c.field("cube5", &Gameplay::cube5);
  c.field("cube6", &Gameplay::cube6);
  c.field("cube7", &Gameplay::cube7);
  c.field("cube8", &Gameplay::cube8);
  c.field("cube9", &Gameplay::cube9);
  c.field("cube10", &Gameplay::cube10);
  c.field("finishpoint", &Gameplay::finishpoint);
  c.field("finishpoint7", &Gameplay::finishpoint7);
  c.field("cube11", &Gameplay::cube11);
  c.field("cube22", &Gameplay::cube22);
  c.field("cube33", &Gameplay::cube33);
  c.field("cube44", &Gameplay::cube44);
  c.field("cube55", &Gameplay::cube55);
  c.field("cube66", &Gameplay::cube66);
  c.field("cube77", &Gameplay::cube77);
  c.field("cube88", &Gameplay::cube88);
  c.field("cube99", &Gameplay::cube99);
  c.field("cube1010", &Gameplay::cube1010);
  c.field("watertex1", &Gameplay::watertex1);
  c.field("watertex2", &Gameplay::watertex2);
  c.field("watertex3", &Gameplay::watertex3);
  c.field("watertex4", &Gameplay::watertex4);
  c.field("watertex5", &Gameplay::watertex5);
  c.field("waterfall", &Gameplay::waterfall);
  c.field("roadtex1", &Gameplay::roadtex1);
  c.field("roadtex2", &Gameplay::roadtex2);
  c.field("roadtex3", &Gameplay::roadtex3);
  c.field("roadtex4", &Gameplay::roadtex4);
  c.field("roadtex5", &Gameplay::roadtex5);
  c.field("maparrows5", &Gameplay::maparrows5);
  c.field("maparrow5level", &Gameplay::maparrow5level);
  c.field("roadcontractionpatch", &Gameplay::roadcontractionpatch);
  c.field("roadline1", &Gameplay::roadline1);
  c.field("roadline2", &Gameplay::roadline2);
  c.field("roadline3", &Gameplay::roadline3);
  c.field("roadline4", &Gameplay::roadline4);
  c.field("roadline5", &Gameplay::roadline5);
  c.field("contractionpatchline", &Gameplay::contractionpatchline);
  c.field("endingpount", &Gameplay::endingpount);
  c.field("finishpoint5", &Gameplay::finishpoint5);
  c.field("finishcam", &Gameplay::finishcam, gw::kRequired);
  c.field("sliders", &Gameplay::sliders);
  c.field("dummycrane", &Gameplay::dummycrane);
  c.field("dummyDumbTruck", &Gameplay::dummyDumbTruck);
  c.field("startposDumbTruck", &Gameplay::startposDumbTruck);
  c.field("startposDumbTruck3", &Gameplay::startposDumbTruck3);
  c.field("strtposloadrTrck4", &Gameplay::strtposloadrTrck4);
  c.field("strtposloadrTrck5", &Gameplay::strtposloadrTrck5);
  c.field("victoryPanel", &Gameplay::victoryPanel, gw::kRequired);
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

void Gameplay::onTriggerEnter(gw::Collider& other) {
  gw::GameObject& zone = other.gameObject();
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
    destroy = &zone;
  } else if (tag == "dummy2") {
    rt().activeScene()->destroy(zone);
    gm().blkpanrl->setActive(true);
    hideDrivingButtons();
    startSequence("blkpanelcall");
  } else if (tag == "animtinpointlvl4") {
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
    showPieces({&cube1, &cube11, &watertex1, &roadtex1, &roadline1});
  } else if (tag == "texturechange2") {
    showPieces({&cube2, &cube22, &watertex2, &roadtex2, &roadline2});
  } else if (tag == "texturechange3") {
    showPieces({&cube3, &cube33, &watertex3, &roadtex3, &roadline3});
  } else if (tag == "texturechange4") {
    showPieces({&cube4, &cube44, &watertex4, &roadtex4, &roadline4});
  } else if (tag == "texturechange5") {
    showPieces({&cube5, &cube55, &watertex5, &roadtex5, &roadline5});
    if (level == kRoadPatchLineLevel) contractionpatchline->setActive(true);
    if (level == kPaintingLevel) roadcontractionpatch->setActive(true);
  } else if (tag == "texturechange6") {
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
    cube10->child(1).setActive(false);
    cube1010->child(0).setActive(true);
  } else if (tag == "wateron") {
    waterfall->setActive(true);
  } else if (tag == "roadtex") {
    for (auto* piece : {&roadtex1, &roadtex2, &roadtex3, &roadtex4, &roadtex5})
      (*piece)->child(0).setActive(false);
  }
}

void Gameplay::onTriggerExit(gw::Collider& other) {
  if (other.gameObject().compareTag("wateron")) waterfall->setActive(false);
}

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
    legacy::placeAt(*gm().DumbTruck, *startposDumbTruck3);
    finishanimation->setActive(true);
    co_await gw::wait(0.1);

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
  prefs.setInt(legacy::kCoinsKey, prefs.getInt(legacy::kCoinsKey, 0) + kCoinsPerWin);
  gm().levelTimer().setEnabled(false);
}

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
  gw::GameObject& shot = gm().levelObject().child(0).child(4).child(0);
  shot.setActive(true);
  co_await gw::wait(5.0);

  shot.setActive(false);
  gm().levelObject().child(0).child(0).setActive(true);
  gw::GameObject& cube = legacy::findNamed(*rt().activeScene(), "dummmy2 cube");
  cube.require<gw::BoxCollider>().setEnabled(true);
  cube.child(0).setActive(true);
  rt().activeScene()->destroy(*destroy);
  gm().crane->setActive(false);
  gm().instrationpanel->setActive(true);
  gm().setInstruction("Get Control And Load Dumb Truck");
}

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

void Gameplay::showPieces(std::initializer_list<gw::Ref<gw::GameObject>*> pieces) {
  for (auto* piece : pieces)
    (*piece)->child(0).setActive(true);
}

void Gameplay::setOwnDrag(float drag) {
  legacy::setDrag(gameObject(), drag);
}

void Gameplay::hideDrivingButtons() {
  Gamemanager::instance->plybtn->setActive(false);
}
