// A language switch with the lobby open: every localised label the lobby
// shows is rewritten in the new language at once, and one hidden during the
// switch shows the new language when it is shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localize_manager.h"
#include "foundation/event_name.h"
#include "lobby_screen_fixture.h"
#include "ui/localize_label.h"

namespace qm::lobbytest {
namespace {

class LobbyLanguageTest : public LobbyScreenFixture {
 protected:
  ~LobbyLanguageTest() override { LocalizeManager::Instance().ChangeLanguage(LocalizeManager::kEnglish); }

  // The localised labels under the lobby's view that a player sees now.
  std::vector<ui::LocalizeText*> Shown() const {
    std::vector<ui::LocalizeText*> all, shown;
    View()->gameObject().GetComponentsInChildren(all, true);
    for (ui::LocalizeText* l : all)
      if (l->gameObject().activeInHierarchy()) shown.push_back(l);
    return shown;
  }
  // Whether a label under the lobby's view shows `text` now.
  bool Shows(const std::string& text) const {
    std::vector<Label*> all;
    View()->gameObject().GetComponentsInChildren(all, false);
    for (Label* l : all)
      if (l->text() == text) return true;
    return false;
  }
  static std::string LabelText(const ui::LocalizeText& l) {
    const Label* label = l.gameObject().GetComponent<Label>();
    return label ? label->text() : std::string("(no label)");
  }
};

TEST_F(LobbyLanguageTest, FrenchRewritesTheShownLabelsAndAReShownOne) {
  OpenLobby();
  ASSERT_NE(View(), nullptr);
  Run(0.5);
  const std::vector<ui::LocalizeText*> shown = Shown();
  ASSERT_GE(shown.size(), 5u) << "the tab bar's labels at least";
  for (ui::LocalizeText* l : shown) EXPECT_EQ(LabelText(*l), LocalizeManager::Localize(l->key())) << l->key();

  // One the player does not see during the switch: the arena tab's battle label.
  ui::LocalizeText* hidden = nullptr;
  for (ui::LocalizeText* l : shown)
    if (l->key() == "Localize_UI_BATTLE") hidden = l;
  ASSERT_NE(hidden, nullptr);
  const std::string english = LabelText(*hidden);
  hidden->gameObject().SetActive(false);

  LocalizeManager::Instance().ChangeLanguage(int(SystemLanguage::French));
  engine.Step();
  int rewritten = 0;
  for (ui::LocalizeText* l : shown) {
    if (l == hidden) continue;
    const TableLocalizeData* row = TableData::GetTableLocalizeData(l->key());
    ASSERT_NE(row, nullptr) << l->key();
    EXPECT_EQ(LabelText(*l), row->fr) << l->key();
    rewritten += row->fr != row->en;
  }
  EXPECT_GE(rewritten, 4) << "the tab names read differently in French";
  // The language popup then has the arena tab redraw the texts it sets itself.
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
  engine.Step();
  EXPECT_TRUE(Shows(TableData::GetTableLocalizeData("Localize_ArenaName_1")->fr)) << "the arena's name";
  SaveShot(Frame(), "lobby_french");

  hidden->gameObject().SetActive(true);
  EXPECT_EQ(LabelText(*hidden), TableData::GetTableLocalizeData("Localize_UI_BATTLE")->fr);
  EXPECT_NE(LabelText(*hidden), english);
}

}  // namespace
}  // namespace qm::lobbytest
