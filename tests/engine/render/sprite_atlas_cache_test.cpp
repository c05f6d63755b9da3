// Painted atlases kept between runs: a returning start reads them back pixel
// for pixel; a changed catalogue, another version, a damaged or short file is
// painted anew; a folder that takes no files paints every time and says so once.
#include "engine/render/sprite_atlas_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Acts out program starts against a cache folder on disk. A Start opens a cache on that folder,
// hands it to a new catalogue and builds; the cache's loaded and stored counts then tell whether
// the atlas was read back or painted. Pixels are checked against Painted(), whose catalogue has no
// cache. Only the folder carries state from one start to the next, so a test changes one thing in
// between: the JSON, the salt or the bytes of the file.
constexpr const char* kCatalogue = R"({"atlases":[{"name":"Cards","sprites":[
  {"name":"A","shape":"shield","size":[40,48],"fill":"#3366CC","symbol":"sword"},
  {"name":"B","shape":"coin","size":[32,32],"fill":"#E0B040","symbol":"star"}]}]})";

class SpriteAtlasCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetOnce();
    dir = fs::temp_directory_path() / ("qm_atlas_cache_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Log::SetEcho(false);
    // Counts only warnings whose text contains "sprite cache", so rewording the cache's message
    // would break the count without any change in behaviour.
    logId = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning && text.find("sprite cache") != std::string_view::npos) ++cacheWarnings;
    });
  }
  // The callback captures this fixture and must be gone before the fixture is destroyed. The error
  // code lets the permissions call fail quietly when a test made no folder.
  void TearDown() override {
    Log::RemoveCallback(logId);
    Log::SetEcho(true);
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }

  // One start: a fresh catalogue over the cache, built from `json`.
  struct Start {
    // Declared before the catalogue, so it is built first and destroyed last: the catalogue is
    // given a pointer to it. A copied Start would still point at the cache of its source.
    SpriteAtlasCache cache;
    SpriteCatalogue catalogue;
    Start(const fs::path& dir, uint64_t salt, const std::string& json) : cache(dir.string(), salt) {
      catalogue.SetCache(&cache);
      JsonParseResult parsed = ParseJson(json);
      catalogue.Add(parsed.value, "test.json");
      catalogue.Build();
    }
    // Needs JSON with an atlas named "Cards", since the lookup is dereferenced unchecked. The
    // reference is good only while this Start lives.
    const Texture& cards() const { return catalogue.FindAtlas("Cards")->texture(); }
  };

  // Comparing the dimensions first matters because std::equal gets no end for b and would read
  // past a smaller texture.
  static bool SamePixels(const Texture& a, const Texture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + size_t(a.width()) * a.height(), b.data());
  }
  // The atlas as painted without any cache.
  static const Texture& Painted() {
    // Painted on the first call and held for the rest of the process, which keeps the returned
    // texture reference valid across tests.
    static const std::unique_ptr<SpriteCatalogue> plain = [] {
      auto c = std::make_unique<SpriteCatalogue>();
      c->Add(ParseJson(kCatalogue).value, "test.json");
      c->Build();
      return c;
    }();
    return plain->FindAtlas("Cards")->texture();
  }

  fs::path dir;
  int logId = 0;
  int cacheWarnings = 0;
};

TEST_F(SpriteAtlasCacheTest, AReturningStartReadsThePaintedAtlasBackPixelForPixel) {
  {
    // SetUp removed the folder and did not recreate it, so storing one atlas here also shows that
    // the cache makes its own folder.
    Start first(dir, 1, kCatalogue);
    EXPECT_EQ(first.cache.loaded(), 0);
    EXPECT_EQ(first.cache.stored(), 1);
    EXPECT_TRUE(SamePixels(first.cards(), Painted()));
  }
  Start second(dir, 1, kCatalogue);
  EXPECT_EQ(second.cache.loaded(), 1);
  EXPECT_EQ(second.cache.stored(), 0);
  EXPECT_TRUE(SamePixels(second.cards(), Painted()));
  EXPECT_EQ(cacheWarnings, 0);
}

TEST_F(SpriteAtlasCacheTest, AChangedCatalogueOrAnotherVersionIsPaintedAnew) {
  { Start first(dir, 1, kCatalogue); }
  // Only the fill of sprite A changes; both colours are seven characters long, so the JSON around
  // it stays intact.
  std::string recoloured = kCatalogue;
  recoloured.replace(recoloured.find("#3366CC"), 7, "#CC3333");
  {
    Start changed(dir, 1, recoloured);
    EXPECT_EQ(changed.cache.loaded(), 0) << "the old atlas has another key";
    EXPECT_EQ(changed.cache.stored(), 1);
    EXPECT_FALSE(SamePixels(changed.cards(), Painted()));
  }
  {
    Start back(dir, 1, kCatalogue);
    EXPECT_EQ(back.cache.loaded(), 0) << "the file now holds the recoloured atlas";
    EXPECT_TRUE(SamePixels(back.cards(), Painted()));
  }
  // The start before this one used the original catalogue with salt 1, so the salt is the only
  // difference left to cause a miss.
  Start otherVersion(dir, 2, kCatalogue);
  EXPECT_EQ(otherVersion.cache.loaded(), 0);
  EXPECT_TRUE(SamePixels(otherVersion.cards(), Painted()));
}

TEST_F(SpriteAtlasCacheTest, DamagedOrShortFilesAreIgnoredAndRewritten) {
  std::string file;
  {
    Start first(dir, 1, kCatalogue);
    file = first.cache.PathOf("Cards");
  }
  const auto size = fs::file_size(file);
  struct Damage {
    const char* what;
    void (*apply)(const std::string& file, uintmax_t size);
  } damages[] = {
      {"a flipped pixel byte",
       [](const std::string& f, uintmax_t size) {
         // Opening for both reading and writing keeps the contents, so one byte in the middle is
         // overwritten and the length stays the same.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(std::streamoff(size / 2));
         io.put('\x5a');
       }},
      {"cut short", [](const std::string& f, uintmax_t size) { fs::resize_file(f, size - 100); }},
      {"a bad header", [](const std::string& f, uintmax_t) { std::ofstream(f, std::ios::binary) << "QMATLAS?junk"; }},
      {"empty", [](const std::string& f, uintmax_t) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
  };
  // The rounds build on each other: each start must rewrite the file at full length, so the next
  // damage again begins with a whole file.
  for (const Damage& d : damages) {
    d.apply(file, size);
    Start next(dir, 1, kCatalogue);
    EXPECT_EQ(next.cache.loaded(), 0) << d.what;
    EXPECT_EQ(next.cache.stored(), 1) << d.what << ": painted and kept again";
    EXPECT_TRUE(SamePixels(next.cards(), Painted())) << d.what;
    EXPECT_EQ(fs::file_size(file), size) << d.what;
  }
}

TEST_F(SpriteAtlasCacheTest, AFolderThatTakesNoFilesPaintsEachStartAndSaysSoOnce) {
  // A folder under a plain file can never be made, whoever runs the test.
  fs::create_directories(dir);
  std::ofstream(dir / "a-file") << "x";
  const fs::path unusable = dir / "a-file" / "cache";
  // Two atlases are needed here: with a single one, a warning per atlas and a warning per folder
  // would both count as one.
  const std::string twoAtlases = R"({"atlases":[{"name":"One","sprites":[{"name":"A","size":[8,8]}]},
                                               {"name":"Two","sprites":[{"name":"B","size":[8,8]}]}]})";
  Start start(unusable, 1, twoAtlases);
  EXPECT_EQ(start.cache.stored(), 0);
  EXPECT_EQ(cacheWarnings, 1) << "one warning for the folder, not one per atlas";
  ASSERT_NE(start.catalogue.Find("B"), nullptr);
  EXPECT_EQ(start.catalogue.Find("B")->texture->GetPixel(4, 4).a, 255) << "painted all the same";
}

TEST_F(SpriteAtlasCacheTest, AtlasNamesNeverReachOutsideTheFolder) {
  SpriteAtlasCache cache(dir.string(), 1);
  for (const char* name : {"../../etc/passwd", "/abs/path", "a/b", "..", "Cards"}) {
    const fs::path path = cache.PathOf(name);
    EXPECT_EQ(path.parent_path(), dir) << name;
    EXPECT_EQ(path.filename().string().find('/'), std::string::npos) << name;
  }
  // If "/" were merely replaced by "_", both names would share one file and the two atlases would
  // keep overwriting each other.
  EXPECT_NE(cache.PathOf("a/b"), cache.PathOf("a_b")) << "names that reduce alike keep their own files";
}

}  // namespace
}  // namespace qm
