// Painted atlases kept between runs, so a returning player's start skips the
// painting: one file per atlas in a cache folder, each stored under the key
// of everything that decided its pixels. A file under another key (a changed
// catalogue, another build or version), a damaged or a short one is never
// used: the atlas is painted again and the file replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class Texture;

// Running 64-bit hash of whatever decides a picture.
class PaintKey {
 public:
  PaintKey& Add(const void* data, size_t size);
  PaintKey& Add(std::string_view text);
  // A file by its path, size and time of writing (programs, fonts).
  PaintKey& AddFile(const std::string& path);
  template <class T>
  PaintKey& AddValue(const T& value) {
    return Add(&value, sizeof value);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

class SpriteAtlasCache {
 public:
  // `dir` is made on the first store. `salt` holds what else decides the
  // pixels beside the catalogue (the game's version, its fonts); the running
  // program is added, so another build never reads this one's atlases.
  SpriteAtlasCache(std::string dir, uint64_t salt);

  const std::string& dir() const { return dir_; }
  // The key of an atlas from the hash of its entries.
  uint64_t KeyOf(uint64_t entriesHash) const;

  // Fills `texture` (already sized) from the atlas stored under `key`; false
  // when there is none, it is damaged or another key or size.
  bool Load(std::string_view atlas, uint64_t key, Texture& texture) const;
  // Keeps the painted atlas; a folder that takes no files says so once and
  // is not tried again in this run.
  void Store(std::string_view atlas, uint64_t key, const Texture& texture);

  // Where an atlas's file lives: its name reduced to safe characters plus a
  // hash of the whole name, so no name reaches outside the folder.
  std::string PathOf(std::string_view atlas) const;

  int loaded() const { return loaded_; }
  int stored() const { return stored_; }

 private:
  std::string dir_;
  uint64_t salt_;
  bool unwritable_ = false;
  mutable int loaded_ = 0;
  int stored_ = 0;
};

// $XDG_CACHE_HOME/quillmarch, else ~/.cache/quillmarch (not created here).
std::string DefaultCacheDir();

}  // namespace qm
