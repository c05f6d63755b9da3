// The clip tables: every animation clip and animator controller by name,
// read from content/clips/*.json, so headless runs time attacks and effects
// exactly as the window does. Owned by the AnimationSystem.
//
// A table file holds {"clips": [...], "controllers": [...]}:
//   clip: {"name", "length" (s), "loop", "events": [{"time", "function",
//          "argument", "requireReceiver"}], "channels": [{"path", "property",
//          "keys"}]}; numeric keys make a curve (see ReadCurve), keys of
//          [time, "text"] or [time, true/false] jump (sprite frames, active).
//   controller: {"name", "default", "states": [{"name", "clip", "loop"}]}.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"

namespace qm {

class JsonValue;

struct ClipLoadResult {
  bool ok = true;
  std::vector<std::string> errors;  // "where: what" for each problem; good entries still load
  int clips = 0;                    // entries added
  int controllers = 0;
  explicit operator bool() const { return ok; }
  void Merge(const ClipLoadResult& other);
};

class ClipLibrary {
 public:
  // Adds one table; `where` (a file name) prefixes the messages.
  ClipLoadResult Load(const JsonValue& table, std::string_view where);
  ClipLoadResult LoadText(std::string_view text, std::string_view where);
  ClipLoadResult LoadFile(const std::string& path);
  // Every .json file of the folder, in name order.
  ClipLoadResult LoadFolder(const std::string& folder);

  // Null when absent.
  ClipRef FindClip(std::string_view name) const;
  ControllerRef FindController(std::string_view name) const;
  // Absent names are logged once and give an empty clip of length 0 carrying
  // the name (an empty controller without states).
  ClipRef Clip(std::string_view name);
  ControllerRef Controller(std::string_view name);

  std::vector<std::string> clipNames() const;  // sorted
  size_t clipCount() const { return clips_.size(); }
  size_t controllerCount() const { return controllers_.size(); }

 private:
  std::unordered_map<std::string, ClipRef> clips_;
  std::unordered_map<std::string, ControllerRef> controllers_;
  std::unordered_map<std::string, ClipRef> missingClips_;
  std::unordered_map<std::string, ControllerRef> missingControllers_;
};

}  // namespace qm
