// Console lines given on the command line: `--console "line; line"` runs
// once the first scene after the title is running, `--console-script FILE`
// runs "<frame> <line>" lines at their frames (counted from 1 like input
// scripts), a line due before the first scene is up waiting for it. Each line is echoed with what it printed. Lines only ever reach
// the console's command table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Engine;

struct ConsoleScriptLine {
  int frame = 0;
  std::string line;
};

// "a; b;;c" is "a", "b", "c": blanks around each line dropped, empty ones skipped.
std::vector<std::string> SplitConsoleLines(std::string_view text);

// One line a line: "<frame> <console line>", frames from 1 and never going
// back, '#' starting a comment line, blank lines skipped. False with every
// bad line named as "FILE:LINE: why"; then nothing is to run.
bool ParseConsoleScript(std::string_view text, const std::string& file, std::vector<ConsoleScriptLine>& lines,
                        std::vector<std::string>& errors);

// Runs the lines on the engine's frames; the echo goes to standard output.
void StartConsoleLines(Engine& engine, std::vector<std::string> whenReady, std::vector<ConsoleScriptLine> script);

}  // namespace qm
