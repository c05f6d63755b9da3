// A live game with the shipped tables and a new profile, and the console
// with the cheat registrar on it; lines are typed through the console.
#pragma once

#include <string>

#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "lobby_fixture.h"

namespace qm::lobbytest {

class CheatFixture : public LobbyFixture {
 protected:
  void SetUp() override {
    StartProfile();
    GameObject& ostrel = engine.world().CreateObject("Ostrel");
    ostrel.AddComponent<Ostrel::Console>();
    ostrel.AddComponent<CheatSystem>();
    engine.Step();
  }
  void Type(const std::string& line) { Ostrel::Console::RunCommand(line); }
  const std::string& Output() const { return Ostrel::Console::singleton->ConsoleText(); }
  bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
};

}  // namespace qm::lobbytest
