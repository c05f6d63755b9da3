// Every sound of the game by key. A catalogue file describes each sound as a
// recipe; loading synthesises them all into clips, so keys sound the same on
// every run and no sound files ship. The audio system owns one catalogue;
// game code asks it for clips by key.
//
// File: {"sampleRate": 22050, "sounds": {"<key>": <recipe>, ...}} (see
// sound_recipe.h for a recipe).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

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

  bool Contains(std::string_view key) const { return clips_.count(key) > 0; }
  size_t size() const { return clips_.size(); }
  std::vector<std::string> Keys() const;

  // Length of every placeholder, in seconds.
  static constexpr double kPlaceholderSeconds = 0.25;

 private:
  CatalogueLoadResult Load(const JsonValue& root, const std::string& where);

  std::map<std::string, ClipPtr, std::less<>> clips_;
  std::map<std::string, ClipPtr, std::less<>> placeholders_;
};

}  // namespace qm
