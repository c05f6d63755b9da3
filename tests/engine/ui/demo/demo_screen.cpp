/*
 * Builds the demo screen from its template and checks pictures of it against the live layout.
 * BuildDemoScreen finds the widgets, attaches a DemoListSource and reloads the list, which then
 * gets its row heights and cells from that source. For a picture, FindDemoArea first locates the
 * screen by its background colour, and CheckDemoPixels then maps the live widgets' rectangles into
 * that area and samples colours there. CheckDemoPixels uses the widget pointers unchecked, so it
 * needs a DemoScreen whose build succeeded.
 */
#include "tests/engine/ui/demo/demo_screen.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/render/framebuffer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_shine.h"

namespace qm {

// Uses the same IsLarge test that picks the template in GetCellView, so height and template agree:
// rows 0 and 1 are 120 high, row 2 is 220.
float DemoListSource::GetCellViewSize(RecyclingList&, int dataIndex) {
  return IsLarge(dataIndex) ? kLargeHeight : kSmallHeight;
}

// The request is counted even when the list has no cell to give and null is passed on. Labels or a
// button that a template lacks are skipped. Titles count from 1, so data index 2 reads "Row 3
// big".
RecyclingCell* DemoListSource::GetCellView(RecyclingList& list, int dataIndex, int) {
  ++cellsRequested;
  RecyclingCell* cell = list.GetCellView(IsLarge(dataIndex) ? "ui/DemoRowLarge" : "ui/DemoRowSmall");
  if (!cell) return nullptr;
  Transform& t = cell->transform();
  if (Label* title = Bind<Label>(t, "Title"))
    title->SetText("Row <b>" + std::to_string(dataIndex + 1) + "</b>" + (IsLarge(dataIndex) ? " <color=#FFD166>big</color>" : ""));
  if (Label* detail = Bind<Label>(t, "Detail")) detail->SetText("A taller row with a second line");
  // Cells are reused for other rows: the listener is set anew each time.
  if (Button* button = cell->gameObject().GetComponent<Button>()) {
    button->onClick().RemoveAllListeners();
    // The index is captured by value and stays zero-based, so tapping "Row 3" records 2.
    button->onClick().AddListener([this, dataIndex] { clickedRows.push_back(dataIndex); });
  }
  return cell;
}

bool BuildDemoScreen(Engine& engine, DemoScreen& out, std::string& error) {
  InstallUi(engine);
  Resources& resources = *engine.FindService<Resources>();
  GameObject* root = resources.Instantiate("ui/DemoScreen");
  if (!root) {
    error = "cannot build ui/DemoScreen (see the log)";
    return false;
  }
  out.root = root;
  out.rootRect = dynamic_cast<RectTransform*>(&root->transform());
  Transform& t = root->transform();
  out.list = Bind<RecyclingList>(t, "List");
  out.play = Bind<Button>(t, "PlayButton");
  out.title = Bind<Label>(t, "Header/Title");
  out.hint = Bind<Label>(t, "Hint");
  // These four are required, while the shine further down is optional. On failure `out` may
  // already be partly filled, so callers must go by the return value.
  if (!out.list || !out.play || !out.title || !out.hint) {
    error = "ui/DemoScreen lacks its list, button or labels";
    return false;
  }
  // The source is a component on the list's own object. It has to be set before ReloadData, since
  // the list's rows come from it.
  out.source = &out.list->gameObject().AddComponent<DemoListSource>();
  out.list->SetDataSource(out.source);
  out.list->ReloadData(0);
  // The listener keeps the address of `out`, so the caller's DemoScreen must neither move nor go
  // away while the button can still be clicked.
  DemoScreen* screen = &out;
  out.play->onClick().AddListener([screen] { ++screen->playClicks; });
  if (UiShine* shine = Bind<UiShine>(t, "PlayButton/Shine")) shine->SetOn(true);
  return true;
}

namespace {

constexpr Rgba8 kBackground{0x1E, 0x2A, 0x44, 255};

// Compares each colour channel on its own and ignores alpha.
bool Near(Rgba8 a, Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Screen rectangle (bottom-left origin) of a live rect transform.
Rect ScreenRectOf(const RectTransform& rt) {
  auto c = rt.GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

struct Mapper {
  const Framebuffer& image;
  Rect area;
  float sx, sy;
  // A screen point of the live layout to an image pixel.
  Rgba8 At(float x, float y) const {
    // Flips y, since image rows run downwards. With area.y 20, area height 480 and a 960-high
    // screen, sy is 0.5 and screen y 720 lands on row 20 + 480 - 360 = 140.
    int px = int(area.x + x * sx);
    int py = int(area.y + (float(area.height) - y * sy));
    return image.GetPixel(px, py);
  }
};

}  // namespace

bool FindDemoArea(const Framebuffer& image, Rect& area) {
  // The box starts inside out, so the first match sets all four sides and x1 stays -1 when nothing
  // matches. Widgets covering the background leave no gap, because only the outermost matches
  // count.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Near(image.GetPixel(x, y), kBackground, 2)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return false;
  // Both ends are inclusive, hence the + 1. The area is filled in even when the size test below
  // rejects it.
  area = {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  return area.width > 64 && area.height > 64;
}

std::vector<std::string> CheckDemoPixels(const Framebuffer& image, const Rect& area, const DemoScreen& live,
                                         int screenWidth, int screenHeight) {
  std::vector<std::string> faults;
  // `area.y` is the image row of the screen's top edge.
  Mapper m{image, area, area.width / float(screenWidth), area.height / float(screenHeight)};

  // The button's own colour on both sides of its caption.
  Rect button = ScreenRectOf(*dynamic_cast<RectTransform*>(&live.play->transform()));
  // Samples at 12% and 88% of the width, at half height; on a 320-pixel button that is about 38
  // and 282 pixels in.
  for (float fx : {0.12f, 0.88f}) {
    Rgba8 p = m.At(button.x + button.width * fx, button.y + button.height * 0.5f);
    bool orange = p.r > 150 && p.r > p.g && p.g > p.b && p.r - p.b > 80;
    if (!orange)
      faults.push_back("play button pixel at " + std::to_string(fx) + " of its width is (" + std::to_string(p.r) + ", " +
                       std::to_string(p.g) + ", " + std::to_string(p.b) + "), not the button's orange");
  }

  // Text pixels of the title: bright white or the orange of its coloured word.
  Rect title = ScreenRectOf(*dynamic_cast<RectTransform*>(&live.title->transform()));
  // Counts sample points one screen unit apart, not distinct image pixels: in a picture at half
  // scale, about four points fall on the same pixel.
  int textPixels = 0, samples = 0;
  for (float y = title.y + 2; y < title.yMax() - 2; y += 1.0f)
    for (float x = title.x + 2; x < title.xMax() - 2; x += 1.0f) {
      Rgba8 p = m.At(x, y);
      ++samples;
      if ((p.r > 200 && p.g > 200 && p.b > 200) || (p.r > 200 && p.g > 130 && p.b < 110)) ++textPixels;
    }
  if (textPixels < 40)
    faults.push_back("title label shows " + std::to_string(textPixels) + " text pixels of " + std::to_string(samples));

  // Rows of both heights in the list: their two fill colours.
  Rect list = ScreenRectOf(*dynamic_cast<RectTransform*>(&live.list->transform()));
  bool small = false, large = false;
  for (float y = list.y; y < list.yMax(); y += 2)
    for (float x = list.x + list.width * 0.6f; x < list.xMax() - 20; x += 4) {
      Rgba8 p = m.At(x, y);
      // A tolerance of 24 still keeps the colours apart: the two row fills differ by 82 in red,
      // and the small row differs from the background by 30 in red and 70 in blue.
      small = small || Near(p, Rgba8{0x3C, 0x5A, 0x8A, 255}, 24);
      large = large || Near(p, Rgba8{0x8E, 0x5C, 0xD9, 255}, 24);
    }
  if (!small) faults.push_back("no small row colour inside the list");
  if (!large) faults.push_back("no large row colour inside the list");
  return faults;
}

}  // namespace qm
