// Checks the options popup of a German game shown in a real window: the
// display, shot from outside, holds the game's own headless picture of the
// same moment (the same colour at points spread over it), and that picture
// is German, not English (its labels differ from the English picture's).
#include <cstdio>

#include "game_shot.h"

int main(int argc, char** argv) {
  using namespace qm::shots;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <window shot> <german frame> <english frame>\n", argv[0]);
    return 2;
  }
  GameShot window, german, english;
  std::string error;
  for (auto [shot, path] : {std::pair{&window, argv[1]}, {&german, argv[2]}, {&english, argv[3]}})
    if (!shot->Load(path, error)) {
      std::fprintf(stderr, "%s: %s\n", path, error.c_str());
      return 1;
    }
  int points = 0, differing = 0;
  for (int y = 30; y < 940; y += 40)
    for (int x = 30; x < 520; x += 40, ++points)
      if (!Near(window.At(x, y), german.At(x, y), 24)) ++differing;
  // The labels' column of the switches and buttons: the two languages' texts
  // cover different pixels there.
  int relabelled = 0, unlike = 0;
  for (int y = 180; y < 740; y += 2)
    for (int x = 80; x < 470; x += 2) {
      if (!Near(german.At(x, y), english.At(x, y), 40)) ++relabelled;
      if (!Near(window.At(x, y), german.At(x, y), 40)) ++unlike;
    }
  const bool shown = differing <= points / 20;
  // The window's labels are the German ones: far fewer of their pixels
  // differ from the German picture than the English picture's do.
  const bool inGerman = relabelled > 200 && unlike * 4 < relabelled;
  std::fprintf(shown && inGerman ? stdout : stderr,
               "%s: %s, %d of %d points differ, %d label pixels differ from the German picture, %d between the "
               "languages\n",
               argv[1], window.Where().c_str(), differing, points, unlike, relabelled);
  return shown && inGerman ? 0 : 1;
}
