/*
 * Binds a scene root's places in two steps: LoadFields only stores the paths, and Awake resolves
 * them into references. The lobby and battle roots add their own fields and call the base in both
 * steps, without which the five shared places would stay empty.
 */
#include "ui/ui_base_root.h"

#include "engine/assets/fields.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

// Must keep the order of the slots in UIBaseRoot::Awake, since name, path and slot share one
// index: index 2 reads "UIEffectRoot" and fills UIEffectRoot.
constexpr const char* kRootFields[5] = {"UICanvasRoot", "UIPopupRoot", "UIEffectRoot", "UIToastRoot", "UIPopoverRoot"};

// The battle display at `path`: its object's component that is an IUIDungeonView.
Ref<Component> BindDungeonView(const Component& owner, const std::string& path, std::string_view field) {
  Ref<Transform> place = BindPath<Transform>(owner, path, field);
  if (!place) return {};
  // Searches by interface rather than by a concrete class, so any component that implements it
  // will do; the first match wins.
  for (const auto& component : place->gameObject().components())
    if (dynamic_cast<IUIDungeonView*>(component.get())) return Ref<Component>(component.get());
  // The key joins object and field names, so two faulty fields on one root are reported
  // separately.
  Log::WarnOnce(owner.gameObject().name() + "." + std::string(field),
                "UI template " + owner.gameObject().name() + ": field " + std::string(field) + " finds no battle display at \"" + path + "\"");
  return {};
}

}  // namespace

bool UIBaseRoot::LoadFields(const Fields& fields) {
  for (int i = 0; i < 5; ++i) paths_[i] = fields.String(kRootFields[i]);
  return fields.ok();
}

void UIBaseRoot::Awake() {
  Ref<Transform>* slots[5] = {&UICanvasRoot, &UIPopupRoot, &UIEffectRoot, &UIToastRoot, &UIPopoverRoot};
  for (int i = 0; i < 5; ++i)
    if (!paths_[i].empty()) *slots[i] = BindPath<Transform>(*this, paths_[i], kRootFields[i]);
}

bool UIRootLobby::LoadFields(const Fields& fields) {
  stateRootPath_ = fields.String("UILobbyStateRoot");
  viewPath_ = fields.String("UILobbyView");
  return UIBaseRoot::LoadFields(fields);
}

void UIRootLobby::Awake() {
  UIBaseRoot::Awake();
  if (!stateRootPath_.empty()) UILobbyStateRoot = BindPath<Transform>(*this, stateRootPath_, "UILobbyStateRoot");
  if (!viewPath_.empty()) LobbyView = BindPath<UILobbyView>(*this, viewPath_, "UILobbyView");
}

bool UIRootDungeonArena::LoadFields(const Fields& fields) {
  viewPath_ = fields.String("UIDungeonArenaView");
  return UIBaseRoot::LoadFields(fields);
}

void UIRootDungeonArena::Awake() {
  UIBaseRoot::Awake();
  // An empty path leaves the reference empty without a warning; only a path that was given is
  // looked up.
  if (!viewPath_.empty()) ArenaView = BindDungeonView(*this, viewPath_, "UIDungeonArenaView");
}

bool UIRootDungeonPvP::LoadFields(const Fields& fields) {
  viewPath_ = fields.String("UIDungeonPvPView");
  return UIBaseRoot::LoadFields(fields);
}

void UIRootDungeonPvP::Awake() {
  UIBaseRoot::Awake();
  if (!viewPath_.empty()) PvPView = BindDungeonView(*this, viewPath_, "UIDungeonPvPView");
}

}  // namespace qm
