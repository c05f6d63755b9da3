/*
 * Reads sound recipes from JSON and hands out clips by key. Both ways of loading parse their
 * input, pass the root to one shared loader and log the errors it returns. Loading stores checked
 * recipes only; the first lookup synthesises the clip and keeps it for later ones. A key without a
 * recipe gets a silent clip that is kept too, until a load brings in a sound for that key.
 */
#include "engine/audio/sound_catalogue.h"

#include <set>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {
namespace {

constexpr int kDefaultSampleRate = 22050;
constexpr int kPlaceholderRate = 8000;

CatalogueLoadResult Report(CatalogueLoadResult result) {
  for (const std::string& e : result.errors) Log::Error("sound catalogue: " + e);
  return result;
}

}  // namespace

CatalogueLoadResult SoundCatalogue::LoadFile(const std::string& path) {
  JsonParseResult parsed = ReadJsonFile(path);
  if (!parsed) {
    CatalogueLoadResult result;
    result.errors.push_back(parsed.error.ToString());
    return Report(std::move(result));
  }
  return Report(Load(parsed.value, path));
}

CatalogueLoadResult SoundCatalogue::LoadText(std::string_view json, std::string_view source) {
  JsonParseResult parsed = ParseJson(json);
  if (!parsed) {
    CatalogueLoadResult result;
    parsed.error.path = std::string(source);
    result.errors.push_back(parsed.error.ToString());
    return Report(std::move(result));
  }
  return Report(Load(parsed.value, std::string(source)));
}

CatalogueLoadResult SoundCatalogue::Load(const JsonValue& root, const std::string& where) {
  CatalogueLoadResult result;
  if (!root.IsObject()) {
    result.errors.push_back(where + ": the catalogue must be an object with \"sounds\"");
    return result;
  }
  int rate = kDefaultSampleRate;
  for (const JsonMember& m : root.Members()) {
    if (m.name == "sampleRate") {
      // A bad rate ends the load before any sound is added, while an unknown field is only
      // reported, so a result can hold both errors and loaded sounds.
      if (!m.value.IsInteger() || m.value.AsInt() < 8000 || m.value.AsInt() > 48000) {
        result.errors.push_back(where + ": sampleRate must be a whole number from 8000 to 48000");
        return result;
      }
      rate = m.value.AsInt();
    } else if (m.name != "sounds") {
      result.errors.push_back(where + ": unknown field '" + m.name + "'");
    }
  }
  // Looked up after the loop, so sampleRate applies wherever it stands in the file.
  const JsonValue* sounds = root.Find("sounds");
  if (!sounds || !sounds->IsObject()) {
    result.errors.push_back(where + ": \"sounds\" must be an object of key: sound");
    return result;
  }
  for (std::string_view dup : sounds->DuplicateNames())
    result.errors.push_back(where + ": sound '" + std::string(dup) + "' is written more than once; the first is used");

  std::set<std::string, std::less<>> seen;
  for (const JsonMember& m : sounds->Members()) {
    // The key is marked before its recipe is read, so a repeat is not tried even when the first
    // one turns out bad.
    if (!seen.insert(m.name).second) continue;
    if (m.name.empty()) {
      result.errors.push_back(where + ": a sound has an empty key");
      continue;
    }
    std::string error;
    std::optional<SoundRecipe> recipe = ParseSoundRecipe(m.value, m.name, error);
    if (!recipe) {
      result.errors.push_back(where + ": sound '" + m.name + "': " + error);
      continue;
    }
    // Replaces the whole entry with an empty clip, so the next lookup synthesises from the new
    // recipe; clips already handed out live on with their holders.
    sounds_[m.name] = Sound{std::move(*recipe), rate, nullptr};
    placeholders_.erase(m.name);
    ++result.loaded;
  }
  return result;
}

ClipPtr SoundCatalogue::Find(std::string_view key) const {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return nullptr;
  const Sound& sound = it->second;
  // Writes the mutable clip from a const method, so a lookup also changes the catalogue.
  if (!sound.clip) sound.clip = std::make_shared<const AudioClip>(SynthesizeClip(it->first, sound.recipe, sound.sampleRate));
  return sound.clip;
}

ClipPtr SoundCatalogue::Get(std::string_view key) {
  if (ClipPtr clip = Find(key)) return clip;
  auto it = placeholders_.find(key);
  if (it != placeholders_.end()) return it->second;
  Log::WarnOnce("sound:" + std::string(key), "sound catalogue has no sound '" + std::string(key) + "'; it stays silent");
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(key);
  clip->sampleRate = kPlaceholderRate;
  // 0.25 s at 8000 Hz gives 2000 zero samples, so a missing sound still takes time to play.
  clip->samples.assign(size_t(kPlaceholderSeconds * kPlaceholderRate), 0.0f);
  clip->placeholder = true;
  ClipPtr shared = clip;
  placeholders_.emplace(std::string(key), shared);
  return shared;
}

std::vector<std::string> SoundCatalogue::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(sounds_.size());
  for (const auto& [key, sound] : sounds_) keys.push_back(key);
  return keys;
}

}  // namespace qm
