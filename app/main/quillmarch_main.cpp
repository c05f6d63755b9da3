// The game binary: parses the command line and runs the game in a window, or
// headless when asked or when no display exists.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main/boot.h"
#include "engine/backend/application.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(qm::CommandLineHelp().c_str(), stdout);
      return 0;
    }
  std::string error;
  std::optional<qm::RunOptions> options = qm::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "quillmarch: %s\n%s", error.c_str(), qm::CommandLineHelp().c_str());
    return 2;
  }
  qm::Application app = qm::MakeGameApplication();
  if (!qm::AddConsoleOptions(app, *options, error)) {
    std::fprintf(stderr, "quillmarch: %s\n", error.c_str());
    return 2;
  }
  return qm::RunApplication(*options, app);
}
