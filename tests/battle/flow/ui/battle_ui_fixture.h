// The battle display's test world: the battle-unit fixture (real sliding
// units of every kind) with the UI toolkit, drawing, the shipped UI and
// effect pools, a battle record the test sets by hand, and the widget
// tests' recording scene state on the UI hub.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/dungeon_castle_data.h"
#include "data/dungeon_data.h"
#include "engine/render/framebuffer.h"
#include "foundation/event_param.h"
#include "ui/ui_state_manager.h"
#include "widget_fixture.h"

namespace qm::testing {

// The battle record of the display tests: one castle a team, set by hand.
class HudDungeon : public DungeonData {
 public:
  explicit HudDungeon(PlayerUserData& side) : mine(side), enemy(side) {}
  DungeonCastleData* GetCastle(eTeamType team) override {
    if (team == eTeamType::Mine) return &mine;
    if (team == eTeamType::Enemy) return &enemy;
    return nullptr;
  }
  DungeonCastleData mine, enemy;
};

class BattleUITest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shipped tables, each (from, to) text replaced first (once; the
  // text must be there), and their texts fed to localisation.
  void LoadShippedTables(const std::vector<std::pair<std::string, std::string>>& edits = {});
  // The same with the text edited by `edit`.
  void LoadShippedTables(const std::function<void(std::string&)>& edit);
  // A live copy of a shipped template under the test canvas.
  GameObject* Make(const std::string& templatePath);
  // A scene root template ("Prefab/UI/UIRootDungeonArena"), on its own canvas.
  GameObject* MakeRoot(const std::string& templatePath);
  // The record's numbers the display reads.
  HudDungeon& dungeon() { return *dungeon_; }
  // Steps frames of 0.02 s of real time for about `seconds` (time scale applies to game time).
  void RunReal(float seconds) { Run(seconds); }
  // What the UI hub's scene state got since the last call.
  std::vector<RecordingScene::Entry> Take();
  // The battle's UI state is left (after "LobbyScene"): its popups go with
  // it, the unclosable results lifted as the battle scene does; a new scene
  // state of type S takes its place.
  template <class S = RecordingScene>
  void LeaveScene() {
    if (hub->Popup) hub->Popup->SetPossibleClose(true);
    UIStateManager::Instance().SetNextStateImmediately<S>();
    hub = dynamic_cast<RecordingScene*>(UIStateManager::Instance().GetCurState());
    ASSERT_NE(hub, nullptr);
  }
  // Puts a popup's view on the test canvas, filling it, for a picture.
  void ShowOnScreen(Component& view);
  // Renders one frame.
  const Framebuffer& Frame();
  void SaveShot(const Framebuffer& frame, const std::string& name);

  RecordingScene* hub = nullptr;
  GameObject* canvas = nullptr;

 private:
  std::unique_ptr<TestSide> side_;
  HudDungeon* dungeon_ = nullptr;
  GameObject* screenRoot_ = nullptr;
};

// Pixel rows count from the top of the image.
bool Near(Rgba8 got, Rgba8 want, int tolerance = 14);

}  // namespace qm::testing
