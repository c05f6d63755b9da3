/*
 * Saves painted atlas pixels to disk and reads them back when a 64-bit key still matches. The
 * constructor folds salt and program into a base, KeyOf joins that with the hash of an atlas's
 * entries, and Load and Store take the result. Load changes the texture only after the whole file
 * has passed its checks; Store gives up for the run at its first failure.
 */
#include "engine/render/sprite_atlas_cache.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'Q', 'M', 'A', 'T', 'L', 'A', 'S', '1'};

// Written and read as raw bytes, with the pixels straight after it. A change to the fields needs a
// new kMagic, or old files would be misread.
struct Header {
  char magic[8];
  uint64_t key;
  int32_t width;
  int32_t height;
  uint64_t checksum;
};

// A word at a time: the atlases run to megabytes and are read at every start.
uint64_t Checksum(const Rgba8* pixels, size_t count) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ count;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
  const size_t size = count * sizeof(Rgba8);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  // Twenty bytes would make two words above and four single bytes here.
  for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

// Which program runs, so a rebuilt painter never reads what an older one painted.
uint64_t ProgramIdentity() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? 0 : PaintKey().AddFile(self.string()).value();
}

}  // namespace

PaintKey& PaintKey::Add(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // FNV-1a: the order of the calls counts, and AddValue hashes raw bytes, so its types must hold
  // no padding or pointers.
  for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  return *this;
}

PaintKey& PaintKey::AddFile(const std::string& path) {
  // With an error code these calls do not throw; a missing file adds fixed values instead.
  std::error_code ec;
  Add(path);
  AddValue(uint64_t(fs::file_size(path, ec)));
  return AddValue(int64_t(fs::last_write_time(path, ec).time_since_epoch().count()));
}

PaintKey& PaintKey::Add(std::string_view text) {
  // The length goes first so that "ab" then "c" differs from "a" then "bc".
  AddValue(uint64_t(text.size()));
  return Add(text.data(), text.size());
}

SpriteAtlasCache::SpriteAtlasCache(std::string dir, uint64_t salt) : dir_(std::move(dir)) {
  PaintKey key;
  key.Add("atlas-cache-1").AddValue(salt).AddValue(ProgramIdentity());
  salt_ = key.value();
}

uint64_t SpriteAtlasCache::KeyOf(uint64_t entriesHash) const {
  PaintKey key;
  key.AddValue(salt_).AddValue(entriesHash);
  return key.value();
}

std::string SpriteAtlasCache::PathOf(std::string_view atlas) const {
  // "ui/a" and "ui_a" both become "ui_a"; the hash of the full name keeps their files apart.
  std::string safe;
  for (char c : atlas.substr(0, 48))
    safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  char tail[20];
  std::snprintf(tail, sizeof tail, "-%08llx", (unsigned long long)(PaintKey().Add(atlas).value() & 0xffffffffull));
  return (fs::path(dir_) / (safe + tail + ".atlas")).string();
}

bool SpriteAtlasCache::Load(std::string_view atlas, uint64_t key, Texture& texture) const {
  std::ifstream in(PathOf(atlas), std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  // The size must match too, as the pixel count below comes from the texture, not from the file.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.width != texture.width() ||
      h.height != texture.height())
    return false;
  const size_t count = size_t(texture.width()) * texture.height();
  // Read aside first: a short or damaged file leaves the texture as it was.
  std::vector<Rgba8> pixels(count);
  if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(count * sizeof(Rgba8)))) return false;
  // Bytes left after the pixels mean it is not a file as Store writes it.
  if (in.peek() != std::char_traits<char>::eof()) return false;
  if (Checksum(pixels.data(), count) != h.checksum) return false;
  std::memcpy(texture.data(), pixels.data(), count * sizeof(Rgba8));
  ++loaded_;
  return true;
}

void SpriteAtlasCache::Store(std::string_view atlas, uint64_t key, const Texture& texture) {
  if (unwritable_ || dir_.empty()) return;
  const std::string path = PathOf(atlas);
  // Written aside and renamed over: a reader in another run never sees half a file.
  const std::string part = path + ".part" + std::to_string(::getpid());
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const size_t count = size_t(texture.width()) * texture.height();
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.width = texture.width();
  h.height = texture.height();
  h.checksum = Checksum(texture.data(), count);
  bool ok = false;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char*>(&h), sizeof h);
      out.write(reinterpret_cast<const char*>(texture.data()), std::streamsize(count * sizeof(Rgba8)));
      // Pushes buffered bytes out so that a full disk shows in the stream's state; the block then
      // closes the file before the rename.
      out.flush();
      ok = bool(out);
    }
  }
  if (ok) {
    fs::rename(part, path, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(part, ec);
    unwritable_ = true;
    Log::Warning("The sprite cache folder " + dir_ + " takes no files; the sprites are painted at every start");
    return;
  }
  ++stored_;
}

std::string DefaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/quillmarch";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/quillmarch";
  return {};
}

}  // namespace qm
