// The widget tests' world: the game's own tables and a fresh profile, the UI
// toolkit with the widget types registered, and a UI hub whose scene state
// records every message the widgets send, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui_install.h"
#include "foundation/event_param.h"
#include "game_data_fixture.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_base.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm::testing {

// The scene state of the tests' hub: keeps what reaches it.
class RecordingScene : public UIState_Base {
 public:
  struct Entry {
    std::string msg;
    ParamSet params;
  };
  std::vector<Entry> received;
  void OnEvent(EventMessage& msg) override {
    received.push_back({msg.Msg, msg.InParams});
    UIState_Base::OnEvent(msg);
  }
};

class WidgetTest : public GameDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A live copy of a content template ("ui/widgets/UICard"), under a canvas.
  GameObject* Make(const std::string& templatePath);
  template <class T>
  T& MakeWidget(const std::string& templatePath) {
    GameObject* object = Make(templatePath);
    EXPECT_NE(object, nullptr) << templatePath;
    T* widget = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(widget, nullptr) << templatePath;
    return *widget;
  }
  // A child's component by path from a widget's object.
  template <class T>
  T* Child(const Component& widget, const std::string& path) const;
  // Whether the child at `path` is active in the hierarchy (false when absent).
  bool Shown(const Component& widget, const std::string& path) const;
  std::string TextOf(const Component& widget, const std::string& path) const;
  std::string SpriteOf(const Component& widget, const std::string& path) const;

  // Messages the widgets sent, names only; Take empties the record.
  std::vector<std::string> Names() const;
  std::vector<RecordingScene::Entry> Take();
  // The text of the last toast (empty when none was sent).
  std::string LastToast() const;
  // The localised text of a key, as the game shows it.
  static std::string Text(std::string_view key);

  RecordingScene* scene = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace qm::testing

#include "engine/core/transform.h"
#include "engine/ui/object_path.h"

namespace qm::testing {
template <class T>
T* WidgetTest::Child(const Component& widget, const std::string& path) const {
  return FindRelativeComponent<T>(widget.transform(), path);
}
}  // namespace qm::testing
