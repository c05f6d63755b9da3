/*
 * Checks the registry that opens game content as the player's level rises. A widget registers
 * under a content type and is checked at once: it stays listed while locked or inactive and is
 * dropped when it unlocks, after which later checks pass it by. Some tests use recording objects,
 * and one also fixed lock records, to see exactly which calls the registry makes; the others build
 * real widgets, change the user's level, run a check and read which objects are shown. The
 * registry is one shared instance holding references to registered objects, so an entry must not
 * outlive its object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "engine/ui/label.h"
#include "foundation/global_data.h"
#include "game_data_fixture.h"
#include "ui/lock_contents_manager.h"
#include "ui/ui_lock_contents.h"
#include "ui/ui_lock_contents_multi.h"

namespace qm::testing {
namespace {

// Writes every call it receives to a shared log as "<name>.lock" and so on.
class RecordingLock : public ILockContent {
 public:
  // The log is held by reference, so several recorders can write to one list and the order of
  // calls across them can be compared. The list must outlive them.
  RecordingLock(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void SetLock() override { log_.push_back(name_ + ".lock"); }
  void SetUnlock() override { log_.push_back(name_ + ".unlock"); }
  void OnInactive() override { log_.push_back(name_ + ".inactive"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// A lock record answering what the test sets.
class FixedLock : public LockContentsData {
 public:
  // Locked and active are set independently, so all four combinations can be tried without looking
  // for levels that produce them.
  FixedLock(bool locked, bool active) : locked_(locked), active_(active) {}
  bool IsLockContents() const override { return locked_; }
  bool IsActive() const override { return active_; }

 private:
  bool locked_, active_;
};

// Fixture lock levels: shop tab 3, card tab 2, daily quests 3 (inactive below 2).
class LockContentsTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    GlobalData::Data().IsContentLock = true;
    StartNewProfile(Data::Game());
    // Set after the new profile is started, so every test begins at level 1 with the shop tab,
    // card tab and daily quests locked.
    Data::User().level = 1;
  }
  LockContentsManager& manager() { return LockContentsManager::Instance(); }
  // Uses count, which only looks; indexing the dictionary would add the very entry that some tests
  // expect to be absent.
  bool Registered(eLockContentsType type) { return manager().contentsDictionary.count(type) > 0; }

  // A widget whose content is set before it wakes up, as a template would.
  template <class T>
  T& Widget(eLockContentsType type, GameObject** faceLock = nullptr, GameObject** faceUnlock = nullptr) {
    GameObject& object = engine.world().CreateObject("Widget");
    object.SetActive(false);
    T& widget = object.AddComponent<T>();
    widget.LockContentsType = type;
    // Only the two-faced widget has faces to hand out. For a plain widget the two pointers stay as
    // the caller set them.
    if constexpr (std::is_same_v<T, UILockContentsMulti>) {
      widget.GoLock = &engine.world().CreateObject("Lock", &object.transform());
      widget.GoUnlock = &engine.world().CreateObject("Unlock", &object.transform());
      widget.TextName = &engine.world().CreateObject("Level", &object.transform()).AddComponent<Label>();
      if (faceLock) *faceLock = widget.GoLock;
      if (faceUnlock) *faceUnlock = widget.GoUnlock;
    }
    // Activation registers the widget and runs its first check, so on return the faces already
    // show the outcome. A plain widget whose content is locked comes back with its object switched
    // off again.
    object.SetActive(true);
    return widget;
  }

  std::vector<std::string> log;
};

TEST_F(LockContentsTest, RegisteringChecksAtOnceByActiveAndLockedState) {
  struct Case {
    bool locked, active;
    std::vector<std::string> calls;
    bool staysRegistered;
  };
  const Case cases[] = {
      {true, true, {"a.lock"}, true},
      {false, true, {"a.unlock"}, false},
      {true, false, {"a.inactive"}, true},
      // Not active yet but past its lock level: left as it is.
      {false, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "locked " << c.locked << ", active " << c.active);
    // Replaces the real record for this type, so the registry gets its answers from the case and
    // not from the user's level.
    Data::Game().lockContentsDic[eLockContentsType::Quest] = std::make_unique<FixedLock>(c.locked, c.active);
    log.clear();
    RecordingLock a("a", log);
    manager().AssignLockContents(eLockContentsType::Quest, a);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(Registered(eLockContentsType::Quest), c.staysRegistered);
    // A later check repeats the same outcome while the state is unchanged.
    log.clear();
    manager().CheckLockContentsAll();
    // An unlocked object was dropped at registration, so the second check must not reach it. The
    // other three outcomes repeat, including the one that makes no call at all.
    EXPECT_EQ(log, c.staysRegistered ? c.calls : std::vector<std::string>{});
    // The recorder ends with this round. Clearing the registry first keeps the entry from
    // referring to a destroyed object in the next round.
    manager().contentsDictionary.clear();
  }
}

TEST_F(LockContentsTest, WithLockingSwitchedOffEveryWidgetUnlocksWhenItRegisters) {
  // Switched off before any widget exists, because the first check happens when a widget
  // registers. The user is still at level 1, so contents that need a higher level must open for
  // this reason alone.
  GlobalData::Data().IsContentLock = false;
  for (eLockContentsType type : LockContentsManager::contentsTypeAll) {
    if (type == eLockContentsType::None) continue;
    GameObject *lock = nullptr, *unlock = nullptr;
    UILockContents& plain = Widget<UILockContents>(type);
    EXPECT_TRUE(plain.gameObject().activeSelf()) << int(type);
    Widget<UILockContentsMulti>(type, &lock, &unlock);
    EXPECT_FALSE(lock->activeSelf()) << int(type);
    EXPECT_TRUE(unlock->activeSelf()) << int(type);
  }
  // Unlocking drops the entry, so opening every type leaves nothing registered.
  EXPECT_TRUE(manager().contentsDictionary.empty());
}

TEST_F(LockContentsTest, ALevelUpOpensTheContentAndTheRegistryForgetsIt) {
  GameObject *lock = nullptr, *unlock = nullptr;
  UILockContents& tab = Widget<UILockContents>(eLockContentsType::ShopTab);
  UILockContentsMulti& face = Widget<UILockContentsMulti>(eLockContentsType::CardTab, &lock, &unlock);
  EXPECT_FALSE(tab.gameObject().activeSelf());
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_FALSE(unlock->activeSelf());

  // Reaching the lock level is enough: card tab at 2 opens with level 2, while shop tab at 3 does
  // not.
  Data::User().level = 2;  // card tab opens, shop tab still locked
  manager().CheckLockContentsAll();
  EXPECT_FALSE(tab.gameObject().activeSelf());
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_TRUE(unlock->activeSelf());
  EXPECT_FALSE(Registered(eLockContentsType::CardTab));
  EXPECT_TRUE(Registered(eLockContentsType::ShopTab));

  Data::User().level = 3;
  manager().CheckLockContentsAll();
  EXPECT_TRUE(tab.gameObject().activeSelf());
  EXPECT_TRUE(manager().contentsDictionary.empty());

  // Forgotten contents are not touched again, even if the answer changes.
  Data::User().level = 1;
  // At level 1 both contents count as locked again, yet neither has an entry left, so the check
  // finds nothing to close.
  manager().CheckLockContentsAll();
  EXPECT_TRUE(tab.gameObject().activeSelf());
  EXPECT_TRUE(unlock->activeSelf());
  (void)face;
}

TEST_F(LockContentsTest, ARegistrationReplacesTheContentsEarlierObjects) {
  RecordingLock first("first", log), second("second", log);
  manager().AssignLockContents(eLockContentsType::ShopTab, first);
  manager().AssignLockContents(eLockContentsType::ShopTab, second);
  // The first two log lines come from the two registrations, each checked at once. This call adds
  // the third, and only the second object gets it because the first has been replaced.
  manager().CheckLockContents(eLockContentsType::ShopTab);
  EXPECT_EQ(log, (std::vector<std::string>{"first.lock", "second.lock", "second.lock"}));
  // The level-quest popup's unlock acts only on the newest object.
  log.clear();
  // The level is raised first, since an unlock is ignored while the content is still locked.
  Data::User().level = 3;
  manager().UnlockContents(eLockContentsType::ShopTab, false);
  EXPECT_EQ(log, (std::vector<std::string>{"second.unlock"}));
  EXPECT_FALSE(Registered(eLockContentsType::ShopTab));
}

TEST_F(LockContentsTest, OutcomesActOnlyWhenTheStateMatchesAndNeverWithoutObjects) {
  RecordingLock a("a", log);
  manager().AssignLockContents(eLockContentsType::ShopTab, a);  // locked at level 1
  // Drops the "a.lock" written by the registration, so that an empty log afterwards means no
  // further call was made.
  log.clear();
  manager().UnlockContents(eLockContentsType::ShopTab, false);  // still locked: ignored
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Registered(eLockContentsType::ShopTab));

  // Contents without objects: nothing happens and no entry appears.
  for (eLockContentsType type : {eLockContentsType::CardTab, eLockContentsType::None, eLockContentsType::Attendance}) {
    // Each outcome is asked for directly and then through a check, since any of these lookups
    // could otherwise leave an empty entry behind.
    manager().LockContents(type);
    manager().InactiveContents(type);
    manager().UnlockContents(type, true);
    manager().CheckLockContents(type);
    EXPECT_FALSE(Registered(type)) << int(type);
  }
  Data::User().level = 3;
  // The object is still registered, because raising the level alone runs no check. The empty log
  // therefore shows that the state was compared, not that there was nobody to call.
  manager().LockContents(eLockContentsType::ShopTab);  // open now: ignored
  manager().InactiveContents(eLockContentsType::ShopTab);
  EXPECT_TRUE(log.empty());
}

TEST_F(LockContentsTest, TheTwoFacedWidgetWritesTheLockLevelBeforeItsFirstFrame) {
  Data::User().level = 5;  // already open
  GameObject *lock = nullptr, *unlock = nullptr;
  // At level 5 the widget unlocks while registering and leaves the registry straight away. Its
  // level text must be filled in all the same, so writing it cannot depend on a later check.
  UILockContentsMulti& face = Widget<UILockContentsMulti>(eLockContentsType::ShopTab, &lock, &unlock);
  EXPECT_TRUE(unlock->activeSelf());
  EXPECT_FALSE(lock->activeSelf());
  engine.Step();
  EXPECT_EQ(face.TextName->text(), "3");
}

TEST_F(LockContentsTest, InactiveHidesBothFacesAndTheContentItself) {
  Data::User().level = 1;  // daily quests inactive below 2
  GameObject *lock = nullptr, *unlock = nullptr;
  UILockContents& quest = Widget<UILockContents>(eLockContentsType::Quest);
  Widget<UILockContentsMulti>(eLockContentsType::BattlePass, &lock, &unlock);
  // Inactive differs from locked: a locked two-faced widget shows its lock face, an inactive one
  // shows neither. At level 2 the battle pass moves from the second state to the first.
  EXPECT_FALSE(quest.gameObject().activeSelf());
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(unlock->activeSelf());
  Data::User().level = 2;  // active, still locked
  manager().CheckLockContentsAll();
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_FALSE(unlock->activeSelf());
}

TEST_F(LockContentsTest, ADestroyedWidgetLeavesTheRegistry) {
  UILockContents& tab = Widget<UILockContents>(eLockContentsType::ShopTab);
  engine.world().Destroy(tab.gameObject());
  // Destroy is followed by a frame so that the removal has been carried out before the registry is
  // examined.
  engine.Step();
  EXPECT_FALSE(Registered(eLockContentsType::ShopTab));
  Data::User().level = 3;
  manager().CheckLockContentsAll();  // would touch freed memory if still registered
}

}  // namespace
}  // namespace qm::testing
