/*
 * Builds the field on which the aiming tests drive shot controllers and slots, and records what
 * those send. SetUp installs the UI and component services, the effect pool and a battle record
 * with two castles, then adds a recorder to the game hub and one to the UI hub. The recorders
 * append through the static pointers of AimingTestLog to the running test's two lists, which
 * GameNames, UINames, LastGame and CountUI read. Other helpers mount cards on a controller, bring
 * slots in from their template and set mana.
 */
#include "aiming_fixture.h"

#include "app/game_state_base.h"
#include "app/game_state_manager.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "battle/flow/aiming/aiming_components.h"
#include "battle/units/ability_data.h"
#include "data/card_data.h"
#include "data/dungeon_castle_data.h"
#include "app/sound_table.h"
#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/text/graphics.h"
#include "engine/ui/ui_install.h"
#include "foundation/util_wait.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm::testing {

namespace {

// Two castles with empty hands; the tests set their mana.
class AimDungeon : public DungeonData {
 public:
  explicit AimDungeon(GameData& game) : mineSide(game), enemySide(game), mine(mineSide), enemy(enemySide) {
    enemySide.teamType = eTeamType::Enemy;
  }
  DungeonCastleData* GetCastle(eTeamType team) override {
    if (team == eTeamType::Mine) return &mine;
    if (team == eTeamType::Enemy) return &enemy;
    return nullptr;
  }
  // The sides are declared before the castles because members are built in declaration order and
  // each castle is constructed from its side.
  TestSide mineSide, enemySide;
  DungeonCastleData mine, enemy;
};

// The manager creates this sub state from its type alone, so the list to write to comes from a
// static pointer; while that is null, events are dropped.
class GameRecorder : public GameSubState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    if (AimingTestLog::game) AimingTestLog::game->push_back({msg.Msg, msg.InParams});
  }
};

class UIRecorder : public UISubState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    UISubState_Base::OnEvent(msg);
    if (AimingTestLog::ui) AimingTestLog::ui->push_back({msg.Msg, msg.InParams});
  }
};

}  // namespace

void AimingTest::ExtraRows(TableAsset& asset) {
  asset.Row("DefineValue_SLING_LIMITE_ANGLE", "DefineValue", "\"value\": 90");
  asset.Row("Card_70020", "Card",
            R"("card_type": "Skill", "grade_type": "Normal", "cost": 4, "name": "Meteor", "card_key": "Skill_70020",)"
            R"( "stat_key": "Stat_70001", "sprite_name": "Img_Knight")");
  // A character whose row names no sling kind: it has no indicator.
  asset.Row("Card_70030", "Card",
            R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Odd", "card_key": "Character_70030",)"
            R"( "stat_key": "Stat_70001", "sprite_name": "Img_Knight")");
  asset.Row("Character_70030", "Character",
            R"("sling_type": "None", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack",)"
            R"( "sling_attack_action_key1": "Action_Knight_Sling")");
  asset.Row("Skill_70020", "Skill", R"("action_key": "Action_Knight_Sling", "skill_effect_desc_localize_key": "Meteor")");
}

void AimingTest::SetUp() {
  BattleTest::SetUp();
  InstallGraphics(engine);
  InstallUi(engine);
  RegisterAnimationComponents(engine.Service<ComponentRegistry>());
  RegisterAimingComponents(engine.Service<ComponentRegistry>());
  // The sling's sounds on the effect source, each with its own clip.
  engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
  SoundTable::Get().rows["Sound_SFX_Action_42"] = {"ui_click", 0.5f, eSoundPlayType::PlaySFX};
  SoundTable::Get().rows["Sound_SFX_Action_43"] = {"ui_open", 0.5f, eSoundPlayType::PlayOneShot};
  GameObject& managers = engine.world().CreateObject("AimManagers");
  managers.AddComponent<ResourceManager>().Initialize();
  ASSERT_NE(PoolManager::Instance(), nullptr);
  PoolManager::Instance()->InitializePool("EffectPool");
  ASSERT_NE(PoolManager::EffectPool(), nullptr);
  // The factory has to be in place before Data::Dungeon() is asked for the record below. SideOf
  // casts that record to AimDungeon without a check, so a test that swaps the factory must not
  // call it.
  game().DungeonDataFactory = [](GameData& g, eDungeonType) { return std::make_unique<AimDungeon>(g); };
  ASSERT_NE(Data::Dungeon(), nullptr);
  AimingTestLog::game = &game_;
  AimingTestLog::ui = &ui_;
  GameStateManager::Instance().AddSubStateImmediately<GameRecorder>();
  UIStateManager::Instance().AddSubStateImmediately<UIRecorder>();
}

void AimingTest::TearDown() {
  // The hubs may still send events during the base teardown. With the pointers cleared first,
  // these no longer reach the lists of a test that is ending.
  AimingTestLog::game = nullptr;
  AimingTestLog::ui = nullptr;
  // The time scale would otherwise carry a slowed clock from one test into the next.
  Util::SetTimeScale(1);
  BattleTest::TearDown();
}

// Any team other than Enemy gets the player's side. Both branches yield the common base type, so
// the result refers to the record itself and not to a copy.
PlayerUserData& AimingTest::SideOf(eTeamType team) {
  auto& record = static_cast<AimDungeon&>(dungeon());
  return team == eTeamType::Enemy ? static_cast<PlayerUserData&>(record.enemySide) : record.mineSide;
}

void AimingTest::SetMana(eTeamType team, float mana) { dungeon().SetCastleMP(team, mana); }

// The actor is made before OnEnter and handed over after it. An unknown card key fails the test
// and leaves the controller untouched.
void AimingTest::Mount(BaseShotController& controller, const std::string& cardKey) {
  CardData* card = game().GetCardData(cardKey);
  ASSERT_NE(card, nullptr) << cardKey;
  GameActor* actor = controller.CreateActor(card);
  controller.OnEnter(card);
  controller.SetActor(actor);
}

GameActor& AimingTest::MountSkill(ShotControllerSkill& controller, const std::string& cardKey,
                                  const std::string& skillKey, float range, Vector2 area) {
  GameObject& object = engine.world().CreateObject("SkillStandIn");
  object.SetLayer(engine.layers().NameToLayer("Ignore Raycast"));
  auto& model = object.AddComponent<StandInBossModel>();
  model.record = std::make_unique<ActorData>(skillKey, controller.teamType);
  model.record->Ability = std::make_shared<AbilityData>();
  model.record->Ability->SetStat(eStatType::SplashEffectRange, range, true);
  model.record->Ability->SetStat(eStatType::SplashEffectWidth, area.x, true);
  model.record->Ability->SetStat(eStatType::SplashEffectHeight, area.y, true);
  GameActor& actor = object.AddComponent<StandInBoss>();
  // Parented without keeping the world position, so the new object, which was never moved, lands
  // on the controller.
  object.transform().SetParent(&controller.transform(), false);
  controller.OnEnter(game().GetCardData(cardKey));
  controller.SetActor(&actor);
  return actor;
}

// UpdateDrag is called directly, so the aim is worked out at once and no frame has to run between
// the drag and the checks.
void AimingTest::Aim(BaseShotController& controller, Vector2 from, Vector2 to) {
  controller.OnPointerDown({from.x, from.y, 0});
  controller.OnPointerDrag({to.x, to.y, 0});
  controller.UpdateDrag();
}

DungeonShotController& AimingTest::MakeSlot(eTeamType team, Vector2 at) {
  GameObject* object = engine.FindService<Resources>()->Instantiate("Prefab/Castle/DungeonShotController");
  EXPECT_NE(object, nullptr);
  object->transform().SetPosition({at.x, at.y, 0});
  auto* slot = object->GetComponent<DungeonShotController>();
  slot->SetTeamType(team);
  return *slot;
}

void AimingTest::Bring(DungeonShotController& slot, const std::string& cardKey) {
  slot.OnEnter(game().GetCardData(cardKey));
  Run(0.6f);
}

std::vector<std::string> AimingTest::GameNames() const {
  std::vector<std::string> names;
  for (const Heard& h : game_) names.push_back(h.msg);
  return names;
}

std::vector<std::string> AimingTest::UINames() const {
  std::vector<std::string> names;
  for (const Heard& h : ui_) names.push_back(h.msg);
  return names;
}

// Searches from the back, so the newest event of that name wins; null if there was none. The
// pointer leads into game_ and may dangle once another event is recorded, so read it before
// running on.
const Heard* AimingTest::LastGame(const std::string& msg) const {
  for (auto it = game_.rbegin(); it != game_.rend(); ++it)
    if (it->msg == msg) return &*it;
  return nullptr;
}

int AimingTest::CountUI(const std::string& msg) const {
  int n = 0;
  for (const Heard& h : ui_) n += h.msg == msg;
  return n;
}

}  // namespace qm::testing
