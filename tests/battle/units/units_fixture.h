// The fixture of the actor-record tests: the profile tables of the data
// tests plus the speed bounds, a character card and a skill card with their
// stat, growth and skin rows and the two sling runes; a started profile whose
// town is open, and PvP sides whose cards and chosen artifact a test sets.
#pragma once

#include <memory>
#include <string>

#include "data/artifact_data.h"
#include "data/player_user_data.h"
#include "game_data_fixture.h"

namespace qm::testing {

// The speed bounds every stat-block test reads: attack speed 0.5 to 2, move
// speed 1 to 4.
void AddSpeedBounds(TableAsset& asset);

// ProfileTables with AddSpeedBounds and:
// - Card_60001 "Hero", a Character card of Character_60001: Stat Hp 100,
//   Atk 50, SlingAtk 30, SlingMoveSpeed 10, AtkSpeed 1, MoveSpeed 2, no Sight;
//   growth Hp +10 and Atk +5 a level; skins, each worth the same at every
//   level: Skin_6001 (Hp 0.2, sprite Img_Hero_Gold), Skin_6002 (Atk 0.3),
//   Skin_6003 (Sight 0.4); sprite Img_Hero; PvP action PvPAction_60001;
// - Card_60002 "Storm", a Skill card of Skill_60002: Atk 200,
//   SplashEffectRange 3, growth Atk +20 a level; no skins;
// - Card_60003, a card whose Stat row does not exist;
// - runes Rune_CharacterSling 0.1 + 0.05 a level, Rune_CharacterSlingAtk
//   0.2 + 0.1 a level.
// The collection sums over owned items count per level reached: artifacts
// 0.01, 0.02, 0.03 attack rate, skins 0.01, 0.02, 0.03 HP rate.
TableAsset UnitTables();

// A battle side with no setup of its own: the test fills its cards and its
// chosen artifact.
class TestSide : public PlayerUserData {
 public:
  explicit TestSide(GameData& game) : PlayerUserData(game) { cardDataList = &cards; }
  const ArtifactData* GetChosenArtifactData() const override { return chosen.get(); }

  // The owned copy of an artifact at a level, as the artifact choice makes it.
  void Choose(const std::string& key, int level);

  CardList cards;
  std::unique_ptr<ArtifactData> chosen;

 protected:
  void OnIniticalize() override {}
  void UpdateUser() override {}
  void UpdateCard() override {}
  void UpdateDeck() override {}
  void UpdateSkin() override {}
};

class UnitsTest : public GameDataTest {
 protected:
  // Loads UnitTables, starts a new profile and opens the town (user level 10).
  void SetUp() override;

  GameData& game() { return Data::Game(); }
  UserData& user() { return Data::User(); }

  // Owns the item at that level (through the observed setters, so the
  // collection sums see it).
  template <class T>
  static void Own(T* item, int level) {
    ASSERT_NE(item, nullptr);
    item->SetIsExist(true);
    item->SetLevel(level);
  }
  // Turns the battle into a PvP battle with two empty sides.
  void EnterPvP();
  TestSide& mineSide() { return static_cast<TestSide&>(*game().PVPUserMineData); }
  TestSide& enemySide() { return static_cast<TestSide&>(*game().PVPUserEnemyData); }
};

}  // namespace qm::testing
