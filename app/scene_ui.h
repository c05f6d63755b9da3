// What the title and lobby states ask of the UI framework besides messages:
// switch the UI hub to the title's or the lobby's scene UI state, take a
// scene's UI root, and make the lobby's screen models before a first battle.
// The UI framework binds itself here per Engine; until something is bound
// these requests do nothing.
#pragma once

#include <string_view>

namespace qm {

// UI messages outside the message vocabulary.
namespace UIMessage {
// Sent to the UI hub when a title or lobby running state is entered.
inline constexpr std::string_view CompletedLoading = "CompletedLoading";
}  // namespace UIMessage

// The scene whose UI root is current.
enum class eSceneType : int { Title = 0, Lobby = 1, Arena = 2, PvP = 3 };

class ISceneUI {
 public:
  virtual ~ISceneUI() = default;
  // The UI hub switches at once to the title's loading UI state.
  virtual void EnterTitleUI() = 0;
  // The UI hub switches to the lobby's loading UI state at its next update.
  virtual void RequestLobbyUI() = 0;
  // The UI manager takes that scene's UI root from the loaded scene.
  virtual void OnChangeScene(eSceneType type) = 0;
  // The lobby's goods-bar and arena-tab models, made when missing.
  virtual void CreateLobbyModels() = 0;
};

class SceneUI {
 public:
  // Null unbinds. A bound object must outlive its binding.
  static void Bind(ISceneUI* ui);
  // Null while nothing is bound.
  static ISceneUI* Get();
};

}  // namespace qm
