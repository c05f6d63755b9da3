/*
 * Checks the JSON of one sound and turns it into a recipe with times in seconds and pitches in
 * hertz. The reader goes from the sound to its tracks and on to their notes or steps; the first
 * problem ends the whole parse with a message that says where it is. Lengths, starts and durations
 * count beats when a tempo is given and seconds otherwise, so the tempo has to be known before
 * them, and the sound's length before its tracks. Fields may come in any order, so those that
 * depend on others are set aside and read last.
 */
#include "engine/audio/sound_recipe.h"

#include <cmath>
#include <cstdint>

#include "engine/json/json.h"

namespace qm {
namespace {

// Returns views into the caller's text, which must outlive them. Runs of blanks yield no empty
// entries, so " C4  E4 " gives two.
std::vector<std::string_view> SplitSpaces(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// Errors are collected as a path of places ("track 2, note 3") and a message.
class RecipeReader {
 public:
  // Keeps a view of the key and a reference to the error text, so both must outlive the reader.
  RecipeReader(std::string_view key, std::string& error) : key_(key), error_(error) {}

  std::optional<SoundRecipe> Read(const JsonValue& json) {
    if (!json.IsObject()) return Fail("a sound must be an object, found " + std::string(JsonKindName(json.Kind())));
    SoundRecipe recipe;
    // FNV-1a of the key: every sound gets its own noise, the same on every run.
    uint32_t seed = 2166136261u;
    for (char c : key_) seed = (seed ^ uint8_t(c)) * 16777619u;
    // Stands unless the sound has a seed field, which replaces it below.
    recipe.seed = seed;

    double tempo = 0;
    // Fetched ahead of the loop because length, wherever it is written, is scaled by unit_.
    if (const JsonValue* t = json.Find("tempo")) {
      if (!Number(*t, "tempo", 1, 400, tempo)) return std::nullopt;
    }
    // Seconds per written time unit: tempo 120 gives 0.5, so a length of 8 lasts 4 s.
    unit_ = tempo > 0 ? 60.0 / tempo : 1.0;

    const JsonValue* tracks = nullptr;
    for (const JsonMember& m : json.Members()) {
      const JsonValue& v = m.value;
      if (m.name == "length") {
        double length = 0;
        if (!Number(v, "length", 0, 1e9, length)) return std::nullopt;
        recipe.length = length * unit_;
        // Number accepts both ends of its range, so zero has to be refused here.
        if (recipe.length <= 0) return Fail("length must be more than 0");
        if (recipe.length > kMaxRecipeSeconds)
          return Fail("length of " + std::to_string(recipe.length) + " s is longer than the " +
                      std::to_string(int(kMaxRecipeSeconds)) + " s allowed");
      } else if (m.name == "gain") {
        if (!Number(v, "gain", 0, 4, recipe.gain)) return std::nullopt;
      } else if (m.name == "loop") {
        if (!v.IsBool()) return Fail("loop must be true or false");
        recipe.loop = v.AsBool();
      } else if (m.name == "seed") {
        if (!v.IsInteger() || v.AsInt64(-1) < 0 || v.AsInt64() > int64_t(UINT32_MAX))
          return Fail("seed must be a whole number from 0 to 4294967295");
        recipe.seed = uint32_t(v.AsInt64());
      } else if (m.name == "tracks") {
        // Only remembered for now, since notes are checked against a length that may be written
        // later.
        tracks = &v;
      } else if (m.name != "tempo") {
        return Fail("unknown field '" + m.name + "'");
      }
    }
    if (recipe.length <= 0) return Fail("length is missing");
    length_ = recipe.length;
    if (!tracks || !tracks->IsArray() || tracks->Empty()) return Fail("tracks must be a list of at least one track");
    for (size_t i = 0; i < tracks->Size(); ++i) {
      place_ = "track " + std::to_string(i + 1) + ": ";
      std::optional<SynthTrack> track = ReadTrack((*tracks)[i]);
      if (!track) return std::nullopt;
      recipe.tracks.push_back(std::move(*track));
    }
    return recipe;
  }

 private:
  // The returned nullopt converts to any optional, so those readers can fail in one statement;
  // readers that return bool call this first and then return false.
  std::nullopt_t Fail(std::string message) {
    error_ = place_ + message;
    return std::nullopt;
  }

  // Both limits are allowed, and out is left alone on failure.
  bool Number(const JsonValue& v, std::string_view field, double min, double max, double& out) {
    if (!v.IsNumber() || !std::isfinite(v.AsDouble()) || v.AsDouble() < min || v.AsDouble() > max) {
      Fail(std::string(field) + " must be a number from " + Short(min) + " to " + Short(max));
      return false;
    }
    out = v.AsDouble();
    return true;
  }

  // Trims the six decimals of to_string: 0.010000 becomes 0.01, and 400.000000 becomes 400, where
  // the point protects the zeros before it.
  static std::string Short(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  std::optional<SynthTrack> ReadTrack(const JsonValue& json) {
    if (!json.IsObject()) return Fail("a track must be an object");
    SynthTrack track;
    // Notes and steps wait until all fields are read, because the wave decides whether a pitch is
    // required and steps depend on step and at.
    const JsonValue* notes = nullptr;
    const JsonValue* steps = nullptr;
    double step = 0, at = 0;
    for (const JsonMember& m : json.Members()) {
      const JsonValue& v = m.value;
      bool ok = true;
      if (m.name == "wave") {
        std::string_view w = v.AsString();
        if (w == "sine") track.wave = Waveform::Sine;
        else if (w == "triangle") track.wave = Waveform::Triangle;
        else if (w == "square") track.wave = Waveform::Square;
        else if (w == "saw") track.wave = Waveform::Saw;
        else if (w == "noise") track.wave = Waveform::Noise;
        else return Fail("wave must be sine, triangle, square, saw or noise");
      } else if (m.name == "gain") {
        ok = Number(v, "gain", 0, 4, track.gain);
      } else if (m.name == "duty") {
        ok = Number(v, "duty", 0.01, 0.99, track.duty);
      } else if (m.name == "lowpass") {
        ok = Number(v, "lowpass", 0, 20000, track.lowpass);
      } else if (m.name == "attack") {
        // The envelope times are stored as written; unlike note times, they do not scale with the
        // tempo.
        ok = Number(v, "attack", 0, 10, track.envelope.attack);
      } else if (m.name == "decay") {
        ok = Number(v, "decay", 0, 10, track.envelope.decay);
      } else if (m.name == "sustain") {
        ok = Number(v, "sustain", 0, 1, track.envelope.sustain);
      } else if (m.name == "release") {
        ok = Number(v, "release", 0, 10, track.envelope.release);
      } else if (m.name == "notes") {
        notes = &v;
      } else if (m.name == "steps") {
        steps = &v;
      } else if (m.name == "step") {
        ok = Number(v, "step", 0, 64, step);
      } else if (m.name == "at") {
        ok = Number(v, "at", 0, 1e9, at);
      } else {
        return Fail("unknown field '" + m.name + "'");
      }
      if (!ok) return std::nullopt;
    }
    bool noise = track.wave == Waveform::Noise;
    if (notes) {
      if (!notes->IsArray()) return Fail("notes must be a list of [start, duration, pitch] lists");
      for (size_t i = 0; i < notes->Size(); ++i) {
        // The note's place is added for its messages, as in "track 2: note 3: ", and taken off
        // again once the note is good.
        std::string trackPlace = place_;
        place_ += "note " + std::to_string(i + 1) + ": ";
        std::optional<SynthNote> note = ReadNote((*notes)[i], noise);
        if (!note) return std::nullopt;
        place_ = trackPlace;
        track.notes.push_back(std::move(*note));
      }
    }
    if (steps) {
      if (!steps->IsString()) return Fail("steps must be a text of step tokens");
      // step starts at 0, so this also catches a track that leaves it out.
      if (step <= 0) return Fail("steps need a step length above 0");
      // Appends to the same list, so a track may have both notes and steps.
      if (!ReadSteps(steps->AsString(), step, at, noise, track.notes)) return std::nullopt;
    } else if (json.Contains("step") || json.Contains("at")) {
      return Fail("step and at belong with steps");
    }
    // Also reached when steps holds nothing but rests.
    if (track.notes.empty()) return Fail("the track has no notes");
    return track;
  }

  // One pitch field: a note name, a chord of names, or Hz.
  bool ReadPitch(const JsonValue& v, std::vector<double>& out) {
    // A number adds exactly one frequency, while a text adds one for each name in it.
    if (v.IsNumber()) {
      double hz = v.AsDouble();
      if (!std::isfinite(hz) || hz <= 0 || hz > 20000) {
        Fail("a frequency must be above 0 and at most 20000 Hz");
        return false;
      }
      out.push_back(hz);
      return true;
    }
    if (!v.IsString()) {
      Fail("a pitch must be a note name such as \"C4\", a chord \"C4 E4 G4\", or Hz");
      return false;
    }
    std::vector<std::string_view> names = SplitSpaces(v.AsString());
    if (names.empty()) {
      Fail("the pitch is empty");
      return false;
    }
    for (std::string_view n : names) {
      std::optional<double> hz = NoteFrequency(n);
      if (!hz) {
        Fail("unknown pitch '" + std::string(n) + "'");
        return false;
      }
      out.push_back(*hz);
    }
    return true;
  }

  // Only noise may leave out the pitch, but a pitch given to noise is still checked and kept.
  std::optional<SynthNote> ReadNote(const JsonValue& json, bool noise) {
    if (!json.IsArray() || json.Size() < 2 || json.Size() > 4)
      return Fail("a note is [start, duration, pitch] with an optional glide-to pitch");
    SynthNote note;
    double start = 0, duration = 0;
    if (!Number(json[0], "start", 0, 1e9, start) || !Number(json[1], "duration", 0, 1e9, duration)) return std::nullopt;
    note.start = start * unit_;
    note.duration = duration * unit_;
    if (note.duration <= 0) return Fail("duration must be more than 0");
    // Only the start is held against the length; a note may last past the end of the sound.
    if (note.start >= length_) return Fail("the note starts at or after the end of the sound");
    if (json.Size() >= 3) {
      if (!ReadPitch(json[2], note.frequencies)) return std::nullopt;
    } else if (!noise) {
      return Fail("the note needs a pitch");
    }
    if (json.Size() == 4) {
      std::vector<double> glide;
      if (!ReadPitch(json[3], glide)) return std::nullopt;
      if (glide.size() != 1) return Fail("a note glides to one pitch");
      note.glideTo = glide[0];
    }
    return note;
  }

  // Reads one token per step: "." rests, "-" lengthens the note before it, "x" is a noise hit, and
  // the rest are pitches, joined by "+" for a chord. With tempo 120, step 0.5 and at 0, a step
  // lasts 0.25 s, so "C4 - . E4" gives C4 from 0 for 0.5 s and E4 from 0.75 for 0.25 s.
  bool ReadSteps(std::string_view text, double step, double at, bool noise, std::vector<SynthNote>& notes) {
    std::vector<std::string_view> tokens = SplitSpaces(text);
    if (tokens.empty()) {
      Fail("steps is empty");
      return false;
    }
    // An index rather than a pointer, since adding notes may move the list. It starts unset, so a
    // leading "-" cannot lengthen a note from the notes field.
    size_t open = SIZE_MAX;  // the note a "-" extends
    for (size_t i = 0; i < tokens.size(); ++i) {
      std::string_view token = tokens[i];
      // Multiplied out from the step number, so rounding errors do not add up along the track.
      double start = (at + step * double(i)) * unit_;
      if (token == ".") {
        open = SIZE_MAX;
        continue;
      }
      if (token == "-") {
        if (open == SIZE_MAX) {
          Fail("step " + std::to_string(i + 1) + ": '-' holds nothing");
          return false;
        }
        notes[open].duration += step * unit_;
        continue;
      }
      // The small margin refuses a step due exactly at the end that rounding put just before it.
      // Rests and holds have already moved on, so they may go past the end.
      if (start >= length_ - 1e-9) {
        Fail("step " + std::to_string(i + 1) + " starts at or after the end of the sound");
        return false;
      }
      SynthNote note;
      note.start = start;
      note.duration = step * unit_;
      if (!(noise && token == "x")) {
        size_t pos = 0;
        // The limit includes token.size() so that a trailing "+" leaves an empty name, which is
        // refused: "C4+" fails, while "C4+E4" gives two frequencies.
        while (pos <= token.size()) {
          size_t plus = token.find('+', pos);
          if (plus == std::string_view::npos) plus = token.size();
          std::optional<double> hz = NoteFrequency(token.substr(pos, plus - pos));
          if (!hz) {
            Fail("step " + std::to_string(i + 1) + ": unknown pitch '" + std::string(token) + "'" +
                 (noise ? " (noise steps are 'x')" : ""));
            return false;
          }
          note.frequencies.push_back(*hz);
          pos = plus + 1;
        }
      }
      open = notes.size();
      notes.push_back(std::move(note));
    }
    return true;
  }

  std::string_view key_;
  std::string& error_;
  std::string place_;
  double unit_ = 1;
  double length_ = 0;
};

}  // namespace

// Takes a capital letter, an optional # or b, and an octave from -1 to 9; "C#-1" shows the longest
// form.
std::optional<double> NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // The accidental may cross an octave: Cb4 comes to 59, the same as B3.
  if (name[i] == '#') semitone += 1, ++i;
  else if (name[i] == 'b') semitone -= 1, ++i;
  std::string_view octaveText = name.substr(i);
  int octave = 0;
  if (octaveText == "-1") octave = -1;
  else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') octave = octaveText[0] - '0';
  else return std::nullopt;
  int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
  // Twelve semitones double the frequency: A4 gives 440 Hz, A3 gives 220 and C4 about 261.63.
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The error text is written only on failure, so judge success by the returned value.
std::optional<SoundRecipe> ParseSoundRecipe(const JsonValue& json, std::string_view key, std::string& error) {
  RecipeReader reader(key, error);
  return reader.Read(json);
}

}  // namespace qm
