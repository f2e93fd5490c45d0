// Mission-script tests on the shared level scene: zones built as the mission-zone prefab has them
// (a trigger box and a marker as child 0), colliders of a given tag to enter them with, and a
// level started up to the moment the player drives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "level/game_master.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"
#include "support/level_fixture.h"
#include "ui/ui_manager.h"

namespace gw::test {

class MissionTest : public LevelTest {
 protected:
  // Starts the level (the first call starts the runtime, later ones load the level scene anew)
  // and runs its intro far enough that the first instruction is up. Cut-scene levels of the
  // road and snow intros (road 0, 2, 4; snow 0, 4) are not used here.
  LevelScene& startPlaying(Modes mode, int32_t level, LevelSetup setup = {}) {
    if (!started_) {
      startLevel(mode, level, setup);
      started_ = true;
    } else {
      this->setup() = setup;
      load(mode, level);
    }
    rt().runFor(0.2);
    return this->level();
  }
  // Presses the first instruction's OK button: outside tunnel level 0 that closes the panel,
  // starts the player's engine and shows the driving controls.
  void acceptInstruction() { level().ui->Ok(); }

  // A zone at pos with `markers` children (child 0 is the marker) and its script.
  template <class Script>
  Script& addZone(const std::string& name, Vec3 pos = {}, int markers = 1) {
    GameObject& zone = scene().createObject(name);
    zone.transform().setPosition(pos);
    auto& box = zone.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({4, 3, 4});
    for (int i = 0; i < markers; ++i)
      scene().createObject("Marker" + std::to_string(i), &zone);
    return zone.addComponent<Script>();
  }
  GameObject& object(const std::string& name, bool active = true) {
    GameObject& o = scene().createObject(name);
    o.setActive(active);
    return o;
  }
  // A vehicle outside any level root: body without gravity, box collider, controller.
  VehicleController& addVehicle(const std::string& name, Vec3 pos = {}, bool active = true) {
    GameObject& v = object(name, active);
    v.transform().setPosition(pos);
    v.setTag("Player");
    v.addComponent<Rigidbody>().setUseGravity(false);
    v.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
    return v.addComponent<VehicleController>();
  }

  // Delivers a trigger entry of a collider with that tag, inside the error boundary as the
  // physics does. The collider is static and far away, so it never meets a zone by itself.
  void enter(Component& zone, const std::string& tag) {
    GameObject& o = scene().createObject("Entrant" + std::to_string(++entrants_));
    o.transform().setPosition({-1000, -1000, static_cast<float>(entrants_) * -10});
    o.setTag(tag);
    Collider& c = o.addComponent<BoxCollider>();
    scene().send(zone.gameObject(), "onTriggerEnter",
                 [&](Component& target) { target.onTriggerEnter(c); });
  }

  static bool zoneArmed(const Component& zone) {
    return zone.gameObject().require<BoxCollider>().enabled();
  }
  static bool markerShown(const Component& zone) { return zone.gameObject().child(0).activeSelf(); }
  // A one-shot zone fired with a parking stop: disarmed, its marker hidden, the player's engine
  // off at the parking drag, the driving controls hidden.
  ::testing::AssertionResult firedAndParked(const Component& zone, float drag = 10) {
    if (zoneArmed(zone) || markerShown(zone)) {
      return ::testing::AssertionFailure() << "the zone is still armed or marked";
    }
    if (playerController().engineRunning()) return ::testing::AssertionFailure() << "engine on";
    if (playerDrag() != drag) return ::testing::AssertionFailure() << "drag " << playerDrag();
    if (level().rccCanvas->activeSelf()) {
      return ::testing::AssertionFailure() << "the driving controls show";
    }
    return ::testing::AssertionSuccess();
  }

  GameObject& player() { return *GameMaster::instance->player; }
  VehicleController& playerController() { return player().require<VehicleController>(); }
  float playerDrag() { return player().require<Rigidbody>().drag(); }
  Vehicles& vehicles() { return rt().service<Vehicles>(); }
  std::size_t sceneErrors() { return Log::count(LogLevel::SceneError); }

  bool levelWon() { return *sceneField<bool>(*level().ui, "isWon"); }

  // A timed step is seen on the first frame at or after its due time.
  static ::testing::AssertionResult firedAt(std::optional<double> seen, double due) {
    constexpr double kFrame = 1.0 / 60.0;
    if (!seen) return ::testing::AssertionFailure() << "never happened; due at " << due;
    if (*seen < due - 1e-6 || *seen >= due + kFrame - 1e-6) {
      return ::testing::AssertionFailure() << "happened at " << *seen << "; due at " << due;
    }
    return ::testing::AssertionSuccess();
  }

 private:
  bool started_ = false;
  int entrants_ = 0;
};

}  // namespace gw::test
