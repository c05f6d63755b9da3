#include "engine/animation/clip_library.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {
namespace {

// Collects the problems of one table, each prefixed with where it was found.
class Problems {
 public:
  explicit Problems(ClipLoadResult& result) : result_(result) {}
  void Add(const std::string& where, const std::string& what) {
    // Any problem clears ok, even one like an unknown field that drops nothing, so a result that
    // is not ok may still have added clips.
    result_.ok = false;
    result_.errors.push_back(where + ": " + what);
  }
  // Members outside `known` are most likely misspellings.
  void CheckMembers(const JsonValue& obj, const std::string& where, std::initializer_list<std::string_view> known) {
    for (const JsonMember& m : obj.Members())
      if (std::find(known.begin(), known.end(), m.name) == known.end())
        Add(where, "unknown field \"" + m.name + "\"");
  }

 private:
  // Refers to the caller's result, which has to outlive this object.
  ClipLoadResult& result_;
};

std::string Num(double v) {
  std::string s = std::to_string(v);
  // std::to_string writes six decimals: 1.500000 becomes 1.5, and 2.000000 becomes "2." here and
  // "2" after the next line. The point stops the trimming, so 10 keeps its zero.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// On false `out` may be half filled and must be thrown away; ReadClip does so and keeps the rest
// of the clip.
bool ReadChannel(const JsonValue& j, const std::string& where, ClipChannel& out, Problems& problems) {
  if (!j.IsObject()) {
    problems.Add(where, "a channel must be an object");
    return false;
  }
  problems.CheckMembers(j, where, {"path", "property", "keys"});
  out.path = std::string(j["path"].AsString());
  out.property = std::string(j["property"].AsString());
  if (out.property.empty()) {
    problems.Add(where, "\"property\" must be a non-empty text");
    return false;
  }
  const JsonValue& keys = j["keys"];
  if (!keys.IsArray() || keys.Empty()) {
    problems.Add(where, "\"keys\" must be a non-empty array");
    return false;
  }
  const JsonValue& firstValue = keys[0][1];
  // The first key's value settles the kind for the whole channel: text or true/false makes it
  // discrete, and the rest is left to ReadCurve.
  out.discrete = firstValue.IsString() || firstValue.IsBool();
  if (!out.discrete) {
    CurveReadResult curve = ReadCurve(keys);
    if (!curve.ok) {
      problems.Add(where, curve.error);
      return false;
    }
    out.curve = std::move(curve.curve);
    return true;
  }
  for (size_t i = 0; i < keys.Size(); ++i) {
    const JsonValue& k = keys[i];
    std::string at = where + " key " + std::to_string(i);
    // Each later key must match the first, so texts and flags cannot mix within one channel.
    bool sameKind = k[1].IsString() == firstValue.IsString() && k[1].IsBool() == firstValue.IsBool();
    if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber() || !sameKind) {
      problems.Add(at, firstValue.IsString() ? "expected [time, \"text\"]" : "expected [time, true or false]");
      return false;
    }
    // [0.5, true] becomes time 0.5 with value 1; a text key keeps value 0 and is read through its
    // text.
    DiscreteKey key{k[0].AsFloat(), k[1].IsBool() ? (k[1].AsBool() ? 1.0f : 0.0f) : 0.0f,
                    std::string(k[1].AsString())};
    // SampleKey searches by time and needs this order. Equal times pass, and sampling then picks
    // the later of the two.
    if (!out.keys.empty() && key.time < out.keys.back().time) {
      problems.Add(at, "time " + Num(key.time) + " comes before the previous key");
      return false;
    }
    out.keys.push_back(std::move(key));
  }
  return true;
}

// Null means the clip itself is unusable: not an object, no name or no valid length. A bad event
// or channel is reported and left out, and the clip is still returned.
std::shared_ptr<AnimationClip> ReadClip(const JsonValue& j, const std::string& where, Problems& problems) {
  if (!j.IsObject()) {
    problems.Add(where, "a clip must be an object");
    return nullptr;
  }
  problems.CheckMembers(j, where, {"name", "length", "loop", "events", "channels"});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(j["name"].AsString());
  if (clip->name.empty()) {
    problems.Add(where, "\"name\" must be a non-empty text");
    return nullptr;
  }
  std::string at = where + " (" + clip->name + ")";
  // Length 0 is allowed; such a clip can only have events at time 0.
  if (!j["length"].IsNumber() || j["length"].AsDouble() < 0) {
    problems.Add(at, "\"length\" must be a number of seconds, 0 or more");
    return nullptr;
  }
  clip->length = j["length"].AsFloat();
  clip->loop = j["loop"].AsBool(false);
  const JsonValue& events = j["events"];
  // Leaving events out is fine; only a value of another type is reported.
  if (!events.IsNull() && !events.IsArray()) problems.Add(at, "\"events\" must be an array");
  for (size_t i = 0; i < events.Size(); ++i) {
    const JsonValue& e = events[i];
    std::string eat = at + " event " + std::to_string(i);
    if (!e.IsObject()) {
      problems.Add(eat, "an event must be an object");
      continue;
    }
    problems.CheckMembers(e, eat, {"time", "function", "argument", "requireReceiver"});
    ClipEvent ev{e["time"].AsFloat(-1), std::string(e["function"].AsString()), std::string(e["argument"].AsString()),
                 e["requireReceiver"].AsBool(true)};
    if (ev.function.empty()) {
      problems.Add(eat, "\"function\" must be a non-empty text");
      continue;
    }
    // Both ends count: a 2 s clip accepts events at 0 and at 2 but not at 2.1. In a loop,
    // EventCursor fires the one at the end before it starts the next cycle.
    if (!e["time"].IsNumber() || ev.time < 0 || ev.time > clip->length) {
      problems.Add(eat, "\"time\" must lie within the clip's 0.." + Num(clip->length) + " s");
      continue;
    }
    clip->events.push_back(std::move(ev));
  }
  // EventCursor walks events in time order, so they are sorted here rather than refused. The
  // stable sort keeps events of equal time in table order.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  const JsonValue& channels = j["channels"];
  if (!channels.IsNull() && !channels.IsArray()) problems.Add(at, "\"channels\" must be an array");
  for (size_t i = 0; i < channels.Size(); ++i) {
    ClipChannel channel;
    if (ReadChannel(channels[i], at + " channel " + std::to_string(i), channel, problems))
      clip->channels.push_back(std::move(channel));
  }
  return clip;
}

// Null only without an object or a name. Bad states are left out one by one, and the controller is
// returned with those that remain.
std::shared_ptr<AnimatorController> ReadController(const JsonValue& j, const std::string& where, Problems& problems) {
  if (!j.IsObject()) {
    problems.Add(where, "a controller must be an object");
    return nullptr;
  }
  problems.CheckMembers(j, where, {"name", "default", "states"});
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(j["name"].AsString());
  if (c->name.empty()) {
    problems.Add(where, "\"name\" must be a non-empty text");
    return nullptr;
  }
  std::string at = where + " (" + c->name + ")";
  const JsonValue& states = j["states"];
  if (!states.IsArray()) problems.Add(at, "\"states\" must be an array");
  for (size_t i = 0; i < states.Size(); ++i) {
    const JsonValue& s = states[i];
    std::string sat = at + " state " + std::to_string(i);
    if (!s.IsObject()) {
      problems.Add(sat, "a state must be an object");
      continue;
    }
    problems.CheckMembers(s, sat, {"name", "clip", "loop"});
    ControllerState state;
    state.name = std::string(s["name"].AsString());
    state.clip = std::string(s["clip"].AsString());
    if (state.name.empty() || state.clip.empty()) {
      problems.Add(sat, "a state needs a \"name\" and a \"clip\"");
      continue;
    }
    // The first state of a name stays, so FindState by name has a single possible match.
    if (c->FindState(state.name)) {
      problems.Add(sat, "state \"" + state.name + "\" is listed twice");
      continue;
    }
    state.nameHash = StateNameHash(state.name);
    // Set only when the table has the field; otherwise it stays empty and Animator::Enter takes
    // the clip's own flag.
    if (s.Contains("loop")) state.loop = s["loop"].AsBool();
    c->states.push_back(std::move(state));
  }
  c->defaultState = std::string(j["default"].AsString());
  // Falls back to the first state that was accepted, which need not be the first one listed. It
  // therefore has to come after the loop.
  if (c->defaultState.empty() && !c->states.empty()) c->defaultState = c->states.front().name;
  // The name is kept despite the report; an Animator entering it gets the empty state that Enter
  // makes for unknown names.
  if (!c->defaultState.empty() && !c->FindState(c->defaultState))
    problems.Add(at, "default state \"" + c->defaultState + "\" is not among the states");
  return c;
}

}  // namespace

void ClipLoadResult::Merge(const ClipLoadResult& other) {
  // One failed file makes the whole sum not ok, while the counts still add up what did load.
  ok = ok && other.ok;
  errors.insert(errors.end(), other.errors.begin(), other.errors.end());
  clips += other.clips;
  controllers += other.controllers;
}

// Adds to what is already loaded, and the counts in the result cover only the entries this call
// added.
ClipLoadResult ClipLibrary::Load(const JsonValue& table, std::string_view where) {
  ClipLoadResult result;
  Problems problems(result);
  std::string file(where);
  if (!table.IsObject()) {
    problems.Add(file, "a clip table must be an object with \"clips\" and \"controllers\"");
    return result;
  }
  problems.CheckMembers(table, file, {"clips", "controllers"});
  const JsonValue& clips = table["clips"];
  for (size_t i = 0; i < clips.Size(); ++i) {
    std::string at = file + ": clips[" + std::to_string(i) + "]";
    std::shared_ptr<AnimationClip> clip = ReadClip(clips[i], at, problems);
    if (!clip) continue;
    // emplace leaves an existing entry alone, so a clip that animators already share is not
    // swapped by a later table.
    if (!clips_.emplace(clip->name, clip).second) {
      problems.Add(at, "clip \"" + clip->name + "\" is already in the tables; the first one stays");
      continue;
    }
    ++result.clips;
  }
  const JsonValue& controllers = table["controllers"];
  for (size_t i = 0; i < controllers.Size(); ++i) {
    std::string at = file + ": controllers[" + std::to_string(i) + "]";
    std::shared_ptr<AnimatorController> c = ReadController(controllers[i], at, problems);
    if (!c) continue;
    if (!controllers_.emplace(c->name, c).second) {
      problems.Add(at, "controller \"" + c->name + "\" is already in the tables; the first one stays");
      continue;
    }
    ++result.controllers;
  }
  return result;
}

ClipLoadResult ClipLibrary::LoadText(std::string_view text, std::string_view where) {
  JsonParseResult parsed = ParseJson(text);
  if (!parsed.ok) {
    ClipLoadResult result;
    result.ok = false;
    // Parsed text has no file of its own, so the caller's label stands in as the path in the
    // message.
    parsed.error.path = std::string(where);
    result.errors.push_back(parsed.error.ToString());
    return result;
  }
  return Load(parsed.value, where);
}

ClipLoadResult ClipLibrary::LoadFile(const std::string& path) {
  JsonParseResult parsed = ReadJsonFile(path);
  if (!parsed.ok) {
    ClipLoadResult result;
    result.ok = false;
    result.errors.push_back(parsed.error.ToString());
    return result;
  }
  return Load(parsed.value, path);
}

ClipLoadResult ClipLibrary::LoadFolder(const std::string& folder) {
  ClipLoadResult result;
  std::error_code ec;
  std::vector<std::string> files;
  // Does not descend into subfolders. With `ec` given, a folder that cannot be opened yields no
  // entries instead of throwing, and the check after the loop reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
  if (ec) {
    result.ok = false;
    result.errors.push_back(folder + ": " + ec.message());
    return result;
  }
  // Directory order is unspecified, and the first entry of a name wins. Sorting makes the winner
  // the same everywhere: if a.json and b.json both define a clip, the one from a.json stays.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) result.Merge(LoadFile(f));
  return result;
}

// Gives null for an unknown name and logs nothing, unlike Clip.
ClipRef ClipLibrary::FindClip(std::string_view name) const {
  auto it = clips_.find(std::string(name));
  return it == clips_.end() ? nullptr : it->second;
}

ControllerRef ClipLibrary::FindController(std::string_view name) const {
  auto it = controllers_.find(std::string(name));
  return it == controllers_.end() ? nullptr : it->second;
}

ClipRef ClipLibrary::Clip(std::string_view name) {
  if (ClipRef found = FindClip(name)) return found;
  std::string key(name);
  auto it = missingClips_.find(key);
  if (it != missingClips_.end()) return it->second;
  Log::WarnOnce("clip tables: clip " + key, "animation clip '" + key + "' is not in the clip tables; it plays as an empty clip");
  auto empty = std::make_shared<AnimationClip>();
  empty->name = key;
  // Remembered so that repeated requests share one object. It has length 0, no events and no
  // channels.
  return missingClips_[key] = std::move(empty);
}

ControllerRef ClipLibrary::Controller(std::string_view name) {
  if (ControllerRef found = FindController(name)) return found;
  std::string key(name);
  auto it = missingControllers_.find(key);
  if (it != missingControllers_.end()) return it->second;
  Log::WarnOnce("clip tables: controller " + key,
                "animator controller '" + key + "' is not in the clip tables; it has no states");
  // With neither states nor a default state, Animator::SetController enters nothing when given
  // this one.
  auto empty = std::make_shared<AnimatorController>();
  empty->name = key;
  return missingControllers_[key] = std::move(empty);
}

std::vector<std::string> ClipLibrary::clipNames() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qm
