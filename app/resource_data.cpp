/*
 * Reads catalogue records from JSON and turns the names they hold into sprites and clips on
 * request. LoadCatalogue lets each record read its own fields and keeps those that raised no
 * error. Records store names rather than pointers, so loading needs neither the sprite catalogue
 * nor the clip library, and each request looks the art up anew.
 */
#include "app/resource_data.h"

#include "engine/animation/animation_system.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {
namespace {

// An empty name, no running Engine and no installed catalogue all give null, so callers need a
// single check.
const Sprite* CatalogueSprite(const std::string& name) {
  if (name.empty()) return nullptr;
  Engine* engine = Engine::TryGet();
  SpriteCatalogue* sprites = engine ? engine->FindService<SpriteCatalogue>() : nullptr;
  return sprites ? sprites->Find(name) : nullptr;
}

// The result reflects the fields' error state, not the key alone. LoadCatalogue ignores it and
// counts messages instead, because its records share one error list.
bool RequireKey(const Fields& fields, const std::string& key) {
  if (key.empty()) fields.Error("key", "missing: the table item key");
  return fields.ok();
}

}  // namespace

const Sprite* ResourceSpriteRecord::Sprite() const { return CatalogueSprite(spriteName); }

bool ResourceSpriteRecord::Read(const Fields& fields) {
  key = fields.String("key");
  spriteName = fields.String("Sprite");
  return RequireKey(fields, key);
}

const Sprite* ResourceTurretData::SpriteBody() const { return CatalogueSprite(spriteBodyName); }
const Sprite* ResourceTurretData::SpriteArm() const { return CatalogueSprite(spriteArmName); }

bool ResourceTurretData::Read(const Fields& fields) {
  key = fields.String("key");
  spriteBodyName = fields.String("SpriteBody");
  spriteArmName = fields.String("SpriteArm");
  // A record without this field gets scale 1.
  regionScale = fields.Float("regionScale", 1);
  return RequireKey(fields, key);
}

ClipRef ResourceAnimationClipData::AnimationClip() const {
  Engine* engine = Engine::TryGet();
  if (!engine || clipName.empty()) return nullptr;
  return engine->Service<AnimationSystem>().library().FindClip(clipName);
}

bool ResourceAnimationClipData::Read(const Fields& fields) {
  key = fields.String("key");
  clipName = fields.String("AnimationClip");
  return RequireKey(fields, key);
}

bool ResourceVideoClipData::Read(const Fields& fields) {
  key = fields.String("key");
  VideoClip = fields.String("VideoClip");
  return RequireKey(fields, key);
}

// Appends to the list without clearing it or touching the key index. Load before the first lookup:
// once the index holds entries it is not rebuilt, and records appended later would not be found by
// key.
template <class Catalogue>
bool LoadCatalogue(Catalogue& catalogue, const std::string& path) {
  Engine& engine = Engine::Get();
  Resources* resources = engine.FindService<Resources>();
  if (!resources) resources = &InstallResources(engine);
  const JsonValue* json = resources->LoadJson(path);
  if (!json) return false;
  auto errors = std::make_shared<FieldErrors>();
  Fields root(*json, resources->FilePath(path), errors);
  // Checked before any record is read, so a file of the wrong shape leaves the catalogue
  // unchanged.
  if (!root.value().IsObject() || !root.Raw("list").IsArray()) {
    Log::WarnOnce("Catalogue.Shape:" + path, resources->FilePath(path) + ": expected {\"list\": [records]}");
    return false;
  }
  for (const Fields& entry : root.Children("list")) {
    // Children share one error list: a record is good when it added none.
    size_t before = errors->messages.size();
    typename Catalogue::Record record;
    record.Read(entry);
    // If two messages exist and this record lacks its key, the count becomes three and the record
    // is dropped. The next one starts from three and is judged only by what it adds.
    if (errors->messages.size() == before) catalogue.list.push_back(std::move(record));
  }
  for (const std::string& message : errors->messages) Log::WarnOnce("Catalogue:" + message, message);
  // True means the file was readable and well shaped; the list may be empty or some records
  // skipped.
  return true;
}

// The template's body is visible only in this file, so each catalogue type must be instantiated
// here; a new type without its line fails to link.
template bool LoadCatalogue(ResourceCharacterDataManager&, const std::string&);
template bool LoadCatalogue(ResourceMonsterDataManager&, const std::string&);
template bool LoadCatalogue(ResourceSkillDataManager&, const std::string&);
template bool LoadCatalogue(ResourceSkinDataManager&, const std::string&);
template bool LoadCatalogue(ResourceTurretDataManager&, const std::string&);
template bool LoadCatalogue(ResourceCastleDataManager&, const std::string&);
template bool LoadCatalogue(ResourceEnemyCastleDataManager&, const std::string&);
template bool LoadCatalogue(ResourcePortalDataManager&, const std::string&);
template bool LoadCatalogue(ResourceAnimationClipDataManager&, const std::string&);
template bool LoadCatalogue(ResourceVideoClipDataManager&, const std::string&);

}  // namespace qm
