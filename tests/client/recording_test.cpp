// A session played with the client's keys, recorded as the client records it (--record), replays
// headless to the same state.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/client/driving_controls.h"
#include "app/client/joystick_keys.h"
#include "app/client/sdl_drive_keys.h"
#include "app/input_recorder.h"
#include "app/script_player.h"
#include "app/startup.h"
#include "app/state_digest.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/sequence.h"
#include "platform/ui/ui_input.h"
#include "platform/vehicles/vehicle_controller.h"
#include "support/controls_panel_fixture.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

// Plays a session while an InputRecorder listens, keeps the state digest and the script, then sets
// the scene up afresh and feeds the script through a ScriptPlayer until the digests can be
// compared. One test does this on a shipped level with changing keys, the other on a small built
// scene whose controls hide while a key is held. Both lay out and apply the controls before each
// frame, and both drop the recorder before the runtime it was given is torn down.
class RecordingTest : public RuntimeTest {
 protected:
  // Road level 1 with no menu before it, up to the frame its instruction's OK shows.
  void startLevel() {
    // The test calls this twice in one body, while gtest resets the fixture only between tests, so
    // the reset is done by hand.
    TearDown();
    SetUp();
    RuntimeOptions o;
    o.assetsDir = defaultAssetsDir();
    o.dataDir = dataDir();
    start(std::vector<std::function<void(Scene&)>>{}, o);
    // Levels count from 0, so road level 1 is index 0. The level is only started here; the test
    // itself runs the frames until OK shows.
    ASSERT_FALSE(startGame(rt(), StartPoint{"", "road", 0}));
  }
};

TEST_F(RecordingTest, KeysRecordedAsTheClientRecordsThemReplayToTheSameState) {
  struct Hold {
    std::vector<SDL_Scancode> keys;
    int frames;
  };
  // An entry with no keys releases everything, so the session has releases as well as presses: 20
  // + 90 + 45 + 10 + 15 + 40 + 30 = 250 frames.
  const std::vector<Hold> session = {
      {{}, 20},
      {{SDL_SCANCODE_W}, 90},
      {{SDL_SCANCODE_W, SDL_SCANCODE_A}, 45},
      {{SDL_SCANCODE_SPACE}, 10},
      {{}, 15},
      {{SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_I}, 40},
      {{}, 30},
  };
  startLevel();
  nlohmann::json script;
  uint64_t played = 0;
  {
    // The script and digest are declared outside this block because the recorder ends with it,
    // before startLevel replaces the runtime.
    InputRecorder recorder(rt());
    client::DrivingControls driving;
    client::JoystickKeys sticks;
    const ScreenSize screen{1280, 720};
    GameObject* ok = nullptr;
    // Gives up after 2400 frames, 40 seconds at 60 a second. The button is looked up again after
    // each frame and may be null or inactive until the instruction shows.
    for (int f = 0; f < 60 * 40 && !(ok && ok->activeInHierarchy()); ++f) {
      rt().frame();
      ok = scene().find("/LevelInterface/Panels/InstructionPanel/Card/OkButton");
    }
    ASSERT_TRUE(ok && ok->activeInHierarchy());
    ASSERT_TRUE(UiInput::press(*ok));  // as Enter on the focused OK does
    for (const Hold& h : session) {
      // Zeroed for each hold, so a key carries on only if the next entry names it: W stays down
      // from the second entry into the third, then is up for the fourth.
      std::array<Uint8, SDL_NUM_SCANCODES> keys{};
      for (SDL_Scancode k : h.keys)
        keys[k] = 1;
      // As the client runs a frame: its controls, then the runtime.
      for (int f = 0; f < h.frames; ++f) {
        driving.layout(rt(), screen);
        driving.apply(rt(), client::driveKeysOf(keys.data()),
                      static_cast<float>(rt().clock().frameDt()));
        sticks.apply(keys.data());
        rt().frame();
      }
    }
    played = stateDigest(rt());
    script = recorder.script();
  }
  // Shows that the keys reached the script at all, before the replay is judged by it.
  EXPECT_NE(script.dump().find("\"drive\""), std::string::npos) << script.dump();

  startLevel();
  script::ReadResult read = script::parseScript(script, "recorded.json");
  ASSERT_TRUE(read.ok()) << read.errors.front().toString();
  ScriptPlayer replay(std::move(read.script));
  // The tick comes before the frame, where the controls were applied while recording. The loop's
  // end alone does not show success, hence the check of finished() after it.
  while (replay.tick(rt()))
    rt().frame();
  EXPECT_TRUE(replay.finished()) << replay.error();
  EXPECT_EQ(digestText(stateDigest(rt())), digestText(played));
}

// Half a second after its start the driving controls hide and a machine with its engine running
// is brought in, as a level hands the truck over to an excavator.
class ClientTestHandover : public Component {
 public:
  static void describe(ClassBuilder<ClientTestHandover>&) {}
  void start() override { startSequence(handOver()); }

 private:
  Task handOver() {
    // At 60 frames a second this is about frame 30 of the test's 120, which leaves some 90 frames
    // with the key still held after the handover.
    co_await wait(0.5);
    scene().find("/Rcc")->setActive(false);
    scene().find("/Truck")->setActive(false);
    scene().find("/Machine")->setActive(true);
  }
};
GW_REGISTER(ClientTestHandover)

void addVehicleAt(Scene& s, const char* name, Vec3 at) {
  GameObject& o = s.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<Rigidbody>();
  o.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
  o.addComponent<VehicleController>();
}

void handoverScene(Scene& s) {
  addVehicleAt(s, "Truck", {});
  // Set 20 units aside along x, well clear of the truck's box, so a change in the machine's z
  // comes from being driven and not from a collision.
  addVehicleAt(s, "Machine", {20, 0, 0});
  s.find("/Machine")->setActive(false);
  addControlsPanel(s, "Rcc", PlayerControls::Driving);
  s.createObject("Handover").addComponent<ClientTestHandover>();
}

class HeldKeysRecordingTest : public RuntimeTest {};

TEST_F(HeldKeysRecordingTest, AThrottleHeldAsTheControlsHideReplaysWithTheMachineLeftStanding) {
  start(handoverScene);
  nlohmann::json script;
  uint64_t played = 0;
  {
    InputRecorder recorder(rt());
    client::DrivingControls driving;
    // W stays down for the whole run and the test never lets it go, so what happens to the
    // throttle when the panel hides is up to the controls.
    std::array<Uint8, SDL_NUM_SCANCODES> keys{};
    keys[SDL_SCANCODE_W] = 1;
    for (int f = 0; f < 120; ++f) {
      driving.layout(rt(), ScreenSize{1280, 720});
      driving.apply(rt(), client::driveKeysOf(keys.data()),
                    static_cast<float>(rt().clock().frameDt()));
      rt().frame();
    }
    played = stateDigest(rt());
    script = recorder.script();
  }
  EXPECT_NEAR(scene().find("/Machine")->transform().position().z, 0, 1e-4)
      << "played, the machine stays where it was brought";

  TearDown();
  SetUp();
  start(handoverScene);
  script::ReadResult read = script::parseScript(script, "recorded.json");
  ASSERT_TRUE(read.ok()) << read.errors.front().toString();
  ScriptPlayer replay(std::move(read.script));
  while (replay.tick(rt()))
    rt().frame();
  EXPECT_TRUE(replay.finished()) << replay.error();
  // Checked apart from the digest so that a throttle still held in the replay shows up as a
  // machine that moved, with the script printed beside it.
  EXPECT_NEAR(scene().find("/Machine")->transform().position().z, 0, 1e-4) << script.dump();
  EXPECT_EQ(digestText(stateDigest(rt())), digestText(played));
}

}  // namespace
}  // namespace gw::test
