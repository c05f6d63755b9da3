// Physics components read from content records, and created by their names.
#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/json/json.h"
#include "engine/physics/physics_components.h"
#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

using ComponentsTest = PhysicsScene;

// Reads physics components from JSON the way content records do, without attaching them to an
// object, and checks both the values and the error messages. Load does the shared work: it
// registers the component types, parses the text, creates the component by name and lets it read
// its fields, then hands back the component, the outcome and the collected errors in a Loaded. The
// last test goes one step further and gives a loaded collider to an object.
struct Loaded {
  std::unique_ptr<Component> component;
  bool ok;
  std::string errors;
};

Loaded Load(const char* type, const char* json) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  JsonParseResult parsed = ParseJson(json);
  EXPECT_TRUE(parsed.ok) << json;
  auto errors = std::make_shared<FieldErrors>();
  Fields fields(parsed.value, "test.json: components[0]", errors);
  Loaded out{registry.CreateComponent(type), false, {}};
  EXPECT_NE(out.component, nullptr) << type;
  // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
  // value, so an unknown type name has to leave here before the call below.
  if (!out.component) return out;
  out.ok = out.component->LoadFields(fields);
  for (auto& m : errors->messages) out.errors += m + "\n";
  return out;
}

TEST_F(ComponentsTest, FieldsLoadAndBadValuesAreReported) {
  Loaded circle = Load("CircleCollider2D", R"({"radius": 0.75, "offset": [1, 2], "isTrigger": true, "enabled": false})");
  ASSERT_TRUE(circle.ok) << circle.errors;
  // The cast is unchecked; it holds because the name passed to Load creates this very type.
  auto& c = static_cast<CircleCollider2D&>(*circle.component);
  EXPECT_EQ(c.radius(), 0.75f);
  EXPECT_EQ(c.offset(), (Vector2{1, 2}));
  EXPECT_TRUE(c.isTrigger());
  EXPECT_FALSE(c.enabled());

  Loaded box = Load("BoxCollider2D", R"({"size": [2, 0.5]})");
  ASSERT_TRUE(box.ok) << box.errors;
  EXPECT_EQ(static_cast<BoxCollider2D&>(*box.component).size(), (Vector2{2, 0.5f}));
  // A record that leaves out "enabled" gives an enabled component.
  EXPECT_TRUE(box.component->enabled());

  Loaded kinematic = Load("Rigidbody2D", R"({"isKinematic": true, "freezeRotation": true})");
  ASSERT_TRUE(kinematic.ok) << kinematic.errors;
  EXPECT_TRUE(static_cast<Rigidbody2D&>(*kinematic.component).isKinematic());
  EXPECT_TRUE(static_cast<Rigidbody2D&>(*kinematic.component).freezeRotation());
  Loaded still = Load("Rigidbody2D", R"({"bodyType": "Static"})");
  EXPECT_EQ(static_cast<Rigidbody2D&>(*still.component).bodyType(), RigidbodyType2D::Static);

  struct Bad {
    const char* type;
    const char* json;
    const char* field;
  } bad[] = {
      {"Rigidbody2D", R"({"bodyType": "Floaty"})", "bodyType"},
      {"CircleCollider2D", R"({"radius": -1})", "radius"},
      {"BoxCollider2D", R"({"size": [1, -2]})", "size"},
      {"BoxCollider2D", R"({"size": "big"})", "size"},
  };
  // Each record must fail with a message that names both the field and the source given to Fields,
  // so that a content error can be traced.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.json);
    Loaded l = Load(b.type, b.json);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.errors.find(b.field), std::string::npos) << l.errors;
    EXPECT_NE(l.errors.find("test.json"), std::string::npos) << l.errors;
  }
}

TEST_F(ComponentsTest, LoadedColliderTakesPartOnceAttached) {
  Loaded circle = Load("CircleCollider2D", R"({"radius": 0.5, "offset": [1, 0]})");
  GameObject& obj = engine.world().CreateObject("loaded");
  obj.transform().SetPosition({3, 0, 0});
  obj.AddComponent(std::move(circle.component));
  // Object at 3 plus offset 1 puts the centre at 4, and radius 0.5 reaches 4.5, so a probe at 4.4
  // hits.
  EXPECT_EQ(NameOf(physics.OverlapCircle({4.4f, 0}, 0.01f)), "loaded");
}

}  // namespace
}  // namespace qm
