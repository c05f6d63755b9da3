// One of the player's cards, saved in the profile's card list: copies and
// level (an owned item), the season's trophies won with it, how often it went
// into battle and the skin it wears. The card screens, decks, battle results
// and quests read and change it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/base_card_data.h"
#include "data/table_enums.h"

namespace qm {

struct TableCardData;
struct SkinData;

struct CardData : BaseCardData {
  int trophy = 0;    // won with this card in the deck this season
  int useCount = 0;  // battles entered with it in the selected deck
  std::string skinKey;
  bool isNew = false;  // not saved: first made owned this run

  CardData() = default;
  // Not owned, at the start level of its grade, no copies.
  explicit CardData(std::string key);
  // The same holding count - 1 copies (a grant of a card without a record).
  CardData(std::string key, int count);

  // The card's row; null when it has left the table.
  const qm::TableCardData* TableCardData() const;
  eGradeType GradeType() const;

  bool HasTableRow() const override { return TableCardData() != nullptr; }
  int GetMaxLevel() const override;
  int GetGradeLevel() const override;
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int atLevel) const override;
  // In the selected deck.
  bool IsEquip() const override;
  void SetExist() override { isExist = true; }
  void AddLevel(int n) override;

  // The worn skin's picture when one is worn, else the card's.
  std::string SpriteName() const;
  SkinData* GetSkinData() const;
  // The card's skins in the row's order; built on a call that finds the
  // cache empty, then kept.
  const std::vector<SkinData*>& GetSkinDataList();
  // Puts other skins in place of the cached list (the PvP opponent's copies).
  void ReplaceSkinDataList(std::vector<SkinData*> skins) { skinDataList = std::move(skins); }
  bool IsSkin() const;
  bool IsEquipSkin(std::string_view key) const { return skinKey == key; }
  void EquipSkin(const SkinData& skin);
  void UnEquipSkin() { skinKey.clear(); }

  float GetStat(eStatType type, int atLevel) const;
  float GetStat(eStatType type) const { return GetStat(type, level); }
  float GetNextStat(eStatType type) const { return GetStat(type, level + 1); }

  void AddTrophy(int n);
  void SubTrophy(int n);  // never below 0
  void AddUseCount();
  // Still below the season's trophy bonus limit.
  bool IsBonusTrophy() const;
  // Not yet unlocked by arena progress.
  bool IsLockArena() const;
  // Dollar worth of that many copies, priced as gold by the card's grade.
  float GetUSD(int count) const;
  float GetUSD() const { return GetUSD(accuCardCount); }
  // A new record of this key one level lower, otherwise fresh: the stats
  // before a level-up.
  std::unique_ptr<CardData> ClonePrevCardData() const;

  template <class F>
  void Fields(F& f) {
    BaseCardData::Fields(f);
    f("trophy", trophy);
    f("useCount", useCount);
    f("skinKey", skinKey);
  }

 private:
  std::vector<SkinData*> skinDataList;  // not saved
};

}  // namespace qm
