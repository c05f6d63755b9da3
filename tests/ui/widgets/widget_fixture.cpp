/*
 * Builds the small world in which the widget tests run and offers the helpers they check it with.
 * SetUp loads the tables, starts a new profile, installs the UI and makes a RecordingScene the
 * current state, so that messages from widgets collect in its list. Widgets are then created under
 * one canvas. Shown, TextOf and SpriteOf look at their objects by path, while Names, Take and
 * LastToast read the scene's list.
 */
#include "widget_fixture.h"

#include "app/localize_manager.h"
#include "data/runtime_feed.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_components.h"
#include "ui/widgets/widget_components.h"

namespace qm::testing {

void WidgetTest::SetUp() {
  TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  // A failed load ends the set-up here, since the steps below work on the tables.
  ASSERT_TRUE(result.ok) << result.message;
  RuntimeFeed::FeedTables();
  StartNewProfile(Data::Game());
  RuntimeFeed::LinkProfile();
  engine.SetScreenSize(540, 960);
  InstallUi(engine);
  // The localised labels the widget templates carry come with the UI layer.
  RegisterUIComponents(engine.Service<ComponentRegistry>());
  RegisterWidgetComponents(engine.Service<ComponentRegistry>());
  UIStateManager::Instance().SetNextStateImmediately<RecordingScene>();
  scene = dynamic_cast<RecordingScene*>(UIStateManager::Instance().GetCurState());
  ASSERT_NE(scene, nullptr);
  canvas = &engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  // 540 by 960 is half of 1080 by 1920 in both directions, so the canvas scales evenly.
  canvas->AddComponent<Canvas>().FitToScreen(540, 960, Vector2{1080, 1920});
}

void WidgetTest::TearDown() {}

GameObject* WidgetTest::Make(const std::string& templatePath) {
  return engine.FindService<Resources>()->Instantiate(templatePath, &canvas->transform());
}

bool WidgetTest::Shown(const Component& widget, const std::string& path) const {
  // An object under a hidden parent counts as not shown, and so does a path that finds nothing.
  Transform* t = FindRelative(widget.transform(), path);
  return t && t->gameObject().activeInHierarchy();
}

std::string WidgetTest::TextOf(const Component& widget, const std::string& path) const {
  Label* label = Child<Label>(widget, path);
  // The placeholder puts the wrong path into the failure message and cannot be mistaken for an
  // empty label.
  return label ? label->text() : "<no label at " + path + ">";
}

std::string WidgetTest::SpriteOf(const Component& widget, const std::string& path) const {
  Image* image = Child<Image>(widget, path);
  return image ? image->spriteName() : "<no image at " + path + ">";
}

std::vector<std::string> WidgetTest::Names() const {
  std::vector<std::string> names;
  for (const auto& e : scene->received) names.push_back(e.msg);
  return names;
}

std::vector<RecordingScene::Entry> WidgetTest::Take() {
  std::vector<RecordingScene::Entry> out;
  // Swapping empties the scene's list, so the next call returns only newer messages.
  out.swap(scene->received);
  return out;
}

std::string WidgetTest::LastToast() const {
  // Searches from the newest entry backwards; without a toast the result is empty.
  for (auto it = scene->received.rbegin(); it != scene->received.rend(); ++it)
    if (it->msg == "OnToastMessage" && IsType<ToastParam>(it->params)) return Cast<ToastParam>(it->params)->item1.text;
  return {};
}

std::string WidgetTest::Text(std::string_view key) { return LocalizeManager::Localize(key); }

}  // namespace qm::testing
