/*
 * Turns JSON nodes into live objects in two passes. ValidateNode walks a node and its inline
 * children and stops at the first structural fault. BuildNode then creates the objects recursively
 * and relies on that check, so it reads type and name texts without testing them again. A node
 * that names a template makes BuildNode fetch it through Resources and build its root in place.
 * Problems from the whole tree gather in one shared FieldErrors list, which BuildObjectTree uses
 * to decide whether the tree is finished or destroyed.
 */
#include "engine/assets/object_template.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

constexpr int kMaxDepth = 32;  // nested templates deeper than this are a cycle

bool IsVector(const JsonValue& v) {
  if (!v.IsArray() || v.Size() < 2 || v.Size() > 3) return false;
  for (const JsonValue& c : v.Items())
    if (!c.IsNumber()) return false;
  return true;
}

// Members are checked in file order, and a fault in a child ends the walk for its parents too. A
// "template" value is only checked to be a text here; the template it names is loaded when the
// node is built.
bool ValidateNode(const Engine& engine, const ComponentRegistry* registry, const JsonValue& node,
                  const std::string& where, std::string& error) {
  auto fail = [&](const std::string& field, const std::string& problem) {
    error = where + (field.empty() ? "" : ": field '" + field + "'") + ": " + problem;
    return false;
  };
  if (!node.IsObject()) return fail("", "expected an object node");
  for (const JsonMember& m : node.Members()) {
    const std::string& k = m.name;
    const JsonValue& v = m.value;
    if (k == "name" || k == "tag" || k == "template") {
      if (!v.IsString()) return fail(k, "expected a text");
    } else if (k == "active") {
      if (!v.IsBool()) return fail(k, "expected true or false");
    } else if (k == "layer") {
      if (v.IsInteger()) {
        if (v.AsInt(-1) < 0 || v.AsInt(-1) > 31) return fail(k, "expected a layer number 0..31");
      } else if (v.IsString()) {
        if (const_cast<Engine&>(engine).layers().NameToLayer(v.AsString()) < 0)
          return fail(k, "unknown layer name '" + std::string(v.AsString()) + "'");
      } else {
        return fail(k, "expected a layer name or number");
      }
    } else if (k == "position" || k == "rotation" || k == "scale") {
      if (!IsVector(v)) return fail(k, "expected 2 or 3 numbers");
    } else if (k == "transform") {
      if (!v.IsObject() || !v["type"].IsString()) return fail(k, "expected an object with a \"type\" text");
      // Without a registry no type is known, so a "transform" or a component entry then fails the
      // check.
      if (!registry || !registry->HasTransform(v["type"].AsString()))
        return fail(k, "unknown transform type '" + std::string(v["type"].AsString()) + "'");
    } else if (k == "components") {
      if (!v.IsArray()) return fail(k, "expected an array");
      for (size_t i = 0; i < v.Size(); ++i) {
        const JsonValue& c = v[i];
        std::string at = "components[" + std::to_string(i) + "]";
        if (!c.IsObject() || !c["type"].IsString()) return fail(at, "expected an object with a \"type\" text");
        if (!registry || !registry->HasComponent(c["type"].AsString()))
          return fail(at, "unknown component type '" + std::string(c["type"].AsString()) + "'");
      }
    } else if (k == "children") {
      if (!v.IsArray()) return fail(k, "expected an array");
      for (size_t i = 0; i < v.Size(); ++i)
        if (!ValidateNode(engine, registry, v[i], where + ".children[" + std::to_string(i) + "]", error)) return false;
    } else {
      return fail(k, "unknown field");
    }
  }
  // A node that names a template may omit its name, because BuildNode then takes the template's
  // own.
  if (!node.Contains("template") && !node["name"].IsString()) return fail("name", "missing");
  return true;
}

// Returns null only after a message has been added to `errors`, so the caller can judge the whole
// build by that list. An empty `name` means the node's own "name" is used, which is how children
// are built.
GameObject* BuildNode(Engine& engine, Resources& resources, const JsonValue& node, const std::string& file,
                      const std::string& where, Transform* parent, std::string name, int depth,
                      std::shared_ptr<FieldErrors> errors) {
  World& world = engine.world();
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
  GameObject* obj = nullptr;
  if (const JsonValue* ref = node.Find("template")) {
    // Loading cannot notice a cycle: validation does not follow references, and a cached template
    // is simply returned again. Depth grows by one per reference and passes unchanged to children,
    // so a build starting at 0 follows 32 nested references and refuses the next one, at depth 32.
    if (depth >= kMaxDepth) {
      errors->messages.push_back(where + ": templates nest too deep (a template includes itself?)");
      return nullptr;
    }
    const ObjectTemplate* inner = resources.LoadTemplate(std::string(ref->AsString()));
    if (!inner) {
      errors->messages.push_back(where + ": field 'template': cannot load '" + std::string(ref->AsString()) + "'");
      return nullptr;
    }
    std::string innerName = node.Contains("name") ? std::string(node["name"].AsString()) : inner->name();
    // The inner file replaces both `file` and `where`, so messages point into the template that
    // holds the problem, while the same `errors` list is passed along.
    obj = BuildNode(engine, resources, inner->root(), inner->file(), inner->file(), parent, innerName, depth + 1,
                    errors);
    if (!obj) return nullptr;
  } else {
    std::unique_ptr<Transform> transform;
    const JsonValue* transformNode = node.Find("transform");
    if (transformNode) transform = registry.CreateTransform((*transformNode)["type"].AsString());
    obj = &world.BeginConstruction(name.empty() ? std::string(node["name"].AsString()) : name, parent,
                                   std::move(transform));
    if (transformNode) {
      Fields f(*transformNode, where + ".transform", errors);
      obj->transform().LoadFields(f);
    }
    if (const JsonValue* components = node.Find("components")) {
      for (size_t i = 0; i < components->Size(); ++i) {
        const JsonValue& c = (*components)[i];
        std::unique_ptr<Component> component = registry.CreateComponent(c["type"].AsString());
        Fields f(c, where + ".components[" + std::to_string(i) + "] (" + std::string(c["type"].AsString()) + ")",
                 errors);
        // Fields are read before the component joins the object, so AddComponent receives it
        // already filled in. A rejected field is only recorded and the build goes on, which lets
        // one attempt report several problems.
        component->LoadFields(f);
        obj->AddComponent(std::move(component));
      }
    }
    if (const JsonValue* children = node.Find("children")) {
      // A null child has already left a message, so its remaining siblings are skipped and
      // BuildObjectTree discards the tree.
      for (size_t i = 0; i < children->Size(); ++i)
        if (!BuildNode(engine, resources, (*children)[i], file, where + ".children[" + std::to_string(i) + "]",
                       &obj->transform(), {}, depth, errors))
          break;
    }
  }
  // Placement and flags; on a nested template these override its own.
  Fields f(node, where, errors);
  // Each setter runs only when its field is present; reading an absent field would give the
  // default and wipe what a nested template has just set.
  if (node.Contains("position")) obj->transform().SetLocalPosition(f.Vec3("position"));
  if (node.Contains("rotation")) obj->transform().SetLocalEulerAngles(f.Vec3("rotation"));
  if (node.Contains("scale")) obj->transform().SetLocalScale(f.Vec3("scale", Vector3::One()));
  if (const JsonValue* layer = node.Find("layer"))
    obj->SetLayer(layer->IsString() ? engine.layers().NameToLayer(layer->AsString()) : layer->AsInt());
  if (node.Contains("tag")) obj->SetTag(f.String("tag"));
  if (node.Contains("active")) obj->SetActive(f.Bool("active", true));
  return obj;
}

}  // namespace

std::string ObjectTemplate::name() const {
  // Without a root name, the last part of the path is used: "Prefab/Pool/ActorPool" gives
  // "ActorPool". For a path with no slash, rfind returns npos, npos + 1 wraps to 0, and the whole
  // path is kept.
  if (const JsonValue* n = root_.Find("name"); n && n->IsString()) return std::string(n->AsString());
  std::string base = path_.substr(path_.rfind('/') + 1);
  return base;
}

bool ObjectTemplate::Validate(const Engine& engine, std::string& error) const {
  const ComponentRegistry* registry = const_cast<Engine&>(engine).FindService<ComponentRegistry>();
  return ValidateNode(engine, registry, root_, file_, error);
}

GameObject* BuildObjectTree(Engine& engine, Resources& resources, const JsonValue& node, const std::string& file,
                            Transform* parent, std::string nameOverride, int depth) {
  std::string error;
  // Checked before anything is created, because BuildNode dereferences what the registry makes and
  // so needs every type to be known.
  if (!ValidateNode(engine, engine.FindService<ComponentRegistry>(), node, file, error)) {
    Log::Error(error);
    return nullptr;
  }
  auto errors = std::make_shared<FieldErrors>();
  GameObject* root = BuildNode(engine, resources, node, file, file, parent, std::move(nameOverride), depth, errors);
  if (!errors->messages.empty()) {
    for (const std::string& m : errors->messages) Log::Error(m);
    // The root can be null here, when its own template could not be loaded; otherwise the partly
    // built tree is destroyed through it.
    if (root) engine.world().DestroyImmediate(*root);
    return nullptr;
  }
  // Runs once, on the outermost root, after all children and nested templates were built without a
  // message.
  if (root) engine.world().FinishConstruction(*root);
  return root;
}

}  // namespace qm
