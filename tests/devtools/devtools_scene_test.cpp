// The developer tools live only in the test build's own scene and its
// templates: no scene or template the game ships names one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "devtools/devtools_components.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, without an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DevToolsSceneTest, OnlyTheTestBuildsSceneNamesTheTools) {
  const fs::path content = QM_TEST_CONTENT_DIR;
  const fs::path ownScene = content / "scenes" / (std::string(kDevToolsSceneName) + ".json");
  const fs::path testScene = content / "scenes" / (std::string(kDevToolsTestSceneName) + ".json");
  const fs::path ownTemplates = content / "Prefab" / "DevTools";
  ASSERT_TRUE(fs::exists(ownScene));
  // Counts the files really searched; the check after the loop keeps the test from passing on an
  // empty or misplaced folder.
  int files = 0;
  for (const fs::path& folder : {content / "scenes", content / "Prefab"})
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // Only templates directly inside the DevTools folder are exempt; one in a subfolder is
      // searched like the rest.
      if (entry.path() == ownScene || entry.path() == testScene || entry.path().parent_path() == ownTemplates) continue;
      ++files;
      std::string text = Read(entry.path());
      // Blanks and newlines go first, so that a type entry matches however the JSON is spaced or
      // broken into lines.
      text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
      for (std::string_view name : kDevtoolsComponentNames)
        EXPECT_EQ(text.find("\"type\":\"" + std::string(name) + "\""), std::string::npos)
            << entry.path() << " names " << name;
    }
  EXPECT_GT(files, 10);
  // The opposite check: the tools' own scene must name them, or the names searched for above would
  // prove little.
  const std::string own = Read(ownScene);
  for (std::string_view name : {"Console", "CheatSystem"}) EXPECT_NE(own.find(std::string(name)), std::string::npos);
}

}  // namespace
}  // namespace qm
