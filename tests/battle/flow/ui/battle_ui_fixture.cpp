/*
 * Builds and takes down the world in which the battle's UI tests run. SetUp installs drawing and
 * the UI toolkit, registers the component types, fills the pools, puts a recording scene state on
 * the UI hub and gives the game a dungeon record that the test also reaches through its own
 * pointer. Templates are instantiated either under the test canvas or as roots of their own, and
 * Frame steps the engine once before handing out the picture. The table loaders edit the shipped
 * text before it is parsed, so a test can change a value without a file of its own.
 */
#include "battle_ui_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app_components.h"
#include "app/pool_manager.h"
#include "battle/flow/ui/battle_ui_components.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/runtime_feed.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/text/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "ui/ui_components.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/widget_components.h"

namespace qm::testing {

// The order matters: the services come before the registry that is fetched from the engine, and
// the component types are registered before the pools and templates that are built from them.
void BattleUITest::SetUp() {
  BattleTest::SetUp();
  engine.SetScreenSize(540, 960);
  InstallGraphics(engine);
  InstallUi(engine);
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterUIComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterBattleUIComponents(registry);
  PoolManager* pools = PoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  pools->InitializePool(PoolName::UI);
  pools->InitializePool(PoolName::UIPopup);
  pools->InitializePool(PoolName::Effect);
  UIStateManager::Instance().SetNextStateImmediately<RecordingScene>();
  hub = dynamic_cast<RecordingScene*>(UIStateManager::Instance().GetCurState());
  ASSERT_NE(hub, nullptr);
  side_ = std::make_unique<TestSide>(game());
  auto record = std::make_unique<HudDungeon>(*side_);
  // The game takes ownership in the next step, so the typed pointer is taken first. It is valid
  // for as long as the game keeps this record.
  dungeon_ = record.get();
  game().dungeonData = std::move(record);
  canvas = &engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  // The screen is exactly half of 1080 by 1920 in both directions, so the layout keeps its
  // proportions.
  canvas->AddComponent<Canvas>().FitToScreen(540, 960, Vector2{1080, 1920});
}

void BattleUITest::LoadShippedTables(const std::vector<std::pair<std::string, std::string>>& edits) {
  LoadShippedTables([&edits](std::string& tables) {
    for (const auto& [from, to] : edits) {
      // Edits apply in order, each to the text left by the one before, and replace the first match
      // alone. A missing text fails the test, but the assertion leaves just this lambda, so the
      // loading after it still runs.
      size_t at = tables.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      tables.replace(at, from.size(), to);
    }
  });
}

void BattleUITest::LoadShippedTables(const std::function<void(std::string&)>& edit) {
  std::ifstream file(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  std::stringstream text;
  text << file.rdbuf();
  std::string tables = text.str();
  edit(tables);
  TableLoadResult result = Data::Tables().LoadText(tables, "shipped");
  ASSERT_TRUE(result.ok) << result.message;
  // The feed follows a successful load, so the texts come from the tables just read and not from
  // earlier ones.
  RuntimeFeed::FeedTables();
}

void BattleUITest::TearDown() {
  // The record was built from side_, so it goes while that side and the game still exist.
  game().dungeonData.reset();
  BattleTest::TearDown();
}

GameObject* BattleUITest::Make(const std::string& templatePath) {
  return engine.FindService<Resources>()->Instantiate(templatePath, &canvas->transform());
}

GameObject* BattleUITest::MakeRoot(const std::string& templatePath) {
  return engine.FindService<Resources>()->Instantiate(templatePath);
}

std::vector<RecordingScene::Entry> BattleUITest::Take() {
  std::vector<RecordingScene::Entry> out;
  // The swap hands over the recorded messages and leaves the hub's list empty, so the next call
  // returns newer ones alone.
  out.swap(hub->received);
  return out;
}

void BattleUITest::ShowOnScreen(Component& view) {
  // The battle scene's own root scales its canvas to the screen.
  if (!screenRoot_) screenRoot_ = MakeRoot("Prefab/UI/UIRootDungeonArena");
  Transform* popups = screenRoot_ ? screenRoot_->transform().Find("PopupRoot") : nullptr;
  ASSERT_NE(popups, nullptr);
  view.transform().SetParent(popups, false);
  if (auto* rect = dynamic_cast<RectTransform*>(&view.transform()))
    rect->SetPlacement(Vector2{0, 0}, Vector2{1, 1}, Vector2{0, 0}, Vector2{0, 0});
}

const Framebuffer& BattleUITest::Frame() {
  // The step comes first so that changes the test has just made are in the picture. The result is
  // a reference to the render system's own buffer, so its pixels are to be read before the next
  // step.
  engine.Step();
  return engine.Service<RenderSystem>().framebuffer();
}

void BattleUITest::SaveShot(const Framebuffer& frame, const std::string& name) {
  // Without the environment variable getenv returns null and no picture is written.
  if (const char* dir = std::getenv("QM_UI_SHOTS")) frame.SavePng(std::string(dir) + "/" + name + ".png");
}

// Each colour channel is compared by itself and alpha is ignored. With the default tolerance of
// 14, a red of 226 matches 240 and 225 does not.
bool Near(Rgba8 got, Rgba8 want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

}  // namespace qm::testing
