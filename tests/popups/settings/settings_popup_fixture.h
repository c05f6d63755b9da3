// The settings popups opened as the lobby's router opens them, over the
// offers' fixture: the shipped tables, a new profile and the popup pool.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/settings_popups.h"

namespace qm::settingstest {

// The settings views join the offers' before the popup pool reads its templates.
struct WithSettingsComponents {
  WithSettingsComponents() { offertest::OfferPopupTest::moreComponents = &RegisterSettingsPopupComponents; }
};

class SettingsPopupTest : private WithSettingsComponents, public offertest::OfferPopupTest {
 protected:
  SettingsPopupTest() { RegisterSettingsPopups(UIPopupRegistry::Current()); }
  ~SettingsPopupTest() override { moreComponents = nullptr; }

  // The name of the sprite an image shows.
  static std::string SpriteName(const Ref<Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string("<none>");
  }
  static std::string Text(const Ref<Label>& label) { return label ? label->text() : std::string("<none>"); }
  template <class T>
  static bool Shown(const Ref<T>& part) {
    return part && part->gameObject().activeInHierarchy();
  }
  // The image pixel at a share of a component's rectangle (rows from the top).
  static Rgba8 Pixel(const Framebuffer& frame, const Component& c, float u = 0.5f, float v = 0.5f) {
    auto corners = dynamic_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * u;
    const float y = corners[0].y + (corners[2].y - corners[0].y) * v;
    return frame.GetPixel(int(x), frame.height() - 1 - int(y));
  }
  // The frame once the opening animation has ended, kept for a developer when asked.
  const Framebuffer& Shot(const std::string& name) {
    StepReal(0.8);
    const Framebuffer& frame = Frame();
    SaveShot(frame, name);
    return frame;
  }
  // The texts of every shown label under `root`, in tree order.
  static std::vector<std::string> ShownTexts(const Transform& root) {
    std::vector<std::string> out;
    Collect(root, out);
    return out;
  }

 private:
  static void Collect(const Transform& t, std::vector<std::string>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (const Label* label = t.gameObject().GetComponent<Label>(); label && !label->text().empty())
      out.push_back(label->text());
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i), out);
  }
};

}  // namespace qm::settingstest
