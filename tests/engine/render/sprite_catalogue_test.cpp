// Catalogue files into atlases: the engine's own sprites, family styles that
// keep members distinct, and bad entries reported without stopping the rest.
#include "engine/render/sprite_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/log.h"

namespace qm {
namespace {

// Feeds catalogue JSON, inline or from folders, to a SpriteCatalogue and checks the sprites,
// atlases and error texts that come out. LoadText runs the two steps in their required order, Add
// and then Build, and joins their results, so a test sees one verdict and one error list. The
// fixture holds one catalogue per test, and repeated loads within a test add to the same one. The
// parameterised cases place one faulty entry after a good one and check both the report and the
// survivor.
class SpriteCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ResetOnce();
  }
  void TearDown() override { Log::SetEcho(true); }

  SpriteCatalogueResult LoadText(const std::string& json) {
    JsonParseResult parsed = ParseJson(json);
    EXPECT_TRUE(parsed.ok) << parsed.error.ToString();
    SpriteCatalogueResult added = catalogue.Add(parsed.value, "test.json");
    SpriteCatalogueResult built = catalogue.Build();
    // Build's errors follow those of Add, so a caller that expects exactly one error is checking
    // both steps together.
    added.errors.insert(added.errors.end(), built.errors.begin(), built.errors.end());
    added.ok = added.ok && built.ok;
    return added;
  }

  SpriteCatalogue catalogue;
};

TEST_F(SpriteCatalogueTest, EngineContentLoadsCleanly) {
  SpriteCatalogueResult r = catalogue.LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites");
  EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  for (const char* name : {"White", "Circle", "UI_Panel", "UI_Button", "Line_Dash", "Placeholder"})
    EXPECT_NE(catalogue.Find(name), nullptr) << name;
  const Sprite* white = catalogue.Find("White");
  ASSERT_NE(white, nullptr);
  // Pixels are read from the shared atlas texture, so the sprite's rect origin has to be added to
  // any position within the sprite.
  EXPECT_EQ(white->texture->GetPixel(white->rect.x + 3, white->rect.y + 3), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(white->atlas, "Engine");
  EXPECT_TRUE(catalogue.Find("UI_Panel")->hasBorder());
  // The dash fills its own texture so lines can repeat it.
  const SpriteAtlas* dash = catalogue.FindAtlas("LineDash");
  ASSERT_NE(dash, nullptr);
  EXPECT_EQ(dash->texture().width(), 32);
  EXPECT_EQ(dash->texture().height(), 8);
  std::vector<std::string> names;
  for (const SpriteAtlas* a : catalogue.atlases()) names.push_back(a->name());
  EXPECT_EQ(names.front(), "Builtin");
  EXPECT_NE(std::find(names.begin(), names.end(), "Engine"), names.end());
}

TEST_F(SpriteCatalogueTest, PackedSpritesKeepToTheirOwnRectangles) {
  ASSERT_TRUE(LoadText(R"({"atlases":[{"name":"A","sprites":[
      {"series":"S_{n}","from":1,"to":30,"shape":"circle","size":[24,40]},
      {"name":"Wide","shape":"rect","size":[300,10]},
      {"name":"Tall","shape":"rect","size":[12,200],"pivot":[0.5,0],"pixelsPerUnit":50}]}]})"));
  const SpriteAtlas* atlas = catalogue.FindAtlas("A");
  ASSERT_NE(atlas, nullptr);
  // The series counts both ends, 1 to 30, which gives 30 sprites; Wide and Tall make 32.
  ASSERT_EQ(atlas->sprites().size(), 32u);
  const auto& sprites = atlas->sprites();
  for (size_t i = 0; i < sprites.size(); ++i) {
    const PixelRect& a = sprites[i]->rect;
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.width, atlas->texture().width());
    EXPECT_LE(a.y + a.height, atlas->texture().height());
    // Starting at i + 1 checks each pair once and keeps a sprite from being compared with itself.
    for (size_t j = i + 1; j < sprites.size(); ++j) {
      const PixelRect& b = sprites[j]->rect;
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching edges count as apart: x 0 with width 24 beside x 24 passes, because 24 <= 24.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << sprites[i]->name << " overlaps " << sprites[j]->name;
    }
  }
  const Sprite* tall = catalogue.Find("Tall");
  // At 50 pixels per unit, 12 x 200 pixels become 0.24 x 4 units. With the pivot at the bottom,
  // the centre lies half the height above it, at 2.
  EXPECT_EQ(tall->size(), (Vector2{12 / 50.0f, 4}));
  EXPECT_NEAR(tall->bounds().center.y, 2, 1e-5f);  // pivot at the bottom
}

// Four colours and six symbols give 24 pairs, just enough for 24 cards. Stepping through both
// lists together would repeat after 12 cards, the least common multiple of 4 and 6, so such a
// scheme would fail here.
TEST_F(SpriteCatalogueTest, FamilyMembersFromAStyleAllLookDifferent) {
  ASSERT_TRUE(LoadText(R"({
    "styles": {"card": {"shape":"portrait","size":[48,48],
                         "palette":["#D9534F","#3C8DDE","#4CAF6A","#F0B429"],
                         "symbols":["sword","shield","bolt","flame","leaf","star"]}},
    "atlases":[{"name":"Cards","sprites":[
      {"series":"Card_{n}","from":1,"to":24,"style":"card"},
      {"name":"Card_Special","style":"card","fill":"#FFFFFF","symbol":"crown"}]}]})"));
  // Copies only the sprite's own rectangle, row by row, into a list that a set can compare. Each
  // channel is widened to 32 bits first, because shifting a promoted int of 255 by 24 would
  // overflow.
  auto pixels = [&](const Sprite& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s.rect.height; ++y)
      for (int x = 0; x < s.rect.width; ++x) {
        Rgba8 p = s.texture->GetPixel(s.rect.x + x, s.rect.y + y);
        out.push_back(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
      }
    return out;
  };
  // A set drops equal pictures, so its final size is the number of distinct looks.
  std::set<std::vector<uint32_t>> looks;
  for (int n = 1; n <= 24; ++n) {
    const Sprite* s = catalogue.Find("Card_" + std::to_string(n));
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->rect.width, 48);
    looks.insert(pixels(*s));
  }
  EXPECT_EQ(looks.size(), 24u);
  // Neighbours differ in colour: their centres are not the same pixel.
  const Sprite* c1 = catalogue.Find("Card_1");
  const Sprite* c2 = catalogue.Find("Card_2");
  EXPECT_NE(c1->texture->GetPixel(c1->rect.x + 6, c1->rect.y + 24), c2->texture->GetPixel(c2->rect.x + 6, c2->rect.y + 24));
  EXPECT_NE(catalogue.Find("Card_Special"), nullptr);
}

struct BadEntryCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Pasted unchanged into the sprites array, so it may be any JSON value, even a bare number, but
  // it must parse: LoadText expects valid JSON.
  const char* entry;
  const char* message;  // part of the reported error
};

class BadEntryTest : public SpriteCatalogueTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadEntryTest, IsReportedWithWhereAndTheRestStillLoads) {
  const BadEntryCase& c = GetParam();
  // "Good" takes index 0 and the case's entry index 1, which is where the location sprites[1]
  // expected below comes from. The Duplicate case also relies on "Good" being there.
  SpriteCatalogueResult r = LoadText(std::string(R"({"styles":{"s":{"shape":"circle"}},"atlases":[{"name":"A","sprites":[)") +
                                     R"({"name":"Good","shape":"circle","size":[8,8]},)" + c.entry + "]}]}");
  EXPECT_FALSE(r.ok);
  // One fault must give one error, with no follow-up from Build. This is an assertion because
  // errors[0] is read next.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[0].find("test.json: atlases[0].sprites[1]"), std::string::npos) << r.errors[0];
  EXPECT_NE(catalogue.Find("Good"), nullptr);
}

// Each message is only a fragment, so the rest of the wording can change freely. In
// BorderLeavesNoCentre the borders 4 + 4 use up the whole 8-pixel side; in SeriesWithoutNumber,
// "Card" would give all three members the same name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadEntryTest,
    ::testing::Values(BadEntryCase{"UnknownShape", R"({"name":"X","shape":"blob"})", "unknown shape \"blob\""},
                      BadEntryCase{"UnknownSymbol", R"({"name":"X","symbol":"dragon"})", "unknown symbol \"dragon\""},
                      BadEntryCase{"UnknownStyle", R"({"name":"X","style":"nope"})", "unknown style \"nope\""},
                      BadEntryCase{"BadColour", R"({"name":"X","fill":"red"})", "\"fill\" must be a colour"},
                      BadEntryCase{"ZeroSize", R"({"name":"X","size":[0,8]})", "\"size\" must be"},
                      BadEntryCase{"HugeSize", R"({"name":"X","size":[8,5000]})", "\"size\" must be"},
                      BadEntryCase{"BorderLeavesNoCentre", R"({"name":"X","size":[8,8],"border":[4,0,4,0]})", "\"border\""},
                      BadEntryCase{"Duplicate", R"({"name":"Good"})", "already in the catalogue"},
                      BadEntryCase{"Placeholder", R"({"name":"Placeholder"})", "already in the catalogue"},
                      BadEntryCase{"NoName", R"({"shape":"circle"})", "needs a \"name\""},
                      BadEntryCase{"SeriesWithoutNumber", R"({"series":"Card","from":1,"to":3})", "{n}"},
                      BadEntryCase{"SeriesBackwards", R"({"series":"C_{n}","from":5,"to":1})", "\"from\"/\"to\""},
                      BadEntryCase{"NotAnObject", R"(42)", "must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteCatalogueTest, AnAtlasIsBuiltOnlyOnce) {
  ASSERT_TRUE(LoadText(R"({"atlases":[{"name":"A","sprites":[{"name":"One"}]}]})"));
  // LoadText has already built atlas A by now, so this second Add under the same name must be
  // refused and leave "One" in place.
  SpriteCatalogueResult again = LoadText(R"({"atlases":[{"name":"A","sprites":[{"name":"Two"}]}]})");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(catalogue.Find("Two"), nullptr);
  EXPECT_NE(catalogue.Find("One"), nullptr);
}

TEST_F(SpriteCatalogueTest, BrokenFilesAndFoldersAreReportedNotFatal) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_catalogue_test";
  std::filesystem::create_directories(dir);
  // The array is closed with the wrong bracket on the first line, hence the ":1:" expected after
  // the file name. The broken file also sorts ahead of the good one.
  std::ofstream(dir / "a_broken.json") << "{\"atlases\": [ }";
  std::ofstream(dir / "b_good.json") << R"({"atlases":[{"name":"B","sprites":[{"name":"Fine"}]}]})";
  SpriteCatalogueResult r = catalogue.LoadDirectory(dir.string());
  // Removed before the checks, since a failing ASSERT returns at once and would leave the folder
  // behind.
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("a_broken.json:1:"), std::string::npos) << r.errors[0];
  EXPECT_NE(catalogue.Find("Fine"), nullptr);

  SpriteCatalogueResult missing = catalogue.LoadDirectory("/no/such/folder");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.errors[0].find("/no/such/folder"), std::string::npos);
}

TEST_F(SpriteCatalogueTest, LookupsGiveNullOrThePlaceholder) {
  EXPECT_EQ(catalogue.Find("Nothing"), nullptr);
  // Addresses are compared, so the fallback must be the placeholder object itself, not an equal
  // copy. Nothing has been loaded or built, so it must exist from construction.
  EXPECT_EQ(&catalogue.GetOrPlaceholder("Nothing"), &catalogue.placeholder());
  EXPECT_EQ(catalogue.placeholder().texture->GetPixel(0, 0), (Rgba8{255, 0, 255, 255}));
}

}  // namespace
}  // namespace qm
