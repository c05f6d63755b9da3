// Every localised label of the shipped templates fits its rectangle in every
// language the game offers: a one-line label is no wider than its rectangle,
// a wrapping one that cuts lines off is no taller. Rectangles are worked out
// from the templates' anchors and sizes on the canvas's reference screen, and
// texts are measured with the game's font as the label draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/runtime_feed.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/text/graphics.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

struct Box {
  float width = 0, height = 0;
};

Vector2 Vec(const JsonValue& transform, const char* name, Vector2 fallback) {
  const JsonValue* v = transform.Find(name);
  if (!v || v->Size() != 2) return fallback;
  return {(*v)[0].AsFloat(), (*v)[1].AsFloat()};
}

// A child's rectangle in its parent's, as the rect transform places it.
Box Place(const JsonValue& node, Box parent) {
  const JsonValue* transform = node.Find("transform");
  if (!transform) return parent;
  const Vector2 min = Vec(*transform, "anchorMin", {0.5f, 0.5f});
  const Vector2 max = Vec(*transform, "anchorMax", {0.5f, 0.5f});
  Vector2 delta = Vec(*transform, "sizeDelta", {100, 100});
  if (transform->Find("offsetMin") || transform->Find("offsetMax")) {
    const Vector2 lo = Vec(*transform, "offsetMin", {0, 0});
    const Vector2 hi = Vec(*transform, "offsetMax", {0, 0});
    delta = {hi.x - lo.x, hi.y - lo.y};
  }
  return {parent.width * (max.x - min.x) + delta.x, parent.height * (max.y - min.y) + delta.y};
}

struct KeyedLabel {
  std::string where, key;
  Box box;
  int fontSize = 32;
  bool bold = false, wrap = true, truncate = true, richText = true;
  float lineSpacing = 1;
};

void Collect(const JsonValue& node, Box parent, const std::string& where, std::vector<KeyedLabel>& out,
             bool root = false) {
  Box box = Place(node, parent);
  // A template's root without a size of its own along an axis takes it from
  // where it is shown: the screen, or a list as wide as the screen.
  if (root) {
    const JsonValue* transform = node.Find("transform");
    const bool sized = transform && (transform->Find("sizeDelta") || transform->Find("offsetMin"));
    if (!sized) box = parent;
    if (box.width <= 0) box.width = parent.width;
    if (box.height <= 0) box.height = parent.height;
  }
  KeyedLabel label;
  bool hasLabel = false;
  if (const JsonValue* components = node.Find("components"))
    for (const JsonValue& c : components->Items()) {
      const std::string_view type = c["type"].AsString();
      if (type == "LocalizeText" || type == "LocalizeTMP") label.key = std::string(c["key"].AsString());
      if (type != "Label") continue;
      hasLabel = true;
      if (const JsonValue* v = c.Find("fontSize")) label.fontSize = v->AsInt();
      if (const JsonValue* v = c.Find("bold")) label.bold = v->AsBool();
      if (const JsonValue* v = c.Find("wrap")) label.wrap = v->AsBool();
      if (const JsonValue* v = c.Find("richText")) label.richText = v->AsBool();
      if (const JsonValue* v = c.Find("lineSpacing")) label.lineSpacing = v->AsFloat();
      if (const JsonValue* v = c.Find("verticalOverflow")) label.truncate = v->AsString() != "Overflow";
    }
  if (hasLabel && !label.key.empty()) {
    label.where = where;
    label.box = box;
    out.push_back(label);
  }
  if (const JsonValue* children = node.Find("children"))
    for (const JsonValue& child : children->Items())
      Collect(child, box, where + "/" + std::string(child["name"].AsString()), out);
}

TEST(ContentLabelFit, EveryLocalisedTemplateLabelFitsItsRectangleInEveryOfferedLanguage) {
  Engine engine;
  InstallGraphics(engine);
  InstallUi(engine);
  const fs::path content(QM_TEST_CONTENT_DIR);
  TableLoadResult loaded = Data::Tables().LoadFile((content / "tbl_data/tbl_data.json").string());
  ASSERT_TRUE(loaded.ok) << loaded.message;
  // The texts as the game reads them, through the localisation manager.
  RuntimeFeed::FeedTables();
  LocalizeManager& localize = LocalizeManager::Instance();

  // Screens and popups stretch over the canvas, which keeps the reference
  // height; on the reference screen its width is the reference width.
  const Vector2 reference = engine.Service<UiSystem>().referenceResolution();
  std::vector<KeyedLabel> labels;
  for (const char* folder : {"Prefab", "ui"})
    for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
      if (entry.path().extension() != ".json") continue;
      JsonParseResult parsed = ReadJsonFile(entry.path().string());
      ASSERT_TRUE(parsed.ok) << entry.path();
      Collect(parsed.value, Box{reference.x, reference.y}, fs::relative(entry.path(), content).generic_string(),
              labels, true);
    }
  ASSERT_GT(labels.size(), 100u);

  GameObject& probe = engine.world().CreateObject("Probe");
  Label& measure = probe.AddComponent<Label>();
  std::vector<std::string> wrong;
  for (const KeyedLabel& l : labels) {
    if (!TableData::GetTableLocalizeData(l.key)) continue;  // a missing key is the templates test's to name
    measure.SetFontSize(l.fontSize);
    measure.SetBold(l.bold);
    measure.SetWrap(l.wrap);
    measure.SetRichText(l.richText);
    measure.SetLineSpacing(l.lineSpacing);
    for (SystemLanguage language : LocalizeManager::OfferedLanguages()) {
      localize.ChangeLanguage(int(language));
      const std::string text = LocalizeManager::Localize(l.key);
      measure.SetText(text);
      const std::string what = l.where + " " + l.key + " (" + std::to_string(int(language)) + ") \"" + text + "\"";
      // Half a unit of slack for the rounding of the glyph advances.
      if (!l.wrap) {
        const float width = measure.GetPreferredWidth();
        if (width > l.box.width + 0.5f)
          wrong.push_back(what + ": " + std::to_string(int(std::ceil(width))) + " wide in " +
                          std::to_string(int(l.box.width)));
      } else if (l.truncate) {
        const float height = measure.GetPreferredHeight(l.box.width);
        if (height > l.box.height + 0.5f)
          wrong.push_back(what + ": " + std::to_string(int(std::ceil(height))) + " tall in " +
                          std::to_string(int(l.box.height)));
      }
    }
  }
  localize.ChangeLanguage(LocalizeManager::kEnglish);
  localize.SetTexts({});
  std::string all;
  for (const std::string& w : wrong) all += w + "\n";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " labels do not fit:\n" << all;
}

}  // namespace
}  // namespace qm::testing
