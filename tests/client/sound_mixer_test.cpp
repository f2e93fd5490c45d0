// The mixer that the desktop's and the page's outputs share: how loud a playing source sounds,
// how long a sound lasts at the output's rate, and when a voice falls silent.
#include "app/client/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/client/sound_synth.h"
#include "platform/media/audio.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "support/runtime_fixture.h"

namespace gw::client {
namespace {

class SoundMixerTest : public test::RuntimeTest {
 protected:
  // One source playing `kind` at `where`, heard from the origin.
  AudioSource& startOne(SoundKind kind, Vec3 where, bool loop) {
    start([&](Scene& s) {
      AudioClip& clip = s.addAsset<AudioClip>("sound");
      clip.setSound(kind);
      GameObject& speaker = s.createObject("Speaker");
      speaker.transform().setPosition(where);
      source_ = &speaker.addComponent<AudioSource>();
      source_->setClip(&clip);
      source_->setLoop(loop);
    });
    return *source_;
  }

  // The loudest of `frames` mono samples.
  float peak(SoundMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames, 1);
    float p = 0;
    for (float s : out)
      p = std::max(p, std::abs(s));
    return p;
  }

 private:
  AudioSource* source_ = nullptr;
};

TEST_F(SoundMixerTest, SourcesSoundByTheirVolumeTheMasterVolumeAndTheirDistance) {
  struct Case {
    const char* what;
    float volume, master, metres;
    float gain;  // against the source at full volume beside the listener
  };
  const Case cases[] = {
      {"half the source's volume", 0.5f, 1, 0, 0.5f},
      {"half the master volume", 1, 0.5f, 0, 0.5f},
      {"full within the near distance", 1, 1, 8, 1},
      {"half at the fade distance past it", 1, 1, 33, 0.5f},
      {"the master volume off", 1, 0, 0, 0},
  };
  AudioSource& source = startOne(SoundKind::Engine, {}, true);
  Audio& audio = rt().service<Audio>();
  SoundMixer mixer;
  mixer.update(rt(), {});
  // A whole second of the looping engine holds its loudest sample.
  const float full = peak(mixer, kSampleRate);
  ASSERT_GT(full, 0.1f);
  for (const Case& c : cases) {
    source.setVolume(c.volume);
    audio.setMasterVolume(c.master);
    mixer.update(rt(), {c.metres, 0, 0});
    EXPECT_NEAR(peak(mixer, kSampleRate), full * c.gain, 1e-3f) << c.what;
  }
}

TEST_F(SoundMixerTest, ASoundLastsAsLongAtAnyOutputRate) {
  const int soundSamples = static_cast<int>(synthesize(SoundKind::Horn).size());
  AudioSource& source = startOne(SoundKind::Horn, {}, false);
  for (int rate : {48000, 44100, 24000}) {
    source.play();
    SoundMixer mixer;
    mixer.setOutputRate(rate);
    mixer.update(rt(), {});
    // Output frames mixed until the voice has ended, in blocks of 100.
    int frames = 0;
    std::vector<float> block(100);
    while (mixer.activeVoices() > 0 && frames < 10 * kSampleRate) {
      mixer.mix(block.data(), 100, 1);
      frames += 100;
    }
    const double seconds = static_cast<double>(frames) / rate;
    EXPECT_NEAR(seconds, static_cast<double>(soundSamples) / kSampleRate, 0.01) << rate << " Hz";
  }
}

TEST_F(SoundMixerTest, EveryChannelGetsTheSampleAndAStoppedSourceFallsSilent) {
  AudioSource& source = startOne(SoundKind::Engine, {}, true);
  SoundMixer mixer;
  mixer.update(rt(), {});
  EXPECT_EQ(mixer.activeVoices(), 1);
  std::vector<float> stereo(2 * 4800);
  mixer.mix(stereo.data(), 4800, 2);
  bool alike = true;
  for (std::size_t i = 0; i < stereo.size(); i += 2)
    alike = alike && stereo[i] == stereo[i + 1];
  EXPECT_TRUE(alike);
  EXPECT_GT(*std::max_element(stereo.begin(), stereo.end()), 0.1f);

  source.stop();
  mixer.update(rt(), {});
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_EQ(peak(mixer, 4800), 0);
}

}  // namespace
}  // namespace gw::client
