// Every sound of the game by key. A catalogue file describes each sound as a
// recipe; a sound is synthesised into its clip the first time it is asked
// for (loading only checks the recipes), so keys sound the same on every run,
// no sound files ship and a start pays only for the sounds it plays. The
// audio system owns one catalogue; game code asks it for clips by key, on the
// game's thread.
//
// File: {"sampleRate": 22050, "sounds": {"<key>": <recipe>, ...}} (see
// sound_recipe.h for a recipe).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace qm {

class JsonValue;

struct CatalogueLoadResult {
  size_t loaded = 0;                // sounds added
  std::vector<std::string> errors;  // "path: sound 'key': message", one per bad sound
  bool ok() const { return errors.empty(); }
};

class SoundCatalogue {
 public:
  // Adds the sounds of a file, replacing keys already present. A bad sound is
  // skipped and reported; the others still load. Each error is logged once.
  CatalogueLoadResult LoadFile(const std::string& path);
  // The same from text; `source` names it in messages.
  CatalogueLoadResult LoadText(std::string_view json, std::string_view source);

  // The clip of a key; null when absent.
  ClipPtr Find(std::string_view key) const;
  // The clip of a key, or for a key the catalogue lacks a silent placeholder
  // clip named after the key (the same one on every call), logged once.
  ClipPtr Get(std::string_view key);

  bool Contains(std::string_view key) const { return sounds_.count(key) > 0; }
  size_t size() const { return sounds_.size(); }
  std::vector<std::string> Keys() const;

  // Length of every placeholder, in seconds.
  static constexpr double kPlaceholderSeconds = 0.25;

 private:
  CatalogueLoadResult Load(const JsonValue& root, const std::string& where);

  struct Sound {
    SoundRecipe recipe;
    int sampleRate = 0;
    mutable ClipPtr clip;  // made on the first ask
  };
  std::map<std::string, Sound, std::less<>> sounds_;
  std::map<std::string, ClipPtr, std::less<>> placeholders_;
};

}  // namespace qm
