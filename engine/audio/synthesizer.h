// Turns a sound recipe into a mono clip. Deterministic: the same recipe and
// rate give the same samples on every run and machine.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace qm {

// The clip has round(length * sampleRate) frames. Notes ringing past the end
// wrap to the start for looping recipes (seamless music loops) and are cut
// with a short fade otherwise. Peaks above 0.95 are scaled down to it.
AudioClip SynthesizeClip(std::string name, const SoundRecipe& recipe, int sampleRate);

}  // namespace qm
