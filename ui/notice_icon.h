// Notice marks on screen: the mark widget (a dot for Notice or New, a
// counter for Count), the registry that knows the one widget on screen per
// place and renews it when the game data says the place's mark may have
// changed, and the buttons that light up (yellow face, looping shine) while
// their place has a mark. A destroyed widget is never reached.
#pragma once

#include <array>
#include <map>
#include <string>

#include "data/game_data_services.h"
#include "data/profile_enums.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_shine.h"
#include "foundation/singleton.h"

namespace qm {

class UINoticeIcon : public Component {
 public:
  // None: a widget its owner drives directly, never registered.
  eNoticeIconType IconType = eNoticeIconType::None;
  eNoticeMarkType markType = eNoticeMarkType::None;
  Ref<Transform> Offset;
  Ref<Transform> GoNotice;
  Ref<Transform> GoCount;
  Ref<Label> TextCount;

  // Registers for the place (none for None) and shows the last mark again.
  void OnEnter(eNoticeIconType iconType);
  void OnRenewal() { OnRenewal(markType); }
  void OnRenewal(bool isNotice) { OnRenewal(isNotice ? eNoticeMarkType::Notice : eNoticeMarkType::None); }
  void OnRenewal(eNoticeMarkType mark);
  void OnClick() { OnRenewal(); }

  // "IconType" (a place name), "Offset", "GoNotice", "GoCount", "TextCount" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // Shown: registers itself again.
  void OnEnable() override { OnEnter(IconType); }
  void OnDestroy() override;

 private:
  std::string paths_[4];
};

class NoticeIconManager : public Singleton<NoticeIconManager>, public IGameDataNoticeRenewal {
 public:
  // The last widget registered per place, held weakly.
  std::map<eNoticeIconType, Ref<UINoticeIcon>> NoticeIconDict;

  // Every place in ascending order of value.
  static const std::array<eNoticeIconType, 25>& noticeTypeAll();

  void AddIcon(UINoticeIcon& icon);
  // Forgets `icon` if it is the one registered for its place.
  void RemoveIcon(const UINoticeIcon& icon);
  void ClearIcon() { NoticeIconDict.clear(); }
  void SetNotice(eNoticeIconType iconType, eNoticeMarkType markType);
  // The game data's mark for the place, on its widget.
  void OnRenewalNotice(eNoticeIconType iconType) override;
  void OnRenewalNoticeAll();

 private:
  UINoticeIcon* Find(eNoticeIconType iconType);
};

class UINoticeButton : public Component {
 public:
  eNoticeIconType noticeType = eNoticeIconType::None;
  Ref<Image> ImageButton;
  Ref<UiShine> EffectButton;

  virtual bool IsNotice() const;
  virtual void OnRenewal();
  virtual void OnNotice();
  virtual void OnUnNotice();

  // "noticeType", "ImageButton", "EffectButton" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string imagePath_, effectPath_;
};

// Also lights up while its pass has a reached tier with a reward to claim.
class UINoticeButton_BattlePass : public UINoticeButton {
 public:
  bool IsNotice() const override;
};

// Also shows the current guide quest's short text with its progress.
class UINoticeButton_GuideQuest : public UINoticeButton {
 public:
  Ref<Transform> GoQuestDesc;
  Ref<Label> TextQuestDesc;
  void OnRenewal() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string descPath_, textPath_;
};

}  // namespace qm
