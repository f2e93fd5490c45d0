// Mainmanu: the legacy menu. Chooses one of the ten legacy levels (behind a loading screen) and
// hands it to the legacy level scene through the static levelno, applies and stores the vehicle
// input mode, stores the music and sound volumes from its sliders, asks before quitting and
// opens its external link. The reached levels show on their buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

namespace gw {
class AudioSource;
class Slider;
}  // namespace gw

class Mainmanu : public gw::Component {
 public:
  static inline gw::Ref<Mainmanu> instance{"Mainmanu", "instance"};
  // Outlive scene loads for the life of the app; never stored.
  static inline int32_t levelno = 0;
  gw::Ref<gw::GameObject> loadingpanel;
  gw::Ref<gw::GameObject> levelpanel;
  gw::Ref<gw::GameObject> manupanel;
  std::vector<gw::Ref<gw::GameObject>> locklevels;
  static inline bool soundoon = true;
  gw::Ref<gw::Slider> musicSlider;
  gw::Ref<gw::Slider> soundSlider;
  gw::Ref<gw::AudioSource> musicSound;

  static void describe(gw::ClassBuilder<Mainmanu>& c);
  void start() override;

  void LevelFunction1(int32_t LevelName);
  void btncontrol();
  void steeringcntrl();
  void tiltcontrol();
  void MusicSetting();
  void SoundSetting();
  void sound0on();
  void sound0off();
  void Quit();
  void NO();
  void yes();
  void links(const std::string& link);
  void UpdateVolume();

 private:
  gw::Task loadingcall();
  void setControl(int32_t control);
  void showReachedLevels();
};
