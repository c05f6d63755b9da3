/*
 * Ties component names to the C++ classes that stand for them, in a single function that fills the
 * registry it is given. The registry has to be filled before a component is looked up by one of
 * these names.
 */
#include "ui/ui_components.h"

#include "engine/assets/component_registry.h"
#include "ui/localize_label.h"
#include "ui/notice_icon.h"
#include "ui/popup_contents.h"
#include "ui/ui_alert_popup.h"
#include "ui/tutorial_focus_object.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_base_root.h"
#include "ui/ui_lock_contents.h"
#include "ui/ui_lock_contents_multi.h"
#include "ui/ui_manager.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_title.h"
#include "ui/ui_popover.h"
#include "ui/ui_selector_group.h"
#include "ui/ui_toast.h"
#include "ui/zv_button.h"

namespace qm {

// The strings are independent of the class names: renaming a class changes nothing for data that
// uses the string, while changing a string breaks the data that still has the old one.
void RegisterUIComponents(ComponentRegistry& registry) {
  registry.Register<UILockContents>("UILockContents");
  registry.Register<UILockContentsMulti>("UILockContentsMulti");
  registry.Register<TutorialFocusObject>("TutorialFocusObject");
  registry.Register<UIManager>("UIManager");
  // The scene roots are registered by their concrete classes; their shared base UIBaseRoot gets no
  // name here.
  registry.Register<UIRootTitle>("UIRootTitle");
  registry.Register<UIRootLobby>("UIRootLobby");
  registry.Register<UIRootDungeonArena>("UIRootDungeonArena");
  registry.Register<UIRootDungeonPvP>("UIRootDungeonPvP");
  registry.Register<UILobbyView>("UILobbyView");
  // Two names share one class, so both battle displays get the same behaviour until one is
  // registered with a class of its own.
  registry.Register<UIDungeonViewStandIn>("UIDungeonArenaView");
  registry.Register<UIDungeonViewStandIn>("UIDungeonPvPView");
  registry.Register<UITutorialView>("UITutorialView");
  // Names carry no namespace: Zorvant::ZVButton is plain "ZVButton", so classes of the same name
  // in two namespaces would need different strings.
  registry.Register<Zorvant::ZVButton>("ZVButton");
  registry.Register<ButtonEx>("ButtonEx");
  registry.Register<Zorvant::UIATTPopupContents>("UIATTPopupContents");
  registry.Register<UIAlertPopupView>("UIAlertPopupView");
  registry.Register<UITitleView>("UITitleView");
  registry.Register<ui::LocalizeTMP>("LocalizeTMP");
  registry.Register<ui::LocalizeText>("LocalizeText");
  registry.Register<TextLinkReceiver>("TextLinkReceiver");
  registry.Register<UIToastView>("UIToastView");
  registry.Register<UIToastText>("UIToastText");
  registry.Register<UINoticeIcon>("UINoticeIcon");
  registry.Register<UISelectorGroup>("UISelectorGroup");
  registry.Register<UISelectorGroupMenuTab>("UISelectorGroupMenuTab");
  registry.Register<UIMenuTab>("UIMenuTab");
  registry.Register<UINoticeButton>("UINoticeButton");
  registry.Register<UINoticeButton_BattlePass>("UINoticeButton_BattlePass");
  registry.Register<UINoticeButton_GuideQuest>("UINoticeButton_GuideQuest");
  registry.Register<UIPopoverView>("UIPopoverView");
  registry.Register<UIPopoverText>("UIPopoverText");
  registry.Register<UIPopoverRewardIcon>("UIPopoverRewardIcon");
  registry.Register<UIPopoverRewardInfo>("UIPopoverRewardInfo");
}

}  // namespace qm
