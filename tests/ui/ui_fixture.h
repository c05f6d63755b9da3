// An engine with the UI installed and the game's UI content: the UI and
// popup pools, the resource manager's sprites, the UI manager with a lobby
// root made from its template, memory tables for texts and sounds, and the
// UI hub. Screenshots of its frames can be checked by pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_components.h"
#include "app/localize_manager.h"
#include "app/sound_table.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "app/sound_manager.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"
#include "tests/engine/core/painted_cache.h"

namespace qm::uitest {

inline EngineConfig FixtureConfig() {
  EngineConfig config = test::WithPaintedCache();
  config.seed = 11;
  return config;
}

class UIFixture : public ::testing::Test {
 protected:
  // `registerMore` adds the components of higher layers (the widgets)
  // before any template is read.
  explicit UIFixture(void (*registerMore)(ComponentRegistry&) = nullptr) : engine(FixtureConfig()) {
    Log::SetEcho(false);
    Log::ResetOnce();
    engine.SetScreenSize(540, 960);
    InstallUi(engine);
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    RegisterRenderComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterAppComponents(registry);
    RegisterUIComponents(registry);
    if (registerMore) registerMore(registry);
    engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    AddText("Localize_Common_8", "OK");
    AddText("Localize_Common_9", "Cancel");
    AddText("Localize_Common_10", "Notice");
    // Each sound on the effect source with its own clip, so a test can tell which played.
    SoundTable& sounds = SoundTable::Get();
    sounds.rows["Sound_SFX_UI_1"] = {"ui_click", 0.5f, eSoundPlayType::PlaySFX};
    sounds.rows["Sound_SFX_UI_24"] = {"ui_open", 0.5f, eSoundPlayType::PlaySFX};
    sounds.rows["Sound_SFX_UI_Custom"] = {"ui_reward", 0.5f, eSoundPlayType::PlaySFX};
    GameObject& managers = engine.world().CreateObject("Managers");
    pools = &managers.AddComponent<PoolManager>();
    pools->InitializePool(PoolName::UI);
    pools->InitializePool(PoolName::UIPopup);
    resources = &managers.AddComponent<ResourceManager>();
    resources->Initialize();
    hub = &UIStateManager::Instance();
  }
  ~UIFixture() override {
    LocalizeManager::Instance().SetTexts({});
    LocalizeManager::Instance().ChangeLanguage(LocalizeManager::kEnglish);
    Log::SetEcho(true);
  }

  void AddText(const std::string& key, const std::string& en, const std::string& fr = {}) {
    LocalizeText row;
    row.en = en;
    row.fr = fr;
    texts.emplace_back(key, row);
    LocalizeManager::Instance().SetTexts(texts);
  }

  // The UI manager with the root of `rootTemplate` ("Prefab/UI/UIRootLobby") current.
  UIManager& MakeManager(const std::string& rootTemplate, eSceneType type) {
    GameObject* root = (*engine.FindService<Resources>()).Instantiate(rootTemplate);
    EXPECT_NE(root, nullptr) << rootTemplate;
    GameObject* managerObject = (*engine.FindService<Resources>()).Instantiate("Prefab/UI/UIManager");
    EXPECT_NE(managerObject, nullptr);
    UIManager* manager = managerObject ? managerObject->GetComponent<UIManager>() : nullptr;
    if (manager) manager->OnChangeScene(type);
    return *manager;
  }

  // The clip last set on the sound manager's effect source; empty when none.
  std::string LastEffectClip() {
    if (!SoundManager::IsValid()) return {};
    const ClipPtr& clip = SoundManager::Instance().audioSourceSFX()->clip();
    return clip ? clip->name : std::string();
  }

  // Renders one frame and returns the framebuffer.
  const Framebuffer& Frame() {
    engine.Step();
    return engine.Service<RenderSystem>().framebuffer();
  }
  // Writes the frame for a developer to look at when QM_UI_SHOTS names a folder.
  void SaveShot(const Framebuffer& frame, const std::string& name) {
    if (const char* dir = std::getenv("QM_UI_SHOTS")) frame.SavePng(std::string(dir) + "/" + name + ".png");
  }

  Engine engine;
  std::vector<std::pair<std::string, LocalizeText>> texts;
  PoolManager* pools = nullptr;
  ResourceManager* resources = nullptr;
  UIStateManager* hub = nullptr;
};

// Pixel rows count from the top of the image.
inline bool Near(Rgba8 got, Rgba8 want, int tolerance = 12) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

}  // namespace qm::uitest

#include "app/game_state_base.h"
#include "app/game_state_manager.h"

namespace qm::uitest {

// Counts what reaches the game-state hub ("OnGotoScene" from the title).
class GameHubRecorder : public GameSubState_Base {
 public:
  static inline std::vector<std::string>* log = nullptr;
  void OnEvent(EventMessage& msg) override {
    if (log) log->push_back(msg.Msg);
  }
};

// The game-state hub with a recorder of its messages in `into`.
inline void RecordGameHub(std::vector<std::string>& into) {
  GameHubRecorder::log = &into;
  GameStateManager::Instance().AddSubStateImmediately<GameHubRecorder>();
}

}  // namespace qm::uitest
