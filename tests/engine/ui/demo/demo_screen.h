// The UI demo screen (content/ui/DemoScreen.json) made live: a canvas with
// pictures, rich-text labels, a play button and a 50-row list of two row
// heights. The headless tests and the window demo program both build it here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_list.h"

namespace qm {

class Button;
class Engine;
class Framebuffer;
class Label;
class RectTransform;

// The list's rows: every third row is a tall one.
class DemoListSource : public Component, public RecyclingListDataSource {
 public:
  static constexpr int kRows = 50;
  static constexpr float kSmallHeight = 120;
  static constexpr float kLargeHeight = 220;
  static bool IsLarge(int row) { return row % 3 == 2; }

  int GetNumberOfCells(RecyclingList& list) override { return kRows; }
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  // Rows tapped, in order; and how many cells were ever asked of the list.
  std::vector<int> clickedRows;
  int cellsRequested = 0;
};

struct DemoScreen {
  GameObject* root = nullptr;
  RectTransform* rootRect = nullptr;
  RecyclingList* list = nullptr;
  DemoListSource* source = nullptr;
  Button* play = nullptr;
  Label* title = nullptr;
  Label* hint = nullptr;
  int playClicks = 0;
};

// Installs the UI when missing and builds the screen with its list loaded at
// the top. Fills `error` and returns false when the templates fail.
bool BuildDemoScreen(Engine& engine, DemoScreen& out, std::string& error);

// The demo's screen area inside an image (a screenshot of a whole desktop):
// the box around the background colour. False when it is not there.
bool FindDemoArea(const Framebuffer& image, Rect& area);

// Checks an image of the demo against the live screen laid out at
// `screenWidth` x `screenHeight`: the play button's colour inside its
// rectangle, text pixels inside the title label and rows of both kinds in the
// list. `area` is where the screen sits in the image. Returns the faults found.
std::vector<std::string> CheckDemoPixels(const Framebuffer& image, const Rect& area, const DemoScreen& live,
                                         int screenWidth, int screenHeight);

}  // namespace qm
