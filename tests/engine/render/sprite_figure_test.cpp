// The battle figures as the shipped catalogue paints them: character rows and
// monster families told apart by silhouette, not only colour; skins visible
// at a glance; a row whose parts are missing drawing its kind's default
// figure, logged once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_figure.h"

namespace qm {
namespace {

// The opaque pixels of a picture on a grid anchored at its pivot, so figures
// of different canvas sizes stand on the same spot.
struct Mask {
  static constexpr int kSize = 200;
  std::vector<bool> on = std::vector<bool>(kSize * kSize, false);
  int count = 0;
};

Mask MaskOf(const Sprite& s) {
  Mask m;
  const int px = int(std::lround(s.pivot.x * s.rect.width));
  const int py = int(std::lround((1 - s.pivot.y) * s.rect.height));
  for (int y = 0; y < s.rect.height; ++y)
    for (int x = 0; x < s.rect.width; ++x) {
      if (s.texture->GetPixel(s.rect.x + x, s.rect.y + y).a < 128) continue;
      const int gx = x - px + Mask::kSize / 2, gy = y - py + Mask::kSize - 10;
      if (gx < 0 || gy < 0 || gx >= Mask::kSize || gy >= Mask::kSize) continue;
      m.on[size_t(gy) * Mask::kSize + gx] = true;
      ++m.count;
    }
  return m;
}

// Pixels in one silhouette only, as a share of the pixels in either.
float ShapeDifference(const Mask& a, const Mask& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.on.size(); ++i) {
    either += a.on[i] || b.on[i];
    one += a.on[i] != b.on[i];
  }
  return either ? float(one) / float(either) : 0;
}

// Pixels whose colour (or coverage) clearly changed, as a share of the pixels
// either picture covers.
float LookDifference(const Sprite& a, const Sprite& b) {
  if (a.rect.width != b.rect.width || a.rect.height != b.rect.height) return 1;
  int either = 0, changed = 0;
  for (int y = 0; y < a.rect.height; ++y)
    for (int x = 0; x < a.rect.width; ++x) {
      Rgba8 p = a.texture->GetPixel(a.rect.x + x, a.rect.y + y), q = b.texture->GetPixel(b.rect.x + x, b.rect.y + y);
      if (p.a < 128 && q.a < 128) continue;
      ++either;
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a) > 60;
    }
  return either ? float(changed) / float(either) : 0;
}

std::vector<std::string> CatalogueSprites(const std::string& file) {
  std::vector<std::string> out;
  JsonParseResult parsed = ReadJsonFile(std::string(QM_TEST_CONTENT_DIR) + "/catalogues/" + file);
  EXPECT_TRUE(parsed.ok) << file;
  const JsonValue& list = parsed.value["list"];
  for (size_t i = 0; i < list.Size(); ++i) out.emplace_back(list[i]["Sprite"].AsString());
  return out;
}

class ShippedFigureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    catalogue_ = new SpriteCatalogue;
    SpriteCatalogueResult r = catalogue_->LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites");
    Log::SetEcho(true);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  static const Sprite& Get(const std::string& name) {
    const Sprite* s = catalogue_->Find(name);
    EXPECT_NE(s, nullptr) << name;
    return s ? *s : catalogue_->placeholder();
  }
  static SpriteCatalogue* catalogue_;
};
SpriteCatalogue* ShippedFigureTest::catalogue_ = nullptr;

// A share no recolour reaches: colour changes leave the mask alone.
constexpr float kShapeShare = 0.08f;

TEST_F(ShippedFigureTest, EveryCharacterRowHasASilhouetteOfItsOwn) {
  const std::vector<std::string> rows = CatalogueSprites("Character.json");
  ASSERT_GE(rows.size(), 4u);
  std::vector<Mask> masks;
  for (const std::string& row : rows) {
    masks.push_back(MaskOf(Get(row)));
    // Readable at the field's size: a figure fills a good part of its canvas.
    const Sprite& s = Get(row);
    EXPECT_GT(masks.back().count, s.rect.width * s.rect.height / 5) << row;
  }
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_GT(ShapeDifference(masks[i], masks[j]), kShapeShare) << rows[i] << " and " << rows[j];
}

TEST_F(ShippedFigureTest, MonsterFamiliesAndCharactersAreToldApart) {
  // One of each family beside the first characters a player meets.
  const std::vector<std::string> names = {"Unit_10001",    "Unit_10002",    "Unit_10004",    "Monster_10001", "Monster_10003",
                                          "Monster_10007", "Monster_10010", "Monster_10015", "Monster_10024", "Monster_10050"};
  std::vector<Mask> masks;
  for (const std::string& n : names) masks.push_back(MaskOf(Get(n)));
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      EXPECT_GT(ShapeDifference(masks[i], masks[j]), kShapeShare) << names[i] << " and " << names[j];
  // The boss stands larger than a small raider.
  EXPECT_GT(masks[9].count, masks[3].count * 2);
}

TEST_F(ShippedFigureTest, EverySkinLooksUnlikeItsPlainUnit) {
  for (const std::string& skin : CatalogueSprites("Skin.json")) {
    // Unit_Skin_1000101 dresses Unit_10001.
    const std::string digits = skin.substr(std::string("Unit_Skin_").size());
    const std::string plain = "Unit_" + digits.substr(0, digits.size() - 2);
    EXPECT_GT(LookDifference(Get(skin), Get(plain)), 0.3f) << skin << " over " << plain;
  }
}

// A portrait's figure: the pixels unlike its panel's own tone.
Mask FigureInPortrait(const Sprite& s) {
  Mask m;
  const Rgba8 panel = s.texture->GetPixel(s.rect.x + 14, s.rect.y + 14);
  // Inside the panel only: the frame around it is alike on every card.
  for (int y = 14; y < s.rect.height - 14 && y < Mask::kSize; ++y)
    for (int x = 14; x < s.rect.width - 14 && x < Mask::kSize; ++x) {
      const Rgba8 p = s.texture->GetPixel(s.rect.x + x, s.rect.y + y);
      if (std::abs(p.r - panel.r) + std::abs(p.g - panel.g) + std::abs(p.b - panel.b) <= 60) continue;
      m.on[size_t(y) * Mask::kSize + x] = true;
      ++m.count;
    }
  return m;
}

// Pixels within a small distance of `c`, as a share of the picture.
float ShareOfColour(const Sprite& s, Rgba8 c) {
  int near = 0;
  for (int y = 0; y < s.rect.height; ++y)
    for (int x = 0; x < s.rect.width; ++x) {
      const Rgba8 p = s.texture->GetPixel(s.rect.x + x, s.rect.y + y);
      near += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 40;
    }
  return float(near) / float(s.rect.width * s.rect.height);
}

TEST_F(ShippedFigureTest, CardAndSkinPortraitsShowTheFiguresTheBattleShows) {
  // Each portrait wears its battle figure's body colour...
  struct Case {
    const char* portrait;
    Rgba8 body;
  } cases[] = {{"Img_Card_10001", {0x3C, 0x7D, 0xD8, 255}}, {"Img_Card_10004", {0xEC, 0xE6, 0xF5, 255}},
               {"Img_Skin_1000101", {0xB8, 0x89, 0x2B, 255}}};
  for (const Case& c : cases) EXPECT_GT(ShareOfColour(Get(c.portrait), c.body), 0.008f) << c.portrait;
  // ...and a fighter's portrait and a healer's differ in shape (a figure
  // four fifths of the panel's size, so by a smaller share than on the field).
  const Mask fighter = FigureInPortrait(Get("Img_Card_10001")), healer = FigureInPortrait(Get("Img_Card_10004"));
  EXPECT_GT(fighter.count, 92 * 122 / 6);
  EXPECT_GT(ShapeDifference(fighter, healer), 0.03f);
}

class FigurePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetOnce();
    Log::SetEcho(false);
    logId_ = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning && text.find("figure") != std::string_view::npos) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    Log::RemoveCallback(logId_);
    Log::SetEcho(true);
  }
  static SpriteCatalogueResult Load(SpriteCatalogue& catalogue) {
    JsonParseResult parsed = ParseJson(R"({
      "styles": {"unit": {"shape": "figure", "size": [100, 118], "pivot": [0.5, 0.04], "fill": "#3C7DD8",
                          "figure": {"kind": "fighter", "accent": "#B8C2CF"}}},
      "atlases": [{"name": "Figures", "sprites": [
        {"name": "Archer", "style": "unit", "figure": {"kind": "archer", "head": "hood", "weapon": "bow", "offhand": "quiver"}},
        {"name": "Fighter", "style": "unit", "figure": {"kind": "fighter", "head": "helmet", "weapon": "sword", "offhand": "buckler"}},
        {"name": "ArcherNoParts", "style": "unit", "figure": {"kind": "archer"}},
        {"name": "ArcherOddHat", "style": "unit", "figure": {"kind": "archer", "head": "tophat", "weapon": "bow"}},
        {"name": "NoFigure", "style": "unit"},
        {"name": "UnknownKind", "style": "unit", "figure": {"kind": "dragon", "head": "hood", "weapon": "bow"}}]}]})");
    EXPECT_TRUE(parsed.ok);
    SpriteCatalogueResult added = catalogue.Add(parsed.value, "figures.json");
    EXPECT_TRUE(added.ok);
    return catalogue.Build();
  }
  std::vector<std::string> warnings;
  int logId_ = 0;
};

TEST_F(FigurePartsTest, ARowMissingItsPartsDrawsItsKindsDefaultFigureLoggedOnce) {
  SpriteCatalogue catalogue;
  EXPECT_TRUE(Load(catalogue).ok) << "a figure short of parts is drawn, not refused";
  auto get = [&](const char* n) -> const Sprite& { return *catalogue.Find(n); };
  struct Case {
    const char* row;
    const char* drawnAs;
  } cases[] = {{"ArcherNoParts", "Archer"}, {"ArcherOddHat", "Archer"}, {"NoFigure", "Fighter"}, {"UnknownKind", "Fighter"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LookDifference(get(c.row), get(c.drawnAs)), 0.0f) << c.row;
    EXPECT_GT(MaskOf(get(c.row)).count, 100 * 118 / 5) << c.row << " is never blank";
  }
  EXPECT_GT(ShapeDifference(MaskOf(get("Archer")), MaskOf(get("Fighter"))), kShapeShare);
  ASSERT_EQ(warnings.size(), 4u);
  for (const Case& c : cases) {
    const bool named = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
      return w.find(std::string("(\"") + c.row + "\")") != std::string::npos && w.find("default") != std::string::npos;
    });
    EXPECT_TRUE(named) << c.row;
  }
  // Painting the same rows again says nothing new.
  SpriteCatalogue again;
  Load(again);
  EXPECT_EQ(warnings.size(), 4u);
}

// Each moving part stands in its own region, cut to what it covers, and put
// back at its joint at rest the parts give the whole figure again: a joint or
// pivot off by a pixel shows as a seam.
TEST_F(FigurePartsTest, PartsAtRestRebuildTheWholeFigure) {
  SpriteCatalogue catalogue;
  Load(catalogue);
  EXPECT_EQ(catalogue.FindFigureParts("Fighter@head"), nullptr) << "a part has no parts of its own";
  for (const char* name : {"Fighter", "Archer"}) {
    const FigurePartSet* set = catalogue.FindFigureParts(name);
    ASSERT_NE(set, nullptr) << name;
    const Sprite& whole = *catalogue.Find(name);
    EXPECT_EQ(set->whole, &whole);
    Mask rebuilt;
    int covered = 0;
    for (int i = 0; i < kFigurePartCount; ++i) {
      const Sprite* part = set->parts[i];
      ASSERT_NE(part, nullptr) << name << " " << FigurePartName(FigurePart(i));
      EXPECT_LT(part->rect.width * part->rect.height, whole.rect.width * whole.rect.height) << "cut to what it covers";
      covered += part->rect.width * part->rect.height;
      // The part's pixels, placed from its joint on the whole figure's grid.
      const Mask own = MaskOf(*part);
      const int dx = int(std::lround(set->joints[i].x * whole.pixelsPerUnit));
      const int dy = int(std::lround(set->joints[i].y * whole.pixelsPerUnit));
      for (int y = 0; y < Mask::kSize; ++y)
        for (int x = 0; x < Mask::kSize; ++x) {
          const int gx = x + dx, gy = y - dy;
          if (own.on[size_t(y) * Mask::kSize + x] && gx >= 0 && gy >= 0 && gx < Mask::kSize && gy < Mask::kSize)
            rebuilt.on[size_t(gy) * Mask::kSize + gx] = true;
        }
    }
    EXPECT_LT(covered, 2 * whole.rect.width * whole.rect.height) << name << ": the parts cost less than two whole pictures";
    // Rounding each part's pivot and joint to whole pixels leaves a rim.
    EXPECT_LT(ShapeDifference(rebuilt, MaskOf(whole)), 0.08f) << name;
  }
}

}  // namespace
}  // namespace qm
