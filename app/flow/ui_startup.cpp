#include "app/flow/ui_startup.h"

#include "app/flow/game_popups.h"

#include "battle/flow/ui/ui_battle_find_invader.h"
#include "data/game_data_services.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_install.h"
#include "lobby/lobby_scene_binding.h"
#include "ui/notice_icon.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"

namespace qm {

void InstallGameUI(Engine& engine) {
  InstallUi(engine);
  UIStateManager::Instance();
  SceneUI::Bind(&engine.Service<LobbySceneBinding>());
  engine.Service<GameDataServices>().notice = &NoticeIconManager::Instance();
  // The lobby opens the battle's pre-battle popup by name: the lobby sits
  // above the battle screens and so cannot name the class itself.
  UIPopupRegistry::Current().Add<UIBattleFindInvaderState>("UIBattleFindInvaderState");
  RegisterGamePopups(UIPopupRegistry::Current());
}

bool AnswerStartupPopupsHeadless(Engine& engine) {
  InputState& input = engine.Service<InputState>();
  if (!engine.config().headless || input.scriptPlaying()) return false;
  Resources* resources = engine.FindService<Resources>();
  std::optional<std::string> text = resources ? resources->LoadText(std::string(kStartupTapScript)) : std::nullopt;
  if (!text) {
    Log::Error("The start-up tap script " + std::string(kStartupTapScript) + " is missing");
    return false;
  }
  InputScriptParseResult parsed = ParseInputScript(*text);
  if (!parsed.ok()) {
    Log::Error(parsed.ErrorText(std::string(kStartupTapScript)));
    return false;
  }
  // Whatever the taps answer stays in this run: the player still sees the
  // terms and the prologue in a window.
  engine.prefs() = Preferences();
  input.PlayScript(std::move(parsed.script));
  return true;
}

}  // namespace qm
