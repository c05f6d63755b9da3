// The side status of one launched card for this battle: which card record,
// skin, artifacts, collection rates and buffs its unit inherits. The arena
// gives the player's units every collection bonus; in PvP each side gets
// only the launched card's skins and the one artifact chosen for the battle.
// Read from the live state at every call, not at creation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_enums.h"

namespace qm {

struct BuffData;
class PlayerUserData;
struct CardData;
struct SkinData;
struct TableCardData;

class PCStatus {
 public:
  using SkinList = std::vector<qm::SkinData*>;
  using BuffList = std::vector<std::unique_ptr<BuffData>>;

  // In a PvP battle: PCStatusPvPEnemy for Enemy, PCStatusPvPMine for Mine;
  // PCStatusSingle in every other case (an arena battle, or team None).
  static std::unique_ptr<PCStatus> Create(eTeamType teamType, std::string cardKey);

  explicit PCStatus(std::string cardKey) : cardKey(std::move(cardKey)) {}
  virtual ~PCStatus() = default;
  PCStatus(const PCStatus&) = delete;
  PCStatus& operator=(const PCStatus&) = delete;

  std::string cardKey;

  // The side's card record of cardKey; null when the side has none.
  virtual qm::CardData* CardData() const = 0;
  // That card's equipped skin; null without a card or a skin key.
  virtual qm::SkinData* SkinData() const = 0;
  virtual bool IsArtifactAbility(std::string_view key) const = 0;
  // The artifact's ability value for this side; 0 when the side lacks it.
  virtual float GetArtifactValue(std::string_view key) const = 0;
  // The collection-wide attack rate of the owned artifacts.
  virtual float GetArtifactAtkRate() const = 0;
  // The collection-wide HP rate of the owned skins.
  virtual float GetSkinHPRate() const = 0;
  // Every skin the card's row lists, owned or not; null without a card.
  virtual const SkinList* GetSkinDataList() const = 0;
  // Null when the side gets no buffs.
  virtual const BuffList* GetBuffDataList() const = 0;

  // The Card row of cardKey; null when absent.
  const qm::TableCardData* TableCardData() const;
  // The equipped skin's picture when a skin is equipped, else the Card
  // row's; "" without either. Shown for a sliding unit.
  std::string SpriteName() const;
};

// The player's units in an arena battle (and any unit outside PvP).
class PCStatusSingle : public PCStatus {
 public:
  using PCStatus::PCStatus;
  qm::CardData* CardData() const override;
  qm::SkinData* SkinData() const override;
  bool IsArtifactAbility(std::string_view key) const override;
  // 0 while the town is held by its content lock or the artifact is not owned.
  float GetArtifactValue(std::string_view key) const override;
  float GetArtifactAtkRate() const override;
  float GetSkinHPRate() const override;
  const SkinList* GetSkinDataList() const override;
  // Every buff of the player's profile.
  const BuffList* GetBuffDataList() const override;
};

// What both PvP sides share: the card's skins and the side's chosen
// artifact, no collection rates and no buffs.
class PCStatusPvP : public PCStatus {
 public:
  using PCStatus::PCStatus;
  qm::SkinData* SkinData() const override;
  bool IsArtifactAbility(std::string_view key) const override;
  float GetArtifactValue(std::string_view key) const override;
  float GetArtifactAtkRate() const override { return 0; }
  float GetSkinHPRate() const override { return 0; }
  const SkinList* GetSkinDataList() const override;
  const BuffList* GetBuffDataList() const override { return nullptr; }

 protected:
  // The battle side whose chosen artifact applies; null outside a PvP entry.
  virtual const PlayerUserData* Side() const = 0;
};

// The player's units in PvP: the player's cards.
class PCStatusPvPMine : public PCStatusPvP {
 public:
  using PCStatusPvP::PCStatusPvP;
  qm::CardData* CardData() const override;

 protected:
  const PlayerUserData* Side() const override;
};

// The opponent's units in PvP: the opponent's cards.
class PCStatusPvPEnemy : public PCStatusPvP {
 public:
  using PCStatusPvP::PCStatusPvP;
  qm::CardData* CardData() const override;

 protected:
  const PlayerUserData* Side() const override;
};

}  // namespace qm
