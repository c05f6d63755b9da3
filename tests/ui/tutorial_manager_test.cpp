/*
 * Checks the table that leads from a string key to the marker the tutorial should focus on. A
 * marker enters the table when its object wakes up and leaves it when the object is destroyed or
 * the marker is removed by hand. A later marker takes over the key, and an older one that goes
 * afterwards must not take the newer entry with it. The table belongs to the current engine, so
 * lookups go through static calls without naming one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_components.h"

namespace qm {
namespace {

// A new engine per test means an empty table at the start, which the check for an empty dictionary
// depends on.
class TutorialManagerTest : public ::testing::Test {
 protected:
  // A marker whose key is set before it wakes up, as a template would.
  TutorialFocusObject& Marker(const std::string& key, GameObject** object = nullptr) {
    GameObject& o = engine.world().CreateObject("Target " + key);
    // Adding the component to an active object would wake it while its key is still empty, and it
    // would not be registered. Inactive first, it wakes on SetActive(true) with the key in place.
    o.SetActive(false);
    TutorialFocusObject& marker = o.AddComponent<TutorialFocusObject>();
    marker.Key = key;
    o.SetActive(true);
    if (object) *object = &o;
    return marker;
  }
  Engine engine;
};

TEST_F(TutorialManagerTest, TheLastMarkerPerKeyWinsAndKeysCompareExactly) {
  TutorialFocusObject& first = Marker("Btn_Battle");
  TutorialFocusObject& second = Marker("Btn_Battle");
  TutorialFocusObject& other = Marker("Btn_Shop");
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), &second);
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Shop"), &other);
  // Differs from a registered key in case alone.
  EXPECT_EQ(TutorialManager::GetFocusObject("btn_battle"), nullptr);
  EXPECT_EQ(TutorialManager::GetFocusObject("Never"), nullptr);
  EXPECT_EQ(TutorialManager::GetFocusObject(""), nullptr);
  (void)first;
}

TEST_F(TutorialManagerTest, AnEmptyKeyNeverEntersTheTable) {
  TutorialFocusObject& awake = Marker("");
  // Waking up has already tried the empty key once; this call tries the direct way in as well.
  TutorialManager::AddFocusObject(awake);
  EXPECT_TRUE(TutorialManager::Instance().FocusObjectDic.empty());
}

TEST_F(TutorialManagerTest, AfterAReloadTheNewMarkerIsFoundAndADestroyedOneReadsAsNone) {
  GameObject* oldLobby = nullptr;
  Marker("Btn_Battle", &oldLobby);
  engine.world().Destroy(*oldLobby);
  // Destroy is carried out by the step, so the lookup has to come after it.
  engine.Step();
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), nullptr);
  TutorialFocusObject& reloaded = Marker("Btn_Battle");
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), &reloaded);

  // The old marker of a key going after the new one registered leaves the new one.
  GameObject* stale = nullptr;
  // Here both markers are alive together: the first registers, the second takes the key, and only
  // then does the first go.
  Marker("Btn_Shop", &stale);
  TutorialFocusObject& fresh = Marker("Btn_Shop");
  engine.world().Destroy(*stale);
  engine.Step();
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Shop"), &fresh);
}

TEST_F(TutorialManagerTest, RemovingByAMarkerRemovesOnlyItsOwnEntry) {
  TutorialFocusObject& older = Marker("Btn_Battle");
  TutorialFocusObject& newer = Marker("Btn_Battle");
  TutorialManager::RemoveFocusObject(older);  // a newer marker owns the key
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), &newer);
  TutorialManager::RemoveFocusObject(newer);
  EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), nullptr);
}

TEST_F(TutorialManagerTest, EachEngineHasItsOwnTable) {
  Marker("Btn_Battle");
  {
    // The inner engine is the current one until the closing brace; after that the lookup reaches
    // the outer engine's table again, with its marker still there.
    Engine inner;
    EXPECT_EQ(TutorialManager::GetFocusObject("Btn_Battle"), nullptr);
  }
  EXPECT_NE(TutorialManager::GetFocusObject("Btn_Battle"), nullptr);
}

// Needs no engine: templates refer to components by these strings, so a name that is not
// registered would give null here.
TEST(UIComponentsTest, TemplatesCanNameTheUIComponents) {
  ComponentRegistry registry;
  RegisterUIComponents(registry);
  for (const char* name : {"UILockContents", "UILockContentsMulti", "TutorialFocusObject"}) {
    EXPECT_NE(registry.CreateComponent(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace qm
