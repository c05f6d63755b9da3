// The required-key list: each key stands in one place, so a key added to a
// range is not also written out by name (where a later edit would miss it).
#include "data/content_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::testing {
namespace {

TEST(ContentKeysTest, NoNamedKeyIsAlsoBuiltAndNoneRepeats) {
  const std::vector<std::string> built = BuiltContentKeys();
  const std::set<std::string, std::less<>> builtSet(built.begin(), built.end());
  EXPECT_EQ(builtSet.size(), built.size()) << "a range gives a key another range gives";
  std::set<std::string_view> named;
  for (std::span<const std::string_view> list : kNamedKeyLists) {
    for (std::string_view key : list) {
      EXPECT_TRUE(named.insert(key).second) << key << " is named twice";
      EXPECT_FALSE(builtSet.count(key)) << key << " is named and also built by a range";
    }
  }
  EXPECT_EQ(RequiredContentKeys().size(), named.size() + built.size());
}

}  // namespace
}  // namespace qm::testing
