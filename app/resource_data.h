// The catalogues that map table item keys to the art of battle actors,
// animation clips and video clips: content assets (content/catalogues/*.json,
// {"list": [{"key": ..., <record fields>}, ...]}) loaded by ResourceManager,
// stored as lists and filed by key at their first lookup. A duplicate key
// is reported once and the first record of it wins.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/core/log.h"

namespace qm {

class Fields;
class Sprite;

// The one member every catalogue record shares: its table item key.
class IResourceDataProperty {
 public:
  virtual ~IResourceDataProperty() = default;
  virtual const std::string& Key() const = 0;
};

// A record that names one sprite of the sprite catalogue.
struct ResourceSpriteRecord : IResourceDataProperty {
  std::string key;
  std::string spriteName;
  const std::string& Key() const override { return key; }
  // The sprite, or null when the catalogue lacks it.
  const qm::Sprite* Sprite() const;
  bool Read(const Fields& fields);
};

struct ResourceCharacterData : ResourceSpriteRecord {};
struct ResourceMonsterData : ResourceSpriteRecord {};
struct ResourceSkillData : ResourceSpriteRecord {};
struct ResourceSkinData : ResourceSpriteRecord {};
struct ResourceCastleData : ResourceSpriteRecord {};
struct ResourceEnemyCastleData : ResourceSpriteRecord {};
struct ResourcePortalData : ResourceSpriteRecord {};

struct ResourceTurretData : IResourceDataProperty {
  std::string key;
  std::string spriteBodyName;
  std::string spriteArmName;
  float regionScale = 1;
  const std::string& Key() const override { return key; }
  const qm::Sprite* SpriteBody() const;
  const qm::Sprite* SpriteArm() const;
  float RegionScale() const { return regionScale; }
  bool Read(const Fields& fields);
};

struct ResourceAnimationClipData : IResourceDataProperty {
  std::string key;
  std::string clipName;  // a clip of the clip tables
  const std::string& Key() const override { return key; }
  // The clip, or null when the clip tables lack it.
  ClipRef AnimationClip() const;
  bool Read(const Fields& fields);
};

struct ResourceVideoClipData : IResourceDataProperty {
  std::string key;
  std::string VideoClip;  // the video's content name
  const std::string& Key() const override { return key; }
  bool Read(const Fields& fields);
};

// Base of every catalogue asset.
class IResourceData {
 public:
  virtual ~IResourceData() = default;
  // The records as a plain list.
  virtual std::vector<const IResourceDataProperty*> GetIList() const = 0;
};

// A catalogue stored as a list, looked up by walking it.
template <class T>
class BaseResourceDataList : public IResourceData {
 public:
  std::vector<T> list;

  std::vector<const IResourceDataProperty*> GetIList() const override {
    std::vector<const IResourceDataProperty*> out;
    for (const T& r : list) out.push_back(&r);
    return out;
  }
  virtual const std::vector<T>& GetList() const { return list; }
  // Appends unless a record of the key is present.
  virtual void Add(T item) {
    if (!Contains(item.Key())) list.push_back(std::move(item));
  }
  virtual const T* Find(std::string_view key) const {
    for (const T& r : list)
      if (r.Key() == key) return &r;
    return nullptr;
  }
  virtual bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  virtual void Remove(std::string_view key) {
    std::erase_if(list, [key](const T& r) { return r.Key() == key; });
  }
  virtual void Clear() { list.clear(); }
  // Records by key; empty for an empty list; the first of a key wins.
  virtual std::map<std::string, const T*, std::less<>> ToDictionary() const {
    std::map<std::string, const T*, std::less<>> dic;
    for (const T& r : list) dic.emplace(r.Key(), &r);
    return dic;
  }
};

// A catalogue stored as a list and filed by key at the first lookup.
template <class T>
class BaseResourceDataDictionary : public IResourceData {
 public:
  using Record = T;
  std::vector<T> list;  // in the asset's order
  std::map<std::string, size_t, std::less<>> dic;

  explicit BaseResourceDataDictionary(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  std::vector<const IResourceDataProperty*> GetIList() const override {
    std::vector<const IResourceDataProperty*> out;
    for (const T& r : list) out.push_back(&r);
    return out;
  }
  // The filed records; built from `list` when empty.
  virtual const std::map<std::string, size_t, std::less<>>& GetDictionary() {
    if (dic.empty()) dic = ListToDictionary(list);
    return dic;
  }
  // Keys to positions in `list`; a duplicate key is reported once and the
  // first record of it stays.
  std::map<std::string, size_t, std::less<>> ListToDictionary(const std::vector<T>& records) const {
    std::map<std::string, size_t, std::less<>> out;
    for (size_t i = 0; i < records.size(); ++i)
      if (!out.emplace(records[i].Key(), i).second)
        Log::WarnOnce("ResourceCatalogue:" + name_ + ":" + records[i].Key(),
                      "Catalogue '" + name_ + "': key '" + records[i].Key() + "' appears again at record " +
                          std::to_string(i) + "; the first record of it is used");
    return out;
  }
  // False (reported once) when the key is taken.
  virtual bool Add(std::string key, T item) {
    GetDictionary();
    if (dic.count(key)) {
      Log::WarnOnce("ResourceCatalogue.Add:" + name_ + ":" + key,
                    "Catalogue '" + name_ + "': key '" + key + "' is already present");
      return false;
    }
    list.push_back(std::move(item));
    dic.emplace(std::move(key), list.size() - 1);
    return true;
  }
  virtual const T* Find(std::string_view key) {
    const auto& d = GetDictionary();
    auto it = d.find(key);
    return it == d.end() ? nullptr : &list[it->second];
  }
  virtual bool Contains(std::string_view key) { return Find(key) != nullptr; }
  virtual void Remove(std::string_view key) {
    if (dic.empty()) return;
    auto it = dic.find(key);
    if (it != dic.end()) dic.erase(it);
  }
  virtual void Clear() { dic.clear(); }
  int Count() const { return int(dic.size()); }

 private:
  std::string name_;
};

class ResourceCharacterDataManager : public BaseResourceDataDictionary<ResourceCharacterData> {
 public:
  ResourceCharacterDataManager() : BaseResourceDataDictionary("Character") {}
};
class ResourceMonsterDataManager : public BaseResourceDataDictionary<ResourceMonsterData> {
 public:
  ResourceMonsterDataManager() : BaseResourceDataDictionary("Monster") {}
};
class ResourceSkillDataManager : public BaseResourceDataDictionary<ResourceSkillData> {
 public:
  ResourceSkillDataManager() : BaseResourceDataDictionary("Skill") {}
};
class ResourceSkinDataManager : public BaseResourceDataDictionary<ResourceSkinData> {
 public:
  ResourceSkinDataManager() : BaseResourceDataDictionary("Skin") {}
};
class ResourceTurretDataManager : public BaseResourceDataDictionary<ResourceTurretData> {
 public:
  ResourceTurretDataManager() : BaseResourceDataDictionary("Turret") {}
};
class ResourceCastleDataManager : public BaseResourceDataDictionary<ResourceCastleData> {
 public:
  ResourceCastleDataManager() : BaseResourceDataDictionary("Castle") {}
};
class ResourceEnemyCastleDataManager : public BaseResourceDataDictionary<ResourceEnemyCastleData> {
 public:
  ResourceEnemyCastleDataManager() : BaseResourceDataDictionary("EnemyCastle") {}
};
class ResourcePortalDataManager : public BaseResourceDataDictionary<ResourcePortalData> {
 public:
  ResourcePortalDataManager() : BaseResourceDataDictionary("Portal") {}
};
class ResourceAnimationClipDataManager : public BaseResourceDataDictionary<ResourceAnimationClipData> {
 public:
  ResourceAnimationClipDataManager() : BaseResourceDataDictionary("AnimationClip") {}
};
class ResourceVideoClipDataManager : public BaseResourceDataDictionary<ResourceVideoClipData> {
 public:
  ResourceVideoClipDataManager() : BaseResourceDataDictionary("VideoClip") {}
};

// Reads a catalogue asset's records into `catalogue.list`; false (logged
// once, naming the file and record) when the file is missing or damaged,
// bad records skipped.
template <class Catalogue>
bool LoadCatalogue(Catalogue& catalogue, const std::string& path);

}  // namespace qm
