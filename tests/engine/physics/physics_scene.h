// A headless engine with helpers that place colliders, shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace qm {

// The collider's object name, "(none)" for null.
inline std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : "(none)"; }

// A new fixture object is made for each test, so colliders placed by one test are not there in the
// next.
class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() : physics(Physics2D::Of(engine)) {}

  CircleCollider2D& Circle(const std::string& name, Vector2 at, float radius, int layer = 0,
                           Transform* parent = nullptr) {
    // The position set below is local: under a parent scaled by 2, at {3, 0} lands at world x 6.
    GameObject& obj = engine.world().CreateObject(name, parent);
    obj.SetLayer(layer);
    obj.transform().SetLocalPosition(at);
    auto& c = obj.AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    return c;
  }

  BoxCollider2D& Box(const std::string& name, Vector2 at, Vector2 size, int layer = 0, Transform* parent = nullptr) {
    GameObject& obj = engine.world().CreateObject(name, parent);
    obj.SetLayer(layer);
    obj.transform().SetLocalPosition(at);
    auto& c = obj.AddComponent<BoxCollider2D>();
    // The size is the full width and height: centred at x 5, a width of 6 reaches back to x 2.
    c.SetSize(size);
    return c;
  }

  // Must stay declared above physics, which the constructor binds from it.
  Engine engine;
  Physics2D& physics;
};

}  // namespace qm
