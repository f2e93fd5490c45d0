// The client's generated sounds: one mono buffer per sound kind that scenes name. The tones of
// the looping kinds (engine, hydraulic, cutting, music) run whole periods, so they loop without
// a click.
#pragma once

#include <vector>

#include "platform/media/audio_clip.h"

namespace gw::client {

inline constexpr int kSampleRate = 48000;
inline constexpr int kSoundKindCount = 8;  // SoundKind values

// Samples in -1..1 at kSampleRate.
std::vector<float> synthesize(SoundKind kind);

}  // namespace gw::client
