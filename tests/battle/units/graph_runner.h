// Runs a small behaviour graph for one unit in a test: kept apart from the
// table records, whose names clash with the behaviour runtime's.
#pragma once

#include <memory>
#include <string>

namespace qm {
class GameActor;
class GameUnit;
class BehaviourGraph;
}  // namespace qm

namespace qm::testing {

class GraphRunner {
 public:
  // `root` is a node in the graph file's form, `variables` its variables object.
  GraphRunner(GameUnit& unit, const std::string& root, const std::string& variables = "{}");
  ~GraphRunner();

  bool ok() const { return graph_ != nullptr; }
  const std::string& error() const { return error_; }
  // One tick and late update of 0.02 s.
  void Tick();
  bool running() const;
  bool succeeded() const;
  bool failed() const;
  float GetFloat(const std::string& name) const;
  void SetActor(const std::string& name, GameActor* actor);

  // The error text of a graph file that does not load; empty when it loads.
  static std::string ParseError(const std::string& name, const std::string& json);
  static bool Registered(const std::string& task);
  static size_t TaskCount();
  // content/graphs/<name>.json loads; else its error.
  static std::string ShippedError(const std::string& name);

 private:
  std::unique_ptr<BehaviourGraph> graph_;
  std::string error_;
};

}  // namespace qm::testing
