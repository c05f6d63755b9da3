// The shipped texts in every language the game offers: each key with an
// English text has one in each, with the same format markers, tags and line
// breaks, and every character of it is one the game's font draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/localize_manager.h"
#include "data/data.h"
#include "engine/core/utf8.h"
#include "engine/text/font_library.h"

namespace qm::testing {
namespace {

TableData& ShippedTables() {
  static TableData* tables = [] {
    auto* t = new TableData();
    TableLoadResult result = t->LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    EXPECT_TRUE(result.ok) << result.message;
    t->BuildAll();
    return t;
  }();
  return *tables;
}

const std::string& Column(const TableLocalizeData& row, SystemLanguage language) {
  switch (language) {
    case SystemLanguage::French: return row.fr;
    case SystemLanguage::German: return row.de;
    case SystemLanguage::Spanish: return row.es;
    default: return row.en;
  }
}

// What a translation must carry over unchanged, sorted: the {n} markers
// the screens fill, the markup tags and the line breaks.
std::vector<std::string> Fixed(const std::string& text) {
  static const std::regex pieces(R"(\{[^}]*\}|<[^>]*>|\n)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pieces); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + (p == "\n" ? std::string("\\n") : p);
  return out;
}

std::string Report(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(ContentLanguagesTest, EveryOfferedLanguageHasEveryTextWithTheEnglishMarkersAndTags) {
  std::vector<std::string> wrong;
  int checked = 0;
  for (SystemLanguage language : LocalizeManager::OfferedLanguages()) {
    if (language == SystemLanguage::English) continue;
    for (const TableLocalizeData& row : TableData::GetTableLocalizeDictionary(ShippedTables())) {
      if (row.en.empty()) continue;
      const std::string& text = Column(row, language);
      const std::string where = row.Key + " (" + std::to_string(int(language)) + ")";
      ++checked;
      if (text.empty()) {
        wrong.push_back(where + ": no text");
        continue;
      }
      if (Fixed(text) != Fixed(row.en))
        wrong.push_back(where + ": carries [" + Joined(Fixed(text)) + "], English [" + Joined(Fixed(row.en)) + "]");
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " texts:\n" << Report(wrong);
}

// The own names of the languages the table has columns for but the game
// does not offer: no screen shows them until their language is offered, and
// then the font must grow with it.
const std::set<std::string> kNamesOfLanguagesNotOffered = {"Localize_Language_2", "Localize_Language_3",
                                                           "Localize_Language_4", "Localize_Language_5"};

TEST(ContentLanguagesTest, EveryCharacterOfEveryOfferedTextIsDrawnByTheGameFont) {
  FontLibrary fonts(FindGameFont());
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  std::vector<std::string> wrong;
  for (SystemLanguage language : LocalizeManager::OfferedLanguages()) {
    for (const TableLocalizeData& row : TableData::GetTableLocalizeDictionary(ShippedTables())) {
      if (kNamesOfLanguagesNotOffered.count(row.Key)) continue;
      const std::string& text = Column(row, language);
      const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
      for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
        if (length == 0) {
          wrong.push_back(row.Key + " (" + std::to_string(int(language)) + "): invalid UTF-8");
          break;
        }
        const uint32_t codepoint = Utf8Decode(bytes + i, length);
        // Labels draw both faces; a line break is layout, not a glyph.
        if (codepoint != '\n' && !(fonts.HasGlyph(FontFace::Regular, codepoint) && fonts.HasGlyph(FontFace::Bold, codepoint)))
          wrong.push_back(row.Key + " (" + std::to_string(int(language)) + "): U+" + std::to_string(codepoint) + " '" +
                          text.substr(i, length) + "' is not in the font");
        i += length;
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << Report(wrong);
}

}  // namespace
}  // namespace qm::testing
