// The monster information popup: what each key shows, a key without its row,
// parameters of the wrong type, closing by its button and the back key, and
// the lobby's router opening it.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "lobby_screen_fixture.h"

namespace qm::collectiontest {
namespace {

class MonsterInfoPopupTest : public CollectionFixture {
 protected:
  UIMonsterInfoPopupState* Open(ParamSet params) {
    hub->OnEvent(EventMessageManager::CreateMessage(EventName::OpenMonsterInfoPopup, std::move(params)), true);
    engine.Step();
    return Top<UIMonsterInfoPopupState>();
  }
  // Wraps a plain key as the message's parameter; the other overload takes any parameter set, so
  // that wrong types can be sent too.
  UIMonsterInfoPopupState* Open(const std::string& key) { return Open(CreateEventParam(key)); }
};

TEST_F(MonsterInfoPopupTest, ShowsEachMonstersNameIconAndDescription) {
  OpenOwner();
  struct Case {
    std::string key, name, desc, icon;
  };
  const Case cases[] = {
      {"Monster_10001", "Goblin Grunt", "Small, loud and always in a hurry.", "Icon_Monster_10001"},
      {"Monster_10002", "Goblin Slinger", "Throws stones from behind the others.", "Icon_Monster_10002"},
  };
  for (const Case& c : cases) {
    UIMonsterInfoPopupState* popup = Open(c.key);
    ASSERT_NE(popup, nullptr) << c.key;
    ASSERT_NE(popup->View(), nullptr) << c.key;
    UIMonsterInfoPopupView& view = *popup->View();
    EXPECT_EQ(TextOf(view.TextTitle), c.name) << c.key;
    EXPECT_EQ(TextOf(view.TextDesc), c.desc) << c.key;
    ASSERT_TRUE(view.ImageIcon);
    EXPECT_TRUE(view.ImageIcon->gameObject().activeInHierarchy());
    // Checked before the comparison, since two failed sprite lookups would both be null and pass
    // as equal.
    ASSERT_NE(view.ImageIcon->sprite(), nullptr);
    EXPECT_EQ(view.ImageIcon->sprite(), ResourceManager::GetSprite(c.icon));
    // Removal with true is finished after a single frame, whereas the button and back key test
    // below allows 0.6 seconds for each closing.
    popup->SelfRemove(true);
    engine.Step();
    EXPECT_EQ(owner->Popup, nullptr);
  }
}

TEST_F(MonsterInfoPopupTest, AKeyWithoutItsRowShowsEmptyFieldsLoggedOnceAndOtherParametersAreIgnored) {
  OpenOwner();
  int warnings = 0;
  // Counts only warnings that name the missing key, so unrelated log lines can't disturb the
  // result.
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("Monster_99999") != std::string_view::npos) ++warnings;
  });
  // Opened twice on purpose: both openings must show empty texts and a hidden icon, yet together
  // they may log one warning.
  for (int i = 0; i < 2; ++i) {
    UIMonsterInfoPopupState* popup = Open(std::string("Monster_99999"));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->View(), nullptr);
    EXPECT_EQ(TextOf(popup->View()->TextTitle), "");
    EXPECT_EQ(TextOf(popup->View()->TextDesc), "");
    EXPECT_FALSE(popup->View()->ImageIcon->gameObject().activeSelf());
    popup->SelfRemove(true);
    engine.Step();
  }
  // The callback holds a reference to the local counter, so it has to be gone before the test
  // returns.
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings, 1);

  // A known key, then openings whose parameters are not a key: the popup shows what it had.
  ASSERT_NE(Open(std::string("Monster_10001")), nullptr);
  Top<UIMonsterInfoPopupState>()->SelfRemove(true);
  engine.Step();
  // An integer in place of the key, then no parameter at all.
  for (ParamSet wrong : {ParamSet(CreateEventParam(7)), ParamSet()}) {
    UIMonsterInfoPopupState* popup = Open(wrong);
    ASSERT_NE(popup, nullptr);
    // The key from the earlier opening outlives that popup's removal, and a parameter that isn't a
    // string leaves it untouched.
    EXPECT_EQ(popup->Model->monsterKey, "Monster_10001");
    EXPECT_EQ(TextOf(popup->View()->TextTitle), "Goblin Grunt");
    popup->SelfRemove(true);
    engine.Step();
  }
}

TEST_F(MonsterInfoPopupTest, ItsButtonAndTheBackKeyCloseItAndItChangesNothing) {
  OpenOwner();
  // Taken before the first opening and compared after both closings, to show that viewing a
  // monster costs nothing.
  const int gold = User().gold, gem = User().gem;
  UIMonsterInfoPopupState* popup = Open(std::string("Monster_10001"));
  ASSERT_NE(popup, nullptr);
  Run(0.6);  // past the opening animation
  Tap(popup->View()->ButtonClose.Get());
  Run(0.6);
  EXPECT_EQ(owner->Popup, nullptr);
  // The owner must still be on the scene: closing takes one popup off the stack, not the one
  // beneath it.
  EXPECT_EQ(scene->Popup, owner) << "the close button closes the info popup only";

  ASSERT_NE(Open(std::string("Monster_10001")), nullptr);
  Run(0.6);
  BackKey();
  Run(0.6);
  EXPECT_EQ(owner->Popup, nullptr);
  EXPECT_EQ(User().gold, gold);
  EXPECT_EQ(User().gem, gem);
}

// Runs on the lobby screen's fixture, so the message is routed by the lobby and not by
// CollectionOwnerPopup.
class MonsterInfoRouterTest : public lobbytest::LobbyScreenFixture {};

TEST_F(MonsterInfoRouterTest, TheLobbyOpensTheRealPopupOnItsStack) {
  OpenLobby();
  UIStateManager::Send(EventName::OpenMonsterInfoPopup, std::string("Monster_10001"));
  engine.Step();
  // The popup is looked for directly on the lobby's own stack, and the cast gives null if the
  // router opened some other type.
  auto* popup = dynamic_cast<UIMonsterInfoPopupState*>(lobby->Popup);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->View(), nullptr);
  EXPECT_EQ(popup->View()->TextTitle->text(), "Goblin Grunt");
}

}  // namespace
}  // namespace qm::collectiontest
