// Every object template the game ships builds with the game's own component
// names. The layers' tests build only their own layers' templates; this one
// holds the whole content to the whole registry, so a misspelt component or
// field anywhere fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main/boot.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/text/graphics.h"
#include "engine/ui/ui_install.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

TEST(ContentTemplates, EveryShippedTemplateBuildsWithTheGamesComponents) {
  Engine engine;
  Resources& resources = InstallResources(engine);
  InstallGraphics(engine);
  InstallUi(engine);
  RegisterGameComponents(engine.Service<ComponentRegistry>());
  std::vector<std::string> problems;
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) problems.emplace_back(text);
  });
  const fs::path content(QM_TEST_CONTENT_DIR);
  int count = 0;
  for (const char* folder : {"Prefab", "ui"})
    for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string path = fs::relative(entry.path(), content).replace_extension().generic_string();
      EXPECT_NE(resources.LoadTemplate(path), nullptr) << path;
      ++count;
    }
  Log::RemoveCallback(id);
  EXPECT_GT(count, 100);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// Labels whose objects carry no localisation key and whose template text
// holds letters, as "file: path = text"; and every key the labels name.
void FindUnkeyedLabels(const JsonValue& node, const std::string& path, const std::string& file,
                       std::vector<std::string>& out, std::vector<std::string>& keys) {
  bool keyed = false;
  std::string text;
  if (const JsonValue* components = node.Find("components"))
    for (const JsonValue& c : components->Items()) {
      const std::string_view type = c["type"].AsString();
      if (type == "LocalizeText" || type == "LocalizeTMP") {
        keyed = true;
        keys.emplace_back(c["key"].AsString());
      }
      if (type == "Label") text = std::string(c["text"].AsString());
    }
  // A lone glyph (a close cross, an info mark) is a symbol, not a word.
  const bool words = text.size() > 1 && std::any_of(text.begin(), text.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
  if (words && !keyed) out.push_back(file + ": " + path + " = " + text);
  if (const JsonValue* children = node.Find("children"))
    for (const JsonValue& child : children->Items())
      FindUnkeyedLabels(child, path + "/" + std::string(child["name"].AsString()), file, out, keys);
}

// Every word a player reads comes from the localisation table: a template's
// label holds words only with its key (a label the code fills starts empty),
// and the table has a row for each key.
// The developers' own screens (the demo and the widget gallery) are exempt.
TEST(ContentTemplates, EveryWordInATemplateHasItsLocalisationKey) {
  const fs::path content(QM_TEST_CONTENT_DIR);
  std::vector<std::string> unkeyed, keys;
  for (const char* folder : {"Prefab", "ui"})
    for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string file = fs::relative(entry.path(), content).generic_string();
      if (file == "ui/DemoScreen.json" || file == "ui/WidgetGallery.json") continue;
      JsonParseResult parsed = ReadJsonFile(entry.path().string());
      ASSERT_TRUE(parsed.ok) << file;
      FindUnkeyedLabels(parsed.value, "", file, unkeyed, keys);
    }
  for (const std::string& label : unkeyed) ADD_FAILURE() << label;
  JsonParseResult table = ReadJsonFile((content / "tbl_data/tbl_data.json").string());
  ASSERT_TRUE(table.ok);
  EXPECT_GT(keys.size(), 50u);
  for (const std::string& key : keys) EXPECT_TRUE(table.value.Contains(key)) << key << " has no row";
}

}  // namespace
}  // namespace qm::testing
