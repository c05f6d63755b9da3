// The UI manager: the current scene's root and views by scene kind, the
// battle display by battle kind, the screen lock as a switch, and the
// count-up of counters with one tween per counter.
#include <gtest/gtest.h>

#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/object_template.h"
#include "engine/json/json.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

// A battle scene's root with only its display's place: the shipped roots
// carry the battle display, whose parts this layer does not know.
ObjectTemplate BattleRoot(const std::string& kind) {
  std::string text = R"({"name": "UIRootDungeon)" + kind + R"(", "transform": {"type": "RectTransform"},
    "components": [{"type": "UIRootDungeon)" + kind + R"(", "UIPopupRoot": "PopupRoot", "UIDungeon)" + kind +
                     R"(View": "DungeonView"}],
    "children": [{"name": "DungeonView", "components": [{"type": "UIDungeon)" + kind + R"(View"}]},
                 {"name": "PopupRoot", "transform": {"type": "RectTransform"}}]})";
  return ObjectTemplate("Test/UIRootDungeon" + kind, "test", ParseJson(text).value);
}

class UIManagerTest : public UIFixture {};

TEST_F(UIManagerTest, GettersFollowTheCurrentSceneRootAndAreNullForOtherKinds) {
  UIManager& manager = MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
  ASSERT_NE(manager.UIPopupRoot(), nullptr);
  EXPECT_EQ(manager.UIPopupRoot()->gameObject().name(), "PopupRoot");
  EXPECT_NE(manager.UIToastRoot(), nullptr);
  EXPECT_NE(manager.UIPopoverRoot(), nullptr);
  EXPECT_NE(manager.GetUILobbyView(), nullptr);
  EXPECT_NE(manager.UILobbyStateRoot(), nullptr);
  EXPECT_EQ(manager.GetUIDungeonArenaView(), nullptr);
  EXPECT_EQ(manager.GetUIDungeonPvPView(), nullptr);
  EXPECT_EQ(manager.GetIUIDungeonView(), nullptr) << "no arena display outside a battle scene";

  ObjectTemplate arenaRoot = BattleRoot("Arena"), pvpRoot = BattleRoot("PvP");
  GameObject* arena = engine.FindService<Resources>()->Instantiate(arenaRoot);
  GameObject* pvp = engine.FindService<Resources>()->Instantiate(pvpRoot);
  ASSERT_TRUE(arena && pvp);
  manager.OnChangeScene(eSceneType::Arena);
  EXPECT_EQ(manager.GetUILobbyView(), nullptr);
  EXPECT_EQ(manager.UILobbyStateRoot(), nullptr);
  ASSERT_NE(manager.GetUIDungeonArenaView(), nullptr);
  EXPECT_EQ(manager.GetIUIDungeonView(), dynamic_cast<IUIDungeonView*>(manager.GetUIDungeonArenaView()));
  EXPECT_EQ(manager.GetUIDungeonPvPView(), nullptr);

  manager.OnChangeScene(eSceneType::PvP);
  Data::Game().DungeonType = eDungeonType::PvP;
  EXPECT_EQ(manager.GetIUIDungeonView(), dynamic_cast<IUIDungeonView*>(manager.GetUIDungeonPvPView()));
  Data::Game().DungeonType = eDungeonType::Arena;
  EXPECT_EQ(manager.GetIUIDungeonView(), nullptr) << "the arena display, which this scene lacks";
  Data::Game().DungeonType = eDungeonType::None;

  // A scene without a root of its kind leaves the manager without one.
  manager.OnChangeScene(eSceneType::Title);
  EXPECT_EQ(manager.UIPopupRoot(), nullptr);
  EXPECT_EQ(manager.UICanvasRoot(), nullptr);
}

TEST_F(UIManagerTest, TheScreenLockIsASwitchNotACount) {
  UIManager& manager = MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
  ASSERT_TRUE(manager.GoSreenLock);
  EXPECT_FALSE(manager.GoSreenLock->gameObject().activeSelf());
  manager.SetLockScreen(true);
  manager.SetLockScreen(true);
  EXPECT_TRUE(manager.GoSreenLock->gameObject().activeSelf());
  manager.SetLockScreen(false);
  EXPECT_FALSE(manager.GoSreenLock->gameObject().activeSelf());
}

TEST_F(UIManagerTest, ALockTakenOnOneScreenIsLetGoWhenTheSceneChanges) {
  // The lobby's experience flight locks the screen until it lands; a battle
  // entered before the landing took no sling touch at all.
  UIManager& manager = MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
  ASSERT_TRUE(manager.GoSreenLock);
  manager.SetLockScreen(true);
  manager.OnChangeScene(eSceneType::Arena);
  EXPECT_FALSE(manager.GoSreenLock->gameObject().activeSelf());
}

TEST_F(UIManagerTest, CountersShareOneTweenAndADropJumpsAtOnce) {
  std::vector<int> shown;
  auto report = [&](int v) { shown.push_back(v); };
  TweenOf<int> tween = UIManager::TweenGoods({}, 0, 100, report);
  engine.StepSeconds(0.2);
  ASSERT_FALSE(shown.empty());
  TweenOf<int> second = UIManager::TweenGoods(tween, 40, 200, report);
  EXPECT_EQ(second, tween) << "the same tween, re-aimed";
  EXPECT_EQ(engine.Service<TweenSystem>().activeCount(), 1u);
  engine.StepSeconds(0.6);
  EXPECT_EQ(shown.back(), 200);

  shown.clear();
  TweenOf<int> third = UIManager::TweenGoods(second, 200, 220, report);
  engine.StepSeconds(0.1);
  TweenOf<int> dropped = UIManager::TweenGoods(third, 120, 80, report);
  std::vector<int> afterDrop(shown.end() - 1, shown.end());
  EXPECT_EQ(afterDrop, std::vector<int>{80});
  size_t count = shown.size();
  engine.StepSeconds(0.6);
  EXPECT_EQ(shown.size(), count) << "the running count stopped: 80 reported once";
  EXPECT_EQ(dropped, third);

  // An increase to the same value still runs and reports it.
  shown.clear();
  UIManager::TweenGoods({}, 100, 100, report);
  engine.StepSeconds(0.3);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 100);
}

}  // namespace
}  // namespace qm::uitest
