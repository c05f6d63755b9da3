// The five buildings' upgrade-info popups, opened over their building's
// popup: the shared level, length and price part, then each building's own
// lines (the castle's requirements and gold figures, the gem mine's gem
// figures, the workshops' and the shop's level caps, and the skins or
// artifacts the next level unlocks, listed afresh at every drawing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "data/tavrendel_data.h"
#include "popups/progress/ui_base_building_upgrade_info_popup.h"
#include "popups/progress/ui_tavrendel_castle_condition.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_skin.h"

namespace qm {

namespace upgrade_info {
// Labels (and lists of one widget type) a view reads by field name and binds when it wakes.
class FieldBinder {
 public:
  void Label(std::string_view name, Ref<qm::Label>& label) { labels_.push_back({std::string(name), &label, {}}); }
  void Read(const Fields& fields);
  void Bind(const Component& owner);
  // The widgets at the paths of a list field (an absent one stays empty).
  template <class T>
  static std::vector<Ref<T>> BindList(const Component& owner, const std::vector<std::string>& paths, std::string_view name) {
    std::vector<Ref<T>> found;
    for (const std::string& path : paths) found.push_back(BindPath<T>(owner, path, name));
    return found;
  }

 private:
  struct Entry {
    std::string name;
    Ref<qm::Label>* label;
    std::string path;
  };
  std::vector<Entry> labels_;
};
// A float in its plain text form (5 reads "5").
std::string FloatText(float value);
// "Lv." and the level.
std::string CapText(int level);
// "Localize_Common_197" with the castle level the next step needs.
void WriteCastleNeed(const BuildingData& building, const Ref<qm::Label>& text);
}  // namespace upgrade_info

template <class TBuilding, TBuilding* (GameData::*Record)() const>
class UITavrendelUpgradeInfoModelOf : public UIBaseBuildingUpgradeInfoPopupModel {
 public:
  TBuilding* BuildingData() const { return (Data::Game().*Record)(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
};

class UITavrendelCastleUpgradeInfoPopupModel
    : public UITavrendelUpgradeInfoModelOf<BuildingCastleData, &GameData::BuildingCastleData> {};
class UITavrendelGemMineUpgradeInfoPopupModel
    : public UITavrendelUpgradeInfoModelOf<BuildingGemMineData, &GameData::BuildingGemMineData> {};
class UITavrendelSkinUpgradeInfoPopupModel
    : public UITavrendelUpgradeInfoModelOf<BuildingSkinData, &GameData::BuildingSkinData> {};
class UITavrendelTrophyShopUpgradeInfoPopupModel
    : public UITavrendelUpgradeInfoModelOf<BuildingTrophyShopData, &GameData::BuildingTrophyShopData> {};
class UITavrendelArtifactUpgradeInfoPopupModel
    : public UITavrendelUpgradeInfoModelOf<BuildingArtifactData, &GameData::BuildingArtifactData> {};

// A view whose own fields are labels and at most one list of widgets.
template <class TModel>
class UITavrendelUpgradeInfoViewOf : public UIBaseBuildingUpgradeInfoPopupView<TModel> {
 public:
  bool LoadFields(const Fields& fields) override {
    binder_.Read(fields);
    ReadLists(fields);
    return UIBaseBuildingUpgradeInfoPopupView<TModel>::LoadFields(fields);
  }

 protected:
  void Awake() override {
    UIBaseBuildingUpgradeInfoPopupView<TModel>::Awake();
    binder_.Bind(*this);
    BindLists();
  }
  virtual void ReadLists(const Fields&) {}
  virtual void BindLists() {}
  upgrade_info::FieldBinder binder_;
};

class UITavrendelCastleUpgradeInfoPopupView : public UITavrendelUpgradeInfoViewOf<UITavrendelCastleUpgradeInfoPopupModel> {
 public:
  Ref<Label> TextCurrentTimePerGold, TextNextTimePerGold, TextCurrentMaxGold, TextNextTimeMaxGold;
  Ref<Label> TextCurrentBuildingLevel, TextNextBuildingLevel;
  // One row per requirement of the next level; rows beyond them hide.
  std::vector<Ref<UITavrendelCastleCondition>> UIConditions;

  UITavrendelCastleUpgradeInfoPopupView();
  void OnRefresh() override;

 protected:
  void ReadLists(const Fields& fields) override { conditionPaths_ = fields.StringList("UIConditions"); }
  void BindLists() override;

 private:
  std::vector<std::string> conditionPaths_;
};

class UITavrendelGemMineUpgradeInfoPopupView
    : public UITavrendelUpgradeInfoViewOf<UITavrendelGemMineUpgradeInfoPopupModel> {
 public:
  Ref<Label> TextCurrentTimePerGem, TextNextTimePerGem, TextCurrentMaxGem, TextNextTimeMaxGem;

  UITavrendelGemMineUpgradeInfoPopupView();
  void OnRefresh() override;
};

class UITavrendelSkinUpgradeInfoPopupView : public UITavrendelUpgradeInfoViewOf<UITavrendelSkinUpgradeInfoPopupModel> {
 public:
  Ref<Label> TextCurrentSkinMaxLevel, TextNextSkinMaxLevel, TextNone;
  // The skins the next level unlocks, in order; cards beyond them hide.
  std::vector<Ref<UISkinSmall>> UISkinSmalls;

  UITavrendelSkinUpgradeInfoPopupView();
  void OnRefresh() override;

 protected:
  void ReadLists(const Fields& fields) override { skinPaths_ = fields.StringList("UISkinSmalls"); }
  void BindLists() override;

 private:
  std::vector<std::string> skinPaths_;
};

class UITavrendelTrophyShopUpgradeInfoPopupView
    : public UITavrendelUpgradeInfoViewOf<UITavrendelTrophyShopUpgradeInfoPopupModel> {
 public:
  Ref<Label> TextCurrentBuffMaxLevel, TextNextBuffMaxLevel;

  UITavrendelTrophyShopUpgradeInfoPopupView();
  void OnRefresh() override;
};

class UITavrendelArtifactUpgradeInfoPopupView
    : public UITavrendelUpgradeInfoViewOf<UITavrendelArtifactUpgradeInfoPopupModel> {
 public:
  Ref<Label> TextCurrentArtifactMaxLevel, TextNextArtifactMaxLevel;
  // The artifacts the next level unlocks, in order; cards beyond them hide.
  std::vector<Ref<UIArtifact>> UnlockArtifaces;

  UITavrendelArtifactUpgradeInfoPopupView();
  void OnRefresh() override;

 protected:
  void ReadLists(const Fields& fields) override { artifactPaths_ = fields.StringList("UnlockArtifaces"); }
  void BindLists() override;

 private:
  std::vector<std::string> artifactPaths_;
};

// "OpenTavrendelCastleUpgradeInfoPopup" and its four siblings, answered by the building's popup.
class UITavrendelCastleUpgradeInfoPopupState
    : public UIBaseBuildingUpgradeInfoPopupState<UITavrendelCastleUpgradeInfoPopupModel,
                                                 UITavrendelCastleUpgradeInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelCastleUpgradeInfoPopup"; }
};
class UITavrendelGemMineUpgradeInfoPopupState
    : public UIBaseBuildingUpgradeInfoPopupState<UITavrendelGemMineUpgradeInfoPopupModel,
                                                 UITavrendelGemMineUpgradeInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelGemMineUpgradeInfoPopup"; }
};
class UITavrendelSkinUpgradeInfoPopupState
    : public UIBaseBuildingUpgradeInfoPopupState<UITavrendelSkinUpgradeInfoPopupModel,
                                                 UITavrendelSkinUpgradeInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelSkinUpgradeInfoPopup"; }
};
class UITavrendelTrophyShopUpgradeInfoPopupState
    : public UIBaseBuildingUpgradeInfoPopupState<UITavrendelTrophyShopUpgradeInfoPopupModel,
                                                 UITavrendelTrophyShopUpgradeInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelTrophyShopUpgradeInfoPopup"; }
};
class UITavrendelArtifactUpgradeInfoPopupState
    : public UIBaseBuildingUpgradeInfoPopupState<UITavrendelArtifactUpgradeInfoPopupModel,
                                                 UITavrendelArtifactUpgradeInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelArtifactUpgradeInfoPopup"; }
};

}  // namespace qm
