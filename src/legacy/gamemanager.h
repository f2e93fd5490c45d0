// Gamemanager: the legacy level scene's manager and singleton. At start it activates the level
// chosen in the legacy menu, places the vehicles, plays the level's intro or shows its first
// instruction; every frame it puts the handbrake button where the stored input mode wants it.
// It serves the level's buttons: pause, resume, restart, next, home, levels and the input-mode
// cycle. The mission triggers reach the level's objects through it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class AudioSource;
class Text;
class TrafficSpawner;
}  // namespace gw
class TimerSeconds;

class Gamemanager : public gw::Component {
 public:
  static inline gw::Ref<Gamemanager> instance{"Gamemanager", "instance"};
  std::vector<gw::Ref<gw::GameObject>> levels;
  gw::Ref<gw::GameObject> startcam5;
  gw::Ref<gw::GameObject> animationpipes;
  gw::Ref<gw::GameObject> dummycraneload;
  gw::Ref<gw::GameObject> loadertruck4;
  gw::Ref<gw::GameObject> loadertruck5;
  gw::Ref<gw::GameObject> startcam6;
  gw::Ref<gw::GameObject> aniamtiostart6;
  gw::Ref<gw::GameObject> stones;
  gw::Ref<gw::GameObject> Truck;
  gw::Ref<gw::GameObject> Trailr;
  gw::Ref<gw::GameObject> crane;
  gw::Ref<gw::GameObject> DumbTruck;
  gw::Ref<gw::GameObject> loadertruck;
  gw::Ref<gw::GameObject> wheelloader;
  gw::Ref<gw::GameObject> roadroller;
  gw::Ref<gw::GameObject> watertanker;
  gw::Ref<gw::GameObject> Machine;
  gw::Ref<gw::GameObject> blkpanrl;
  gw::Ref<gw::GameObject> plybtn;
  gw::Ref<gw::GameObject> instrationpanel;
  gw::Ref<gw::GameObject> startanimation;
  gw::Ref<gw::GameObject> cnstrtionrodptch;
  gw::Ref<gw::GameObject> pipe;
  gw::Ref<gw::GameObject> strtcam3;
  gw::Ref<gw::GameObject> startposDumbTruck3;
  gw::Ref<gw::GameObject> loddust;
  gw::Ref<gw::GameObject> handbreak;
  gw::Ref<gw::GameObject> breakposition;
  gw::Ref<gw::GameObject> breakposition1;
  gw::Ref<gw::GameObject> pausepanel;
  gw::Ref<gw::GameObject> failpanel;
  gw::Ref<gw::GameObject> startcam7;
  gw::Ref<gw::GameObject> aniamtiostart7;
  gw::Ref<gw::GameObject> startposroller;
  gw::Ref<gw::GameObject> startpos1Truck;
  gw::Ref<gw::GameObject> startpos1Trailer;
  gw::Ref<gw::GameObject> startpos2Truck;
  gw::Ref<gw::GameObject> startpos2Trailer;
  gw::Ref<gw::GameObject> rcccam;
  gw::Ref<gw::GameObject> machinepos;
  gw::Ref<gw::Text> levelno;
  gw::Ref<gw::Text> instration;
  gw::Ref<gw::Text> sevragelckage;
  gw::Ref<gw::Text> callingmayor;
  gw::Ref<gw::Text> mayorcoming;
  gw::Ref<gw::Text> callcompny;
  static inline bool levelss = false;
  gw::Ref<gw::GameObject> soundclip;
  gw::Ref<gw::TrafficSpawner> trafficSpawner;
  std::vector<gw::Ref<gw::GameObject>> dust;
  gw::Ref<gw::AudioSource> cpSound;

  static void describe(gw::ClassBuilder<Gamemanager>& c);
  void awake() override;
  void start() override;
  void update() override;

  void pause();
  void resume();
  void restart();
  void next();
  void home();
  void lavels();
  void ChangeControlls();
  void fail();

  // The chosen level's root object, and its countdown.
  gw::GameObject& levelObject() const;
  TimerSeconds& levelTimer() const;
  // The instruction panel's text.
  void setInstruction(const char* text);

 private:
  gw::Task startcamcall();
  gw::Task startcamcall3();
  gw::Task startcamcall4();
  gw::Task startcamcall5();
  gw::Task startcamcall6();

  static void showCaption(gw::Text& caption, bool on);
};
