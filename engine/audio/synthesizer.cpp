/*
 * Renders a recipe by adding the notes of its tracks into one mono buffer, then finishing the sum
 * as a whole. SynthesizeClip sizes the buffer and passes it to RenderNote, which shapes each
 * oscillator or noise sample with the low-pass, the envelope and the gain. Notes of a track share
 * one NoiseSource, so their order decides which random values each gets. Recipe gain, end fade and
 * peak limit follow in that order, so the limit sees the final levels.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kPeakLimit = 0.95f;

// Band-limited step correction (PolyBLEP): softens the jumps of square and
// saw waves so high notes do not alias into hiss.
double PolyBlep(double phase, double dt) {
  // The correction runs from -1 to 0 in the step after a wrap and from 0 to 1 in the step before
  // it. At the wrap a saw gets 1 - 1 on one side and -1 + 1 on the other, so both ends meet at 0.
  if (phase < dt) {
    double t = phase / dt;
    return t + t - t * t - 1;
  }
  if (phase > 1 - dt) {
    double t = (phase - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(Waveform wave, double phase, double dt, double duty) {
  switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
    case Waveform::Saw: return 2 * phase - 1 - PolyBlep(phase, dt);
    case Waveform::Square: {
      double v = phase < duty ? 1 : -1;
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
      return v;
    }
    case Waveform::Noise: return 0;
  }
  return 0;
}

// Level of the envelope `t` seconds after the note began, held for `gate` s.
double EnvelopeLevel(const Envelope& e, double t, double gate) {
  // The strict comparisons pass over a zero attack or decay, so neither is divided by.
  auto held = [&](double u) {
    if (u < e.attack) return u / e.attack;
    u -= e.attack;
    if (u < e.decay) return 1 - (1 - e.sustain) * (u / e.decay);
    return e.sustain;
  };
  if (t < gate) return held(t);
  if (e.release <= 0) return 0;
  double r = (t - gate) / e.release;
  // Release falls from the level reached at the gate, not from sustain: a 0.005 s attack let go
  // after 0.0025 s fades from 0.5.
  return r >= 1 ? 0 : held(gate) * (1 - r);
}

struct NoiseSource {
  uint32_t state;
  double Next() {
    // xorshift32: cheap, and identical everywhere, unlike std distributions.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483647.5 - 1.0;
  }
};

void RenderNote(const SynthTrack& track, const SynthNote& note, int rate, bool loop, NoiseSource& noise,
                std::vector<float>& out) {
  const int64_t frames = int64_t(out.size());
  const int64_t first = int64_t(std::llround(note.start * rate));
  const int64_t count = int64_t(std::ceil((note.duration + track.envelope.release) * rate));
  const bool isNoise = track.wave == Waveform::Noise;
  const size_t voices = isNoise ? 1 : note.frequencies.size();
  if (voices == 0) return;
  // Chords keep roughly the loudness of one note.
  const double gain = track.gain / std::sqrt(double(voices));
  const double glideRatio = note.glideTo > 0 && !note.frequencies.empty() ? note.glideTo / note.frequencies[0] : 1;
  // An alpha of 1 passes the sample through unfiltered.
  const double filterAlpha = track.lowpass > 0 ? 1 - std::exp(-kTwoPi * track.lowpass / rate) : 1;

  std::vector<double> phase(voices, 0.0);
  double filtered = 0;
  for (int64_t i = 0; i < count; ++i) {
    int64_t at = first + i;
    if (at >= frames) {
      if (!loop) break;
      at %= frames;
    }
    double t = double(i) / rate;
    double level = EnvelopeLevel(track.envelope, t, note.duration);
    // Equal times give equal pitch ratios: from 220 to 880 Hz the ratio is 4, so halfway the bend
    // is 2 and the note is at 440. The cap holds the target pitch through the release.
    double bend = glideRatio == 1 ? 1 : std::pow(glideRatio, std::min(t / note.duration, 1.0));
    double sample = 0;
    if (isNoise) {
      sample = noise.Next();
    } else {
      for (size_t v = 0; v < voices; ++v) {
        double dt = note.frequencies[v] * bend / rate;
        sample += Oscillator(track.wave, phase[v], dt, track.duty);
        // Adding up phase, rather than deriving it from t, lets dt change during a glide without a
        // jump in the wave.
        phase[v] += dt;
        phase[v] -= std::floor(phase[v]);
      }
    }
    filtered += filterAlpha * (sample - filtered);
    out[size_t(at)] += float(filtered * level * gain);
  }
}

}  // namespace

AudioClip SynthesizeClip(std::string name, const SoundRecipe& recipe, int sampleRate) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate;
  clip.channels = 1;
  const int64_t frames = std::max<int64_t>(1, std::llround(recipe.length * sampleRate));
  clip.samples.assign(size_t(frames), 0.0f);

  for (size_t t = 0; t < recipe.tracks.size(); ++t) {
    const SynthTrack& track = recipe.tracks[t];
    // The low bit is forced on because xorshift cannot leave a state of 0.
    NoiseSource noise{(recipe.seed ^ uint32_t(0x9E3779B9u * (t + 1))) | 1u};
    for (const SynthNote& note : track.notes) RenderNote(track, note, sampleRate, recipe.loop, noise, clip.samples);
  }

  for (float& s : clip.samples) s *= float(recipe.gain);
  if (!recipe.loop) {
    // A few milliseconds of fade so a cut-off tail does not click.
    const int64_t fade = std::min<int64_t>(frames, sampleRate / 200);
    // Counts back from the end, so the last sample is multiplied by 0.
    for (int64_t i = 0; i < fade; ++i) clip.samples[size_t(frames - 1 - i)] *= float(i) / float(fade);
  }
  float peak = clip.Peak();
  if (peak > kPeakLimit) {
    float scale = kPeakLimit / peak;
    for (float& s : clip.samples) s *= scale;
  }
  return clip;
}

}  // namespace qm
