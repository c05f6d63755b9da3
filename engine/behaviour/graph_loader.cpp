/*
 * Turns JSON into a checked GraphAsset in three steps: parse the text, read its structure into a
 * GraphDefinition, and pass that to GraphAsset::Build. A step runs only if the one before it
 * succeeded, and the first fault ends the load. Reader does the middle step by descending the JSON
 * and the definition together, extending the node path as it goes. Both asset entry points end in
 * Finish, which also logs failures; ReadGraphDefinition on its own logs nothing.
 */
#include "engine/behaviour/graph_loader.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {

namespace {

// `composite` decides the node's shape in the file: a 'children' array when true, a single 'child'
// when false.
struct NodeKindText {
  std::string_view name;
  NodeKind kind;
  bool composite;
};

// Task is absent because a leaf is recognised by its 'task' key, so "type": "Task" is refused as
// an unknown node type.
constexpr NodeKindText kNodeKinds[] = {
    {"Sequence", NodeKind::Sequence, true},   {"Selector", NodeKind::Selector, true},
    {"Parallel", NodeKind::Parallel, true},   {"Repeat", NodeKind::Repeat, false},
    {"Invert", NodeKind::Invert, false},      {"UntilFailure", NodeKind::UntilFailure, false},
};

// The position in this table is cast to VariableType, so the order must follow the enum: "vector2"
// at index 4 becomes VariableType(4).
constexpr std::string_view kVariableTypes[] = {"bool", "int", "float", "string", "vector2", "vector3", "object"};

// Its methods return nullopt to go on or the first fault to stop, and what was read before a fault
// stays in the output.
class Reader {
 public:
  explicit Reader(std::string_view name) : name_(name) {}

  std::optional<GraphError> ReadGraph(const JsonValue& json, GraphDefinition& out) {
    out.name = name_;
    if (!json.IsObject()) return Error("", "a graph file holds an object");
    // Keys are checked before any are read, so a misspelt "variables" is an error and not a graph
    // silently missing them.
    if (auto e = CheckKeys(json, "", {"variables", "root"})) return e;
    if (const JsonValue* vars = json.Find("variables")) {
      if (auto e = ReadVariables(*vars, out.variables)) return e;
    }
    const JsonValue* root = json.Find("root");
    if (!root) return Error("", "no 'root' node");
    return ReadNode(*root, "root", out.root);
  }

 private:
  std::optional<GraphError> ReadVariables(const JsonValue& vars, std::vector<VariableDef>& out) {
    if (!vars.IsObject()) return Error("", "'variables' must be an object of name: {type, value}");
    // Variable names are free text, so CheckKeys with its fixed list cannot be used here and
    // repeats are looked for directly.
    if (auto dups = vars.DuplicateNames(); !dups.empty()) {
      return Error("", "variable '" + std::string(dups[0]) + "' is declared twice");
    }
    for (const JsonMember& m : vars.Members()) {
      const std::string where = "variable '" + m.name + "': ";
      if (!m.value.IsObject()) return Error("", where + "must be an object with 'type' and 'value'");
      if (auto e = CheckKeys(m.value, "", {"type", "value"})) return e;
      std::string_view typeText = m.value["type"].AsString();
      std::optional<VariableType> type;
      for (std::size_t i = 0; i < std::size(kVariableTypes); ++i) {
        if (kVariableTypes[i] == typeText) type = static_cast<VariableType>(i);
      }
      if (!type) return Error("", where + "unknown type '" + std::string(typeText) + "'");
      // Starts from the type's default, so { "type": "float" } without a value is a complete
      // declaration.
      VariableValue value = DefaultVariableValue(*type);
      if (const JsonValue* given = m.value.Find("value")) {
        if (auto e = ReadVariableLiteral(*given, *type, value)) return Error("", where + *e);
      }
      out.push_back(VariableDef{m.name, std::move(value)});
    }
    return std::nullopt;
  }

  // Returns the bare reason, to which the caller adds the variable's name. `out` is written only
  // after the value has passed its test, so a failure leaves the default in place.
  static std::optional<std::string> ReadVariableLiteral(const JsonValue& v, VariableType type, VariableValue& out) {
    auto wrong = [&] {
      return std::string("value does not fit type ") + std::string(VariableTypeName(type)) + " (got " +
             std::string(JsonKindName(v.Kind())) + ")";
    };
    switch (type) {
      case VariableType::Bool:
        if (!v.IsBool()) return wrong();
        out = v.AsBool();
        return std::nullopt;
      case VariableType::Int:
        // The two reads agree only if the number fits an int; with a 32-bit int, 3000000000
        // differs and is refused.
        if (!v.IsInteger() || v.AsInt64() != v.AsInt()) return wrong();
        out = v.AsInt();
        return std::nullopt;
      case VariableType::Float:
        // Whole numbers are welcome too: "value": 3 gives a float variable 3.0.
        if (!v.IsNumber()) return wrong();
        out = v.AsFloat();
        return std::nullopt;
      case VariableType::String:
        if (!v.IsString()) return wrong();
        out = std::string(v.AsString());
        return std::nullopt;
      case VariableType::Vector2:
      case VariableType::Vector3: {
        std::size_t n = type == VariableType::Vector2 ? 2 : 3;
        // The length must match exactly, so [1, 2] is refused for a vector3. This also keeps the
        // Item reads below in range.
        if (!IsNumberArray(v) || v.Size() != n) return wrong();
        if (n == 2) out = Vector2{Item(v, 0), Item(v, 1)};
        else out = Vector3{Item(v, 0), Item(v, 1), Item(v, 2)};
        return std::nullopt;
      }
      case VariableType::Object:
        // `out` already holds the default the caller put there, so null needs no assignment.
        if (!v.IsNull()) return "an object variable starts empty: give null or no value";
        return std::nullopt;
    }
    return wrong();
  }

  // Reads the keys shared by all nodes, then decides by 'task' or 'type' which others are allowed.
  // Rules about the tree's meaning, such as where 'recheck' may stand, are left to
  // GraphAsset::Build.
  std::optional<GraphError> ReadNode(const JsonValue& json, const std::string& path, NodeDef& out) {
    if (!json.IsObject()) return Error(path, "a node must be an object");
    if (const JsonValue* tag = json.Find("tag")) {
      if (!tag->IsString()) return Error(path, "'tag' must be a string");
      out.tag = std::string(tag->AsString());
    }
    if (const JsonValue* recheck = json.Find("recheck")) {
      if (!recheck->IsBool()) return Error(path, "'recheck' must be true or false");
      out.recheck = recheck->AsBool();
    }
    const JsonValue* task = json.Find("task");
    const JsonValue* type = json.Find("type");
    if (task && type) return Error(path, "a node has either 'type' or 'task', not both");
    if (task) {
      if (!task->IsString() || task->AsString().empty()) return Error(path, "'task' must be a task type name");
      // Each shape has its own key list, so 'children' on a task or 'count' on an Invert is
      // reported, not ignored.
      if (auto e = CheckKeys(json, path, {"task", "tag", "recheck", "params"})) return e;
      out.kind = NodeKind::Task;
      out.task = std::string(task->AsString());
      // Leaving 'params' out is fine here; Build reports any required parameter that is then
      // missing.
      if (const JsonValue* params = json.Find("params")) return ReadParams(*params, path, out.params);
      return std::nullopt;
    }
    if (!type) return Error(path, "a node needs 'type' (Sequence, Selector, ...) or 'task'");
    const NodeKindText* kind = nullptr;
    for (const NodeKindText& k : kNodeKinds) {
      if (k.name == type->AsString()) kind = &k;
    }
    if (!kind) return Error(path, "unknown node type '" + std::string(type->AsString()) + "'");
    out.kind = kind->kind;

    if (kind->composite) {
      if (auto e = CheckKeys(json, path, {"type", "tag", "recheck", "children"})) return e;
      const JsonValue& children = json["children"];
      if (!children.IsArray()) return Error(path, std::string(kind->name) + " needs a 'children' array");
      // An empty array gets through and is refused by Build as having no children. Sizing first
      // lets each recursive call fill its child in place.
      out.children.resize(children.Size());
      for (std::size_t i = 0; i < children.Size(); ++i) {
        std::string childPath = path + ".children[" + std::to_string(i) + "]";
        if (auto e = ReadNode(children[i], childPath, out.children[i])) return e;
      }
      return std::nullopt;
    }

    if (kind->kind == NodeKind::Repeat) {
      if (auto e = CheckKeys(json, path, {"type", "tag", "recheck", "child", "count"})) return e;
      if (const JsonValue* count = json.Find("count")) {
        // In a file, forever is written by leaving 'count' out, which keeps repeatCount at its
        // default 0. A written 0 or -1 fails here, although code-built nodes may use 0.
        if (!count->IsInteger() || count->AsInt64() < 1 || count->AsInt64() != count->AsInt()) {
          return Error(path, "'count' must be a whole number of at least 1 (leave it out to repeat forever)");
        }
        out.repeatCount = count->AsInt();
      }
    } else if (auto e = CheckKeys(json, path, {"type", "tag", "recheck", "child"})) {
      return e;
    }
    const JsonValue* child = json.Find("child");
    if (!child) return Error(path, std::string(kind->name) + " needs a 'child' node");
    out.children.resize(1);
    return ReadNode(*child, path + ".child", out.children[0]);
  }

  // Chooses each value's type from its JSON form alone, since the task's declarations are not
  // known yet. An enum text such as "LessOrEqual" therefore stays a string until Build converts
  // it.
  std::optional<GraphError> ReadParams(const JsonValue& params, const std::string& path, std::vector<ParamDef>& out) {
    if (!params.IsObject()) return Error(path, "'params' must be an object of name: value");
    for (const JsonMember& m : params.Members()) {
      ParamValue value;
      const JsonValue& v = m.value;
      const std::string where = "parameter '" + m.name + "': ";
      if (v.IsObject()) {
        const JsonValue* var = v.Find("var");
        // An object can only mean a binding, so it must hold 'var' and nothing else: {"var":
        // "range"} binds, a second key is an error.
        if (!var || v.Size() != 1 || !var->IsString() || var->AsString().empty()) {
          return Error(path, where + "an object value must be {\"var\": \"name\"}");
        }
        value = Bind(std::string(var->AsString()));
      } else if (v.IsNull()) {
        value = ParamValue(nullptr);
      } else if (v.IsBool()) {
        value = ParamValue(v.AsBool());
      } else if (v.IsInteger()) {
        // Integers are tested before numbers in general so that 3 stays an int while 3.5 becomes a
        // float. One too large for int is refused, not turned into a float.
        if (v.AsInt64() != v.AsInt()) return Error(path, where + "integer out of range");
        value = ParamValue(v.AsInt());
      } else if (v.IsNumber()) {
        value = ParamValue(v.AsFloat());
      } else if (v.IsString()) {
        value = ParamValue(std::string(v.AsString()));
      } else if (IsNumberArray(v) && v.Size() == 2) {
        value = ParamValue(Vector2{Item(v, 0), Item(v, 1)});
      } else if (IsNumberArray(v) && v.Size() == 3) {
        value = ParamValue(Vector3{Item(v, 0), Item(v, 1), Item(v, 2)});
      } else {
        // Reached by arrays of another length, such as [] or [1], and by those holding anything
        // but numbers.
        return Error(path, where + "arrays must be 2 or 3 numbers");
      }
      // Duplicates are reported by the asset check, which sees code-built graphs too.
      out.push_back(ParamDef{m.name, std::move(value)});
    }
    return std::nullopt;
  }

  // Does no checking of its own: callers first make sure of IsNumberArray and the size.
  static float Item(const JsonValue& v, std::size_t i) { return v.Items()[i].AsFloat(); }

  // True for an empty array as well, so callers must test the size too.
  static bool IsNumberArray(const JsonValue& v) {
    if (!v.IsArray()) return false;
    for (const JsonValue& item : v.Items()) {
      if (!item.IsNumber()) return false;
    }
    return true;
  }

  // `json` must be an object. Repeats are refused because Find gives back a single member, which
  // would leave the other one unnoticed.
  std::optional<GraphError> CheckKeys(const JsonValue& json, const std::string& path,
                                      std::initializer_list<std::string_view> allowed) {
    for (const JsonMember& m : json.Members()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || a == m.name;
      if (!known) return Error(path, "unknown key '" + m.name + "'");
    }
    if (auto dups = json.DuplicateNames(); !dups.empty()) {
      return Error(path, "key '" + std::string(dups[0]) + "' appears twice");
    }
    return std::nullopt;
  }

  GraphError Error(std::string node, std::string message) const {
    return GraphError{std::string(name_), std::move(node), std::move(message)};
  }

  // A view, not a copy: the caller's name must outlive the Reader. Definitions and errors get
  // their own string.
  std::string_view name_;
};

// A syntax error has no node, so its position goes in the message: "name: 3:7 (byte 41): reason".
// `def` is declared in the else-if condition and is still in scope in the last branch, where Build
// uses it.
GraphAssetResult Finish(std::string_view name, const JsonParseResult& parsed, const TaskRegistry& registry) {
  GraphAssetResult result;
  if (!parsed) {
    const JsonError& e = parsed.error;
    result.error = GraphError{std::string(name), "",
                              std::to_string(e.line) + ":" + std::to_string(e.column) + " (byte " +
                                  std::to_string(e.offset) + "): " + e.message};
  } else if (GraphDefinitionResult def = ReadGraphDefinition(name, parsed.value); !def) {
    result.error = std::move(def.error);
  } else {
    result = GraphAsset::Build(def.definition, registry);
  }
  if (!result) Log::Error("behaviour graph: " + result.error.ToString());
  return result;
}

}  // namespace

// `ok` is set only at the end; when it is false, the definition may be half read and should not be
// used.
GraphDefinitionResult ReadGraphDefinition(std::string_view name, const JsonValue& json) {
  GraphDefinitionResult result;
  Reader reader(name);
  if (auto e = reader.ReadGraph(json, result.definition)) {
    result.error = std::move(*e);
    return result;
  }
  result.ok = true;
  return result;
}

// `name` is just a label for errors; no file is opened.
GraphAssetResult ParseGraphAsset(std::string_view name, std::string_view jsonText, const TaskRegistry& registry) {
  return Finish(name, ParseJson(jsonText), registry);
}

GraphAssetResult LoadGraphAsset(const std::string& path, const TaskRegistry& registry) {
  JsonParseResult parsed = ReadJsonFile(path);
  if (!parsed && parsed.error.line == 0) {
    // Not a syntax error: the file could not be read at all.
    GraphAssetResult result;
    result.error = GraphError{path, "", parsed.error.message};
    Log::Error("behaviour graph: " + result.error.ToString());
    return result;
  }
  return Finish(path, parsed, registry);
}

}  // namespace qm
