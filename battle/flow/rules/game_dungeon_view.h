// The battle scene's rules view: the castles with their sling slots, the
// root that launched units and skills go under, and one background per
// arena. It turns rule decisions into castle and slot operations; the
// battle type's view adds its own scene objects.
#pragma once

#include <string>
#include <vector>

#include "app/game_model.h"
#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/game_dungeon_model.h"
#include "engine/core/ref.h"

namespace qm {

class Fields;
class Transform;

// The view's state and castle operations, apart from the model type.
class GameDungeonViewBase {
 public:
  virtual ~GameDungeonViewBase() = default;

  Ref<Transform> GoUnitRoot;
  std::vector<Ref<IDungeonCastle>> DungeonCastles;  // [0] the player's
  std::vector<Ref<Transform>> GoMapSkins;

  virtual void OnStartDungeon() { SetContorllerEnable(true); }
  virtual void OnStopDungeon() { SetContorllerEnable(false); }
  IDungeonCastle* GetCastle(eTeamType team) const;
  IDungeonCastle* GetShotControllerCastle(eTeamType team, int index) const;
  virtual void OnExitController() { OnExitController(eTeamType::Mine); }
  virtual void SetContorllerEnable(bool isEnable) { SetContorllerEnable(eTeamType::Mine, isEnable); }
  virtual void OnRefreshMp() { OnRefreshMp(eTeamType::Mine); }
  void OnExitController(eTeamType team);
  void SetContorllerEnable(eTeamType team, bool isEnable);
  void OnRefreshMp(eTeamType team);
  // Fills that side's empty slots from its hand.
  void OnRefreshDeck(eTeamType team);
  void OnRefreshHP(eTeamType team);

 protected:
  // Enters the player's castle with the model's side.
  void EnterCastles(GameDungeonModel& model);
  void ExitCastles();
  // {"GoUnitRoot": path, "DungeonCastles": [paths], "GoMapSkins": [paths]},
  // each path from the view's object.
  void LoadViewFields(const Fields& fields);
  void BindViewFields(const Component& owner);

 private:
  int SlotCount(eTeamType team) const;
  std::string unitRootPath_;
  std::vector<std::string> castlePaths_, skinPaths_;
};

template <class T>
class GameDungeonView : public IMonoView<T>, public GameDungeonViewBase {
 public:
  T* Model = nullptr;

  void OnEnter(T& model) override {
    Model = &model;
    EnterCastles(model);
  }
  void OnExit() override {
    IMonoView<T>::OnExit();
    ExitCastles();
    Model = nullptr;
  }
  bool LoadFields(const Fields& fields) override {
    LoadViewFields(fields);
    return true;
  }
  void Awake() override { BindViewFields(*this); }
};

}  // namespace qm
