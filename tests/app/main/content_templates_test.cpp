// Every object template the game ships builds with the game's own component
// names. The layers' tests build only their own layers' templates; this one
// holds the whole content to the whole registry, so a misspelt component or
// field anywhere fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main/boot.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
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

}  // namespace
}  // namespace qm::testing
