// The two legacy scenes built in code: "Mainmanu" (the menu with its sliders, music and loading
// panel) and "Gameplay" (the manager with every object it names, ten level roots with their
// countdowns, the vehicles with their mission triggers, the panels and the pose markers). Tests
// change a scene before it loads through the adjust hooks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "legacy/completepanel.h"
#include "legacy/gamemanager.h"
#include "legacy/gameplay.h"
#include "legacy/mainmanu.h"
#include "legacy/timer_seconds.h"
#include "platform/camera/chase_camera.h"
#include "platform/media/animator.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/traffic_spawner.h"
#include "platform/media/waypoint_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/runtime_fixture.h"

namespace legacy::test {

// Seconds given both to each countdown and to the complete panel's list of level times. The
// panel's time used comes from the difference, so the two must stay equal: 60 with 15.4 left makes
// 44.6.
constexpr float kLevelTime = 60;

// Shortcuts into the menu scene, filled by buildMenu. The scene owns the objects, so the pointers
// hold until that scene ends.
struct Menu {
  Mainmanu* manager = nullptr;
  gw::Slider* music = nullptr;
  gw::Slider* sound = nullptr;
  gw::AudioSource* musicSound = nullptr;
  gw::GameObject* loading = nullptr;
  std::vector<gw::GameObject*> locks;
};

// Shortcuts into the level scene, filled afresh each time buildLevel runs. Once a test has gone on
// to the menu, they point at objects of a scene that has ended.
struct Level {
  Gamemanager* gm = nullptr;
  std::array<gw::GameObject*, 10> levels{};
  gw::GameObject* truck = nullptr;
  Gameplay* truckTriggers = nullptr;
  gw::GameObject* completePanel = nullptr;
  gw::GameObject* victoryPanel = nullptr;
  gw::GameObject* constructionComplete = nullptr;
  gw::GameObject* dummy2Cube = nullptr;
};

// Common ground for the legacy tests. startMenu or startLevel registers both scenes and loads one,
// whose builder fills menu_ or level_ and runs the matching hook. Neither runs a frame itself, so
// a test calls rt().frame() before it reads what the components do at their start.
class LegacyTest : public gw::test::RuntimeTest {
 protected:
  void TearDown() override {
    // These two are static and outlive the runtime, so a level chosen by one test would otherwise
    // carry over into the next.
    Mainmanu::levelno = 0;
    Mainmanu::soundoon = true;
    RuntimeTest::TearDown();
  }

  // Starts in the menu (build index 0) with "Gameplay" at index 1.
  void startMenu(gw::RuntimeOptions options = {}) { startScenes(0, std::move(options)); }
  // Starts in the level scene with this level chosen.
  Level& startLevel(int32_t level, gw::RuntimeOptions options = {}) {
    // Chosen before the load, because the scene's manager goes by it when it starts.
    Mainmanu::levelno = level;
    startScenes(1, std::move(options));
    return level_;
  }

  gw::Prefs& prefs() { return rt().prefs(); }
  // The path must exist. For an object that may have been destroyed ask scene().find, which gives
  // null. Hidden objects are found as well.
  gw::GameObject& find(const std::string& path) {
    gw::GameObject* o = scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // A hidden parent counts too; use activeSelf for an object's own flag, as the test of level 9's
  // finish does for its content.
  bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
  const std::string& text(const std::string& path) { return find(path).require<gw::Text>().text(); }
  float drag(const std::string& path) { return find(path).require<gw::Rigidbody>().drag(); }
  // Runs frames until the condition holds or `seconds` of game time pass; the time it took.
  double runUntil(const std::function<bool()>& done, double seconds) {
    const double from = rt().clock().time();
    while (!done() && rt().clock().time() < from + seconds)
      rt().frame();
    return rt().clock().time() - from;
  }
  // Moves the vehicle onto the object and lets the physics see it.
  void driveInto(const std::string& vehicle, const std::string& zone) {
    find(vehicle).transform().setPosition(find(zone).transform().position());
    rt().frame();
  }
  // A trigger zone with this tag, far from everything, under the level's first child.
  gw::GameObject& addZone(const std::string& name, const std::string& tag, gw::Vec3 at) {
    // Made without a parent, so its path is a slash and its name, and switching a level's content
    // off does not hide it.
    gw::GameObject& z = scene().createObject(name);
    z.setTag(tag);
    z.transform().setPosition(at);
    z.addComponent<gw::BoxCollider>().setTrigger(true);
    return z;
  }

  // Set it before startMenu: it is called at the end of each build of the menu, when the fields
  // are filled.
  std::function<void(Mainmanu&)> adjustMenu;
  // The same for the level scene. It stays set, so loading the scene again applies it again.
  std::function<void(Gamemanager&, gw::Scene&)> adjustLevel;
  Menu menu_;
  Level level_;

 private:
  void startScenes(int first, gw::RuntimeOptions options) {
    // The runtime starts with no scene and then gets both, under the build indices the game loads
    // by: 0 for the menu, 1 for the level. A builder runs again when its scene is loaded again,
    // and it captures the fixture, which therefore has to outlive the runtime.
    start(std::vector<std::function<void(gw::Scene&)>>{}, std::move(options));
    rt().scenes().setBuildList(
        {gw::BuildEntry{"Mainmanu", {}, [this](gw::Scene& s) { buildMenu(s); }},
         gw::BuildEntry{"Gameplay", {}, [this](gw::Scene& s) { buildLevel(s); }}});
    rt().scenes().loadNow(first);
  }

  gw::GameObject& obj(gw::Scene& s, const std::string& name, bool active = true,
                      gw::GameObject* parent = nullptr) {
    gw::GameObject& o = s.createObject(name, parent);
    o.setActive(active);
    return o;
  }
  gw::Text& label(gw::Scene& s, const std::string& name, bool active = true) {
    return obj(s, name, active).addComponent<gw::Text>();
  }

  void buildMenu(gw::Scene& s) {
    // Emptied first, since locks is only appended to and a second build would leave twenty
    // entries.
    menu_ = Menu{};
    gw::GameObject& o = s.createObject("Menu");
    Mainmanu& m = o.addComponent<Mainmanu>();
    menu_.manager = &m;
    menu_.loading = &obj(s, "Loading", false);
    menu_.music = &obj(s, "MusicSlider").addComponent<gw::Slider>();
    menu_.sound = &obj(s, "SoundSlider").addComponent<gw::Slider>();
    // Set without notifying, so building the scene calls no change handler of the sliders.
    menu_.music->setValueWithoutNotify(0.5f);
    menu_.sound->setValueWithoutNotify(0.5f);
    menu_.musicSound = &obj(s, "Music").addComponent<gw::AudioSource>();
    m.loadingpanel = menu_.loading;
    m.musicSlider = menu_.music;
    m.soundSlider = menu_.sound;
    m.musicSound = menu_.musicSound;
    for (int i = 0; i < 10; ++i) {
      menu_.locks.push_back(&obj(s, "Lock" + std::to_string(i)));
      m.locklevels.push_back(menu_.locks.back());
    }
    if (adjustMenu) adjustMenu(m);
  }

  gw::GameObject& vehicle(gw::Scene& s, const std::string& name, bool active, gw::Vec3 at) {
    gw::GameObject& v = obj(s, name, active);
    v.setTag("Player");
    v.transform().setPosition(at);
    auto& body = v.addComponent<gw::Rigidbody>();
    // Kinematic and without gravity, the vehicle stays exactly where a test puts it, while its
    // body still lets the trigger zones notice it.
    body.setKinematic(true);
    body.setUseGravity(false);
    v.addComponent<gw::BoxCollider>();
    return v;
  }

  void buildLevel(gw::Scene& s) {
    level_ = Level{};
    Gamemanager& gm = s.createObject("GM").addComponent<Gamemanager>();
    level_.gm = &gm;
    // Made before the loop, which looks it up by path. The ten countdowns share this one label;
    // just the chosen level's root gets switched on, so no other countdown writes to it.
    label(s, "Time");
    for (int i = 0; i < 10; ++i) {
      gw::GameObject& root = obj(s, "Level" + std::to_string(i), false);
      TimerSeconds& t = root.addComponent<TimerSeconds>();
      t.timeRemaining = kLevelTime;
      t.timeText = &s.find("/Time")->require<gw::Text>();
      // Children are numbered in order of creation: Content is child 0 of its root and Intro child
      // 1. Part0 starts hidden and Part1 to Part4 shown, with the hidden Shot under Part4.
      gw::GameObject& content = obj(s, "Content", true, &root);
      for (int c = 0; c < 5; ++c)
        obj(s, "Part" + std::to_string(c), c != 0, &content);
      obj(s, "Shot", false, content.find("Part4"));
      obj(s, "Intro", true, &root);
      level_.levels[static_cast<std::size_t>(i)] = &root;
      gm.levels.push_back(&root);
    }
    // Vehicles far apart, so none touches another or a zone until a test moves it.
    level_.truck = &vehicle(s, "Truck", true, {0, 0, 0});
    gm.Truck = level_.truck;
    gw::GameObject& trailer = vehicle(s, "Trailr", true, {0, 0, -100});
    // vehicle() has tagged it Player. Without that tag the trailer can stand for something other
    // than the player in a zone, as ChangeTexture's test needs.
    trailer.setTag("Untagged");
    obj(s, "Load0", false, &trailer);
    obj(s, "Load1", false, &trailer);
    gm.Trailr = &trailer;
    gm.crane = &vehicle(s, "crane", false, {100, 0, 0});
    gm.DumbTruck = &vehicle(s, "DumbTruck", false, {200, 0, 0});
    gw::GameObject& loader = vehicle(s, "loadertruck", false, {300, 0, 0});
    obj(s, "Load0", false, &loader);
    obj(s, "Load1", false, &loader);
    gm.loadertruck = &loader;
    gm.wheelloader = &vehicle(s, "wheelloader", false, {400, 0, 0});
    gm.roadroller = &vehicle(s, "roadroller", false, {500, 0, 0});
    gm.watertanker = &vehicle(s, "watertanker", false, {600, 0, 0});
    gm.Machine = &vehicle(s, "Machine", false, {700, 0, 0});
    auto marker = [&](const std::string& name, gw::Vec3 at) {
      gw::GameObject& m = obj(s, name);
      m.transform().setPosition(at);
      return &m;
    };
    // The start markers stand 100 apart from Z 1000 on, so an equal position points to one marker,
    // and no vehicle is built at any of them.
    gm.startpos1Truck = marker("startpos1Truck", {0, 0, 1000});
    gm.startpos1Trailer = marker("startpos1Trailer", {0, 0, 1100});
    gm.startpos2Truck = marker("startpos2Truck", {0, 0, 1200});
    gm.startpos2Trailer = marker("startpos2Trailer", {0, 0, 1300});
    gm.loadertruck4 = marker("loadertruck4", {0, 0, 1400});
    gm.loadertruck5 = marker("loadertruck5", {0, 0, 1500});
    gm.startposroller = marker("startposroller", {0, 0, 1600});
    gm.startposDumbTruck3 = marker("startposDumbTruck3", {0, 0, 1700});
    gm.machinepos = marker("machinepos", {0, 0, 1800});
    gm.breakposition = marker("breakposition", {10, 20, 0});
    gm.breakposition1 = marker("breakposition1", {30, 40, 0});
    gm.handbreak = &obj(s, "handbreak");
    gw::GameObject& cam = obj(s, "rcccam");
    gw::ChaseCamera& chase = cam.addComponent<gw::ChaseCamera>();
    chase.setTpsOffset(0.5f);
    chase.setTpsDistance(6);
    chase.setTpsHeight(2);
    gm.rcccam = &cam;
    // The objects made hidden here are fetched by path just below. A new one has to go into both
    // places, or its field would get null.
    for (const char* name :
         {"startcam5", "animationpipes", "dummycraneload", "startcam6", "aniamtiostart6",
          "blkpanrl", "instrationpanel", "cnstrtionrodptch", "pipe", "strtcam3", "loddust",
          "pausepanel", "failpanel", "startcam7", "soundclip"}) {
      obj(s, name, false);
    }
    gm.startcam5 = s.find("/startcam5");
    gm.animationpipes = s.find("/animationpipes");
    gm.dummycraneload = s.find("/dummycraneload");
    gm.startcam6 = s.find("/startcam6");
    gm.aniamtiostart6 = s.find("/aniamtiostart6");
    gm.blkpanrl = s.find("/blkpanrl");
    gm.instrationpanel = s.find("/instrationpanel");
    gm.cnstrtionrodptch = s.find("/cnstrtionrodptch");
    gm.pipe = s.find("/pipe");
    gm.strtcam3 = s.find("/strtcam3");
    gm.loddust = s.find("/loddust");
    gm.pausepanel = s.find("/pausepanel");
    gm.failpanel = s.find("/failpanel");
    gm.startcam7 = s.find("/startcam7");
    gm.soundclip = s.find("/soundclip");
    gm.plybtn = &obj(s, "plybtn");
    gw::GameObject& stones = obj(s, "stones");
    for (int c = 0; c < 8; ++c)
      obj(s, "Stone" + std::to_string(c), false, &stones);
    gm.stones = &stones;
    gw::GameObject& intro = obj(s, "startanimation", false);
    gw::Animator& anim = obj(s, "Cameras", true, &intro).addComponent<gw::Animator>();
    // Declared up front so that the intro can set them; a test reads startcam4 at its end.
    for (const char* p : {"startcam2", "startcam3", "startcam4"})
      anim.addParameter(p, gw::AnimatorParameterKind::Bool);
    obj(s, "Mayor", true, &intro).addComponent<gw::WaypointFollower>().setEnabled(false);
    // Cameras and Mayor are children 0 and 1, so each prop's number is also its child index.
    for (int c = 2; c < 5; ++c)
      obj(s, "Prop" + std::to_string(c), false, &intro);
    gm.startanimation = &intro;
    gm.levelno = &label(s, "levelno");
    gm.instration = &label(s, "instration");
    gm.sevragelckage = &label(s, "sevragelckage", false);
    gm.callingmayor = &label(s, "callingmayor", false);
    gm.mayorcoming = &label(s, "mayorcoming", false);
    gm.callcompny = &label(s, "callcompny", false);
    gm.trafficSpawner = &obj(s, "Traffic").addComponent<gw::TrafficSpawner>();
    gw::AudioClip& ding = s.addAsset<gw::AudioClip>("Ding");
    // One second is long enough for isPlaying to be still true a frame or two after a checkpoint.
    ding.setLength(1);
    gm.cpSound = &obj(s, "cpSound").addComponent<gw::AudioSource>();
    gm.cpSound->setClip(&ding);
    for (int c = 0; c < 3; ++c)
      gm.dust.push_back(&obj(s, "Dust" + std::to_string(c), false));

    level_.victoryPanel = &obj(s, "victoryPanel", false);
    level_.completePanel = &obj(s, "completepanel", false);
    completepanel& cp = level_.completePanel->addComponent<completepanel>();
    cp.lvltimetxt = &label(s, "lvltimetxt");
    cp.coins = &label(s, "coins");
    cp.lvltimee.assign(10, kLevelTime);
    level_.constructionComplete = &obj(s, "constrioncompletepnl", false);
    // The truck alone carries this component, so another vehicle in a tagged zone does not set it
    // off.
    Gameplay& g = level_.truck->addComponent<Gameplay>();
    level_.truckTriggers = &g;
    g.completepanel = level_.completePanel;
    g.victoryPanel = level_.victoryPanel;
    g.constrioncompletepnl = level_.constructionComplete;
    for (int i = 0; i < 10; ++i)
      g.finishcam.push_back(&obj(s, "FinishCam" + std::to_string(i), false));
    g.finishanimation = &obj(s, "finishanimation", false);
    g.endingpount = &obj(s, "endingpount", false);
    g.waterfall = &obj(s, "waterfall", false);
    g.contractionpatchline = &obj(s, "contractionpatchline", false);
    g.roadcontractionpatch = &obj(s, "roadcontractionpatch", false);
    g.startposDumbTruck = marker("startposDumbTruck", {0, 0, 1900});
    g.startposDumbTruck3 = gm.startposDumbTruck3;
    // One piece with a hidden child 0 per progress field of the "texturechange" zones.
    auto piece = [&](const std::string& name) {
      gw::GameObject& p = obj(s, name);
      obj(s, "Shown", false, &p);
      obj(s, "Old", true, &p);
      return &p;
    };
    // Five rows of five: a piece's number is its row times five plus its column, both counted from
    // zero. cube5 gets Piece4 and roadline5 Piece24, the names a failed TextureChangeFive check
    // prints.
    std::array<gw::Ref<gw::GameObject>*, 25> pieces = {
        &g.cube1,     &g.cube2,     &g.cube3,     &g.cube4,     &g.cube5,
        &g.cube11,    &g.cube22,    &g.cube33,    &g.cube44,    &g.cube55,
        &g.watertex1, &g.watertex2, &g.watertex3, &g.watertex4, &g.watertex5,
        &g.roadtex1,  &g.roadtex2,  &g.roadtex3,  &g.roadtex4,  &g.roadtex5,
        &g.roadline1, &g.roadline2, &g.roadline3, &g.roadline4, &g.roadline5};
    for (std::size_t i = 0; i < pieces.size(); ++i)
      *pieces[i] = piece("Piece" + std::to_string(i));
    level_.dummy2Cube = &obj(s, "dummmy2 cube");
    // Off until the dummy1 zone's steps enable it, about five seconds after the truck enters.
    level_.dummy2Cube->addComponent<gw::BoxCollider>().setEnabled(false);
    obj(s, "Marker", false, level_.dummy2Cube);
    if (adjustLevel) adjustLevel(gm, s);
  }
};

}  // namespace legacy::test
