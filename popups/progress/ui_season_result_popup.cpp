/*
 * Shows a player how a finished season went. The state unpacks the opener's parameters into the
 * model, which keeps its own copy of the record and of the gift and hands the close callback to
 * its base. The view draws from that model in OnRefresh, looking the table rows up on each pass
 * and leaving blank whatever has no row. Two arenas are involved: the texts come from the record,
 * the picture from the current game data.
 */
#include "popups/progress/ui_season_result_popup.h"

#include <algorithm>
#include <cmath>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "engine/core/log.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"

namespace qm {

void UISeasonResultPopupModel::OnEnter(const SeasonResultParam& param, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The record is copied, so a gift drawn below changes the model's copy and not the opener's
  // const record.
  Param = param;
  // The gift as the opener drew it; a record without one draws its own to show.
  if (Param.gift.rewardType == eRewardType::None) Param.DrawGift();
  RewardData = Param.gift;
  if (!Param.TableArenaData())
    Log::WarnOnce("season_result." + Param.arenaKey, "Season result: no Arena row \"" + Param.arenaKey + "\"");
}

// The integer division drops part steps, and the cast cuts the fraction. With a rate of 0.125, 149
// trophies make 2 steps and give 75; 600 make 12 steps, reach -50 and are held at 0.
int UISeasonResultPopupModel::GetUserPercentile(int trophy) {
  const float rate = TableData::GetDefineValue("DefineValue_USER_TROPHY_RANK_DECREASE_RATE");
  const float steps = float(trophy / 50);
  // High trophy counts would read below 0 %: held at the ends like the PvP result.
  return std::clamp(int((1.f - rate * steps) * 100.f), 0, 100);
}

bool UISeasonResultPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextSeason", TextSeason);
  ReadSlot(fields, "TextArena", TextArena);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "TextUserPercentile", TextUserPercentile);
  ReadSlot(fields, "ImageArena", ImageArena);
  ReadSlot(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "Frame", Frame);
  return UIBasePopupView<UISeasonResultPopupModel>::LoadFields(fields);
}

void UISeasonResultPopupView::Awake() {
  UIBasePopupView<UISeasonResultPopupModel>::Awake();
  ResolveSlots();
  if (Button* frame = Frame.get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UISeasonResultPopupView::OnEnter(UISeasonResultPopupModel& model) {
  UIBasePopupView<UISeasonResultPopupModel>::OnEnter(model);
  OnRefresh();
}

void UISeasonResultPopupView::OnRefresh() {
  if (!Model) return;
  const SeasonResultParam& param = Model->Param;
  const TableArenaData* ended = param.TableArenaData();
  // Without the arena's row all four labels are emptied, so no text of an earlier showing stays.
  SetLabel(TextSeason, ended ? Format(LocalizeManager::Localize("Localize_Common_46"), param.season)
                             : std::string());
  // The placeholder is joined on before formatting, so the arena number lands after the localized
  // word.
  SetLabel(TextArena, ended ? Format(LocalizeManager::Localize("Localize_Common_4") + " {0}", ended->arena_num)
                            : std::string());
  SetLabel(TextTrophy, ended ? std::to_string(param.trophy) : std::string());
  SetLabel(TextUserPercentile,
           ended ? Format(LocalizeManager::Localize("Localize_Common_126"),
                          std::to_string(UISeasonResultPopupModel::GetUserPercentile(param.trophy)) + "%")
                 : std::string());
  // The picture is the arena after the season's reset.
  const ArenaData* now = Data::Game().GetCurrentArenaData();
  const TableArenaData* nowRow = now ? now->TableArenaData() : nullptr;
  const Sprite* picture = nowRow ? ResourceManager::GetSprite(nowRow->sprite_name) : nullptr;
  if (qm::Image* image = ImageArena.get()) image->SetSprite(picture);
  // Hidden when either the current arena, its row or its sprite is missing, since an image without
  // a sprite has nothing to show.
  SetShown(ImageArena.get(), picture != nullptr);
  if (UIRewardSmallCard* card = RewardCard.get()) {
    SetShown(card, Model->RewardData.rewardType != eRewardType::None);
    card->OnEnter(&Model->RewardData);
    // The card is for display here: no claimed mark, and no button of its own to take a tap meant
    // for the frame.
    card->SetRewardedActive(false);
    card->SetButtonEnable(false);
  }
}

void UISeasonResultPopupView::OnFrameClick() {
  if (Model) OpeningTapOrClose(OpenAnimation.Get());
}

void UISeasonResultPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UISeasonResultPopupModel>();
  // The pair is tested before the lone record, and each Cast is dereferenced unchecked because
  // IsType has just matched the same types.
  if (IsType<SeasonResultParam, PopupCallback>(StateParams)) {
    auto* set = Cast<SeasonResultParam, PopupCallback>(StateParams);
    Model->OnEnter(set->item1, set->item2);
  } else if (IsType<SeasonResultParam>(StateParams)) {
    Model->OnEnter(Cast<SeasonResultParam>(StateParams)->item1, PopupCallback());
  } else {
    Log::WarnOnce("season_result.params", "\"OpenSeasonResultPopup\" without its record shows nothing");
    // An empty record still goes through the model, so OnRefresh finds a model and blanks the
    // labels if no arena row matches.
    Model->OnEnter(SeasonResultParam(), PopupCallback());
  }
}

}  // namespace qm
