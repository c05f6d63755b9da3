// How a catalogue sound is made: tracks of notes played by simple waveforms
// with envelopes. The catalogue reads recipes from JSON and the synthesizer
// turns them into clips, so the game ships no recorded sound files.
//
// A sound in JSON (times in seconds, or in beats when "tempo" is given):
//   "ui_open": {
//     "length": 0.25,               clip length; required
//     "gain": 0.8,                  whole-sound volume (default 1)
//     "loop": false,                music loops: tails wrap to the start
//     "tempo": 100,                 beats per minute; makes times beats
//     "seed": 7,                    noise seed (default: from the key)
//     "tracks": [{
//       "wave": "triangle",         sine, triangle, square, saw or noise
//       "gain": 0.5, "duty": 0.5,   square duty cycle
//       "lowpass": 3000,            one-pole low-pass in Hz (0: none)
//       "attack": 0.005, "decay": 0.1, "sustain": 0.6, "release": 0.05,
//                                   envelope: seconds, sustain level 0..1
//       "notes": [[0, 0.1, "C5"], [0.1, 0.1, "E5 G5", "C6"]],
//                                   [start, duration, pitch, glide-to]: a note
//                                   name ("A4", "F#3", "Bb2"), a chord of names
//                                   split by spaces, or Hz; noise needs none
//       "step": 0.5, "at": 0,       a step pattern: each token lasts one step,
//       "steps": "C2 . G2 - A2+E3"  "." rests, "-" holds, "+" joins a chord
//     }]
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class JsonValue;

enum class Waveform : uint8_t { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
  double attack = 0.005;  // seconds
  double decay = 0.1;     // seconds
  double sustain = 0.7;   // level 0..1
  double release = 0.05;  // seconds after the note ends
};

struct SynthNote {
  double start = 0;     // seconds
  double duration = 0;  // seconds the note is held (the release follows)
  std::vector<double> frequencies;  // Hz; one for a note, more for a chord, none for noise
  double glideTo = 0;   // Hz the first frequency slides to over the note (0: none); chords follow in ratio
};

struct SynthTrack {
  Waveform wave = Waveform::Sine;
  double gain = 1;
  double duty = 0.5;
  double lowpass = 0;  // Hz, 0 = off
  Envelope envelope;
  std::vector<SynthNote> notes;
};

struct SoundRecipe {
  double length = 0;  // seconds
  double gain = 1;
  bool loop = false;
  uint32_t seed = 0;
  std::vector<SynthTrack> tracks;
};

// Longest sound a recipe may ask for, in seconds (keeps a typo from filling memory).
inline constexpr double kMaxRecipeSeconds = 60;

// Reads one sound. On failure returns nullopt and sets `error` to what is
// wrong and where inside the sound ("track 2, note 3: unknown pitch 'H4'").
// `key` seeds the noise when the recipe gives no seed.
std::optional<SoundRecipe> ParseSoundRecipe(const JsonValue& json, std::string_view key, std::string& error);

// Frequency in Hz of a note name: letter A-G, optional # or b, octave -1..9
// (A4 = 440 Hz, equal temperament). nullopt when it is not a note name.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace qm
