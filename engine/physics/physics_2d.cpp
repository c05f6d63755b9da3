/*
 * Keeps a Box2D world in step with the scene's transforms, steps it, reports contacts and answers
 * spatial queries. Enabled bodies and colliders get records; changes to them and moved transforms
 * are queued, and Sync turns the queue into Box2D bodies, fixtures and query grid entries. Queries
 * and Simulate sync first, so they see the scene as it stands. Simulate then steps Box2D, writes
 * the results back to the transforms, syncs again for the colliders that rode along, and compares
 * touching pairs with the last step's to tell enters, stays and exits. Overlaps and shape casts
 * use the grid and the Shape2D tests, while Raycast goes through Box2D.
 */
#include "engine/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_listener_2d.h"
#include "engine/physics/query_grid.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_2d.h"

namespace qm {

// Box2D's state for one enabled Rigidbody2D.
struct BodyRecord {
  Rigidbody2D* rigidbody = nullptr;
  b2Body* body = nullptr;  // made by the first sync
  // Must equal this record's place in the list: Disable uses it to find the slot, and Sync sorts
  // by it.
  size_t index = 0;        // in Impl::bodies
  // The transform version the Box2D body last agreed with; a different version means that the
  // transform was moved from outside the step.
  uint32_t syncedVersion = 0;
  bool pending = false;  // on Impl::pendingBodies
  bool hasMove = false;
  b2Vec2 moveTarget{0, 0};
  // RequestMove borrows the body's velocity for one step; this holds the real one so that it can
  // be put back.
  b2Vec2 velocityBeforeMove{0, 0};
  b2Vec2 positionBeforeStep{0, 0};
  float angleBeforeStep = 0;
};

// Box2D's state for one enabled collider, plus the world shape queries use
// (placed in the query grid while it has a fixture).
struct ColliderRecord : QueryGridItem {
  // First, beside the grid's own fields: what a query's candidate scan reads
  // of every record it visits.
  int layer = 0;
  Vector2 aabbMin, aabbMax;
  // The collider's serial, copied here for sorting and breaking ties without touching the
  // component.
  uint64_t serial = 0;
  Collider2D* collider = nullptr;
  size_t index = 0;  // in Impl::colliders
  bool trigger = false;
  BodyRecord* attached = nullptr;  // null: static, on ownBody
  b2Body* ownBody = nullptr;
  b2Fixture* fixture = nullptr;
  uint32_t syncedVersion = 0;
  // Starts true so that the first sync builds the fixture even if the transform's version happens
  // to equal syncedVersion.
  bool dirty = true;
  bool pending = false;  // on Impl::pendingColliders
  Shape2D world;  // what queries test
  Shape2D local;  // in the body's frame, as the fixture holds it
  float boundingRadius = 0;
  float z = 0;
};

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Layers must be 0..31, the width of the mask. The unsigned cast makes the shift fill with zeros,
// so a negative mask works too. Mask 5 (binary 101) holds layers 0 and 2.
bool InMask(int32_t mask, int layer) { return ((uint32_t(mask) >> uint32_t(layer)) & 1u) != 0; }

// A transform's place in the plane: position and the turn of its x axis.
struct Frame {
  b2Vec2 p{0, 0};
  float angle = 0;
};

Frame FrameOf(const Transform& t) {
  Vector3 pos = t.position();
  Vector3 right = t.right();
  // The angle is read from the x axis as it lies in the plane: right = (0, 1) gives a quarter
  // turn, pi / 2.
  return {{pos.x, pos.y}, std::atan2(right.y, right.x)};
}

// Takes a world point into the frame by subtracting the origin and turning back by the angle. With
// the frame at (1, 0) turned 90 degrees, the point (1, 2) has offset (0, 2) and comes out as (2,
// 0).
Vector2 ToFrame(Vector2 v, const Frame& f) {
  float c = std::cos(f.angle), s = std::sin(f.angle);
  Vector2 d = v - FromB2(f.p);
  return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

Shape2D ToFrame(const Shape2D& world, const Frame& f) {
  // The copy brings along what a frame can't change, such as the radius: a frame moves and turns
  // but doesn't scale.
  Shape2D local = world;
  local.center = ToFrame(world.center, f);
  for (int i = 0; i < world.count; ++i) local.vertices[size_t(i)] = ToFrame(world.vertices[size_t(i)], f);
  return local;
}

// The tolerance is absolute up to size 1 and relative above it: 0.00001 near zero, 0.01 at 1000.
// It absorbs the rounding that comes from taking a moving shape into its body's frame again and
// again.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
bool Close(Vector2 a, Vector2 b) { return Close(a.x, b.x) && Close(a.y, b.y); }

// Compares shapes in the body's frame. SyncCollider keeps the fixture when they match, so riding
// along with a body costs no rebuild.
bool SameShape(const Shape2D& a, const Shape2D& b) {
  if (a.kind != b.kind || a.valid != b.valid || a.count != b.count) return false;
  if (a.kind == Shape2D::Kind::Circle) return Close(a.center, b.center) && Close(a.radius, b.radius);
  for (int i = 0; i < a.count; ++i)
    if (!Close(a.vertices[size_t(i)], b.vertices[size_t(i)])) return false;
  return true;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Distance from `p` to the segment a..b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // A segment of zero length would divide by zero; t = 0 then measures to the point a. Otherwise
  // the clamp keeps the nearest point between the ends.
  float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vector2::Distance(p, a + ab * t);
}

// Serials rather than pointers, because a pair outlives the step that found it and either collider
// may be destroyed in between.
struct PairKey {
  uint64_t a, b;  // a < b: collider serials
  bool operator==(const PairKey&) const = default;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Smaller serial first, so that (9, 4) and (4, 9) become the same key and the sorted lists can be
// compared.
PairKey MakePair(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct ContactEvent {
  EventKind kind;
  PairKey pair;
};

void WarnBadQuery(const char* query) {
  Log::WarnOnce(std::string("physics2d.bad.") + query,
                std::string("Physics2D::") + query + ": a non-finite position, size or direction was ignored");
}

}  // namespace

struct Physics2D::Impl : public b2ContactFilter {
  Impl() : world(b2Vec2(0, 0)) {
    // Box2D keeps this pointer, so the Impl must not change its address; Physics2D holds it by
    // unique_ptr.
    world.SetContactFilter(this);
    // Sleep would need waking on every teleport and move; the field is small.
    world.SetAllowSleeping(false);
  }

  b2World world;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  // Disabled colliders stay in here until they are destroyed, so a pair that ends because one was
  // disabled can still name it in the exit.
  std::unordered_map<uint64_t, Collider2D*> known;  // every live collider seen enabled, by serial
  // Kept symmetric by IgnoreLayerCollision, so Ignored gives the same answer whichever way round
  // the layers come.
  uint32_t ignore[32] = {};  // bit b of row a: layers a and b ignore each other
  // Set when a body comes or goes. Any collider below it may then belong to a different body, so
  // the next Sync looks at them all instead of just the queues.
  bool attachmentsDirty = false;
  World* objects = nullptr;
  Physics2D* owner = nullptr;
  int layerListener = 0;
  // Both lists are sorted and free of duplicates, as the set operations in Diff need.
  std::vector<PairKey> triggers, collisions;  // as of the last step
  // Shared by Candidates and ScanCandidates, and cleared by each call: finish with one result
  // before asking for the next. FindTriggers is done with it before listeners run, so a listener
  // may query freely.
  std::vector<ColliderRecord*> scratch;
  // What the next sync must look at: records that came or changed, and
  // those whose transforms moved (taken from the world's moved mirrors).
  // The rest are as the last sync left them.
  std::vector<BodyRecord*> pendingBodies;
  std::vector<ColliderRecord*> pendingColliders;
  std::vector<Transform*> moved;
  // The records on each mirrored transform, for the moved ones.
  struct Mirrored {
    std::vector<BodyRecord*> bodies;
    std::vector<ColliderRecord*> colliders;
  };
  std::unordered_map<const Transform*, Mirrored> mirrored;
  // Every collider with a fixture as of the last sync, for the queries.
  QueryGrid grid;
  // Around every valid collider shape; worked out when a cast needs it.
  Vector2 worldMin, worldMax;
  bool anyShape = false;
  // Set by Sync and by disabling a collider, cleared by UpdateBounds.
  bool boundsStale = true;

  static ColliderRecord* RecordOf(b2Fixture* f) { return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer); }
  bool Ignored(int a, int b) const { return (ignore[a] >> uint32_t(b)) & 1u; }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    ColliderRecord* a = RecordOf(fa);
    ColliderRecord* b = RecordOf(fb);
    // Triggers are found by the overlap pass, which also sees kinematic and static partners.
    if (a->trigger || b->trigger) return false;
    return !Ignored(a->layer, b->layer);
  }

  // Colliders without a body and those on static bodies don't count as movable. FindTriggers
  // starts from the movable ones, so two colliders at rest in this sense never make a trigger
  // pair.
  static bool Movable(const ColliderRecord& c) {
    return c.attached && c.attached->rigidbody->bodyType() != RigidbodyType2D::Static;
  }

  // Sync --------------------------------------------------------------------

  void SyncBody(BodyRecord& b) {
    Rigidbody2D& rb = *b.rigidbody;
    Transform& t = rb.transform();
    uint32_t version = t.version();
    // The first sync makes the Box2D body where the transform is, starting with the velocity held
    // in the component. Later syncs teleport it when the transform's version has changed.
    if (!b.body) {
      Frame f = FrameOf(t);
      b2BodyDef def;
      def.type = ToB2(rb.bodyType());
      def.position = f.p;
      def.angle = f.angle;
      def.linearVelocity = ToB2(rb.velocity_);
      def.fixedRotation = rb.freezeRotation();
      def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
      b.body = world.CreateBody(&def);
      b.syncedVersion = version;
      return;
    }
    if (version != b.syncedVersion) {
      Frame f = FrameOf(t);
      b.body->SetTransform(f.p, f.angle);
      b.syncedVersion = version;
    }
  }

  // Finds the nearest body up the parents that already exists in Box2D. Bodies therefore have to
  // be synced before colliders, or a new one would be passed over and its colliders left static.
  BodyRecord* ResolveBody(const ColliderRecord& c) const {
    if (bodies.empty()) return nullptr;  // the common case: nothing to attach to
    for (Transform* t = &c.collider->transform(); t; t = t->parent())
      if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>())
        if (rb->record_ && rb->record_->body) return rb->record_;
    return nullptr;
  }

  // Also removes the collider's own static body, if it has one. The fixture goes first, since
  // destroying a body frees the fixtures on it and would leave c.fixture dangling.
  void DestroyFixture(ColliderRecord& c) {
    if (c.fixture) {
      c.fixture->GetBody()->DestroyFixture(c.fixture);
      c.fixture = nullptr;
    }
    if (c.ownBody) {
      world.DestroyBody(c.ownBody);
      c.ownBody = nullptr;
    }
  }

  void CreateFixture(ColliderRecord& c, b2Body* body) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = kFriction;
    def.restitution = 0;
    def.isSensor = c.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Both shapes may live on the stack because Box2D's CreateFixture clones the one it is given.
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (c.local.kind == Shape2D::Kind::Circle) {
      circle.m_p = ToB2(c.local.center);
      circle.m_radius = c.local.radius;
      def.shape = &circle;
    } else {
      // The corners are already convex and counter-clockwise; Set() would weld
      // or replace small boxes.
      polygon.m_count = c.local.count;
      for (int i = 0; i < c.local.count; ++i) {
        Vector2 a = c.local.vertices[size_t(i)], b = c.local.vertices[size_t((i + 1) % c.local.count)];
        polygon.m_vertices[i] = ToB2(a);
        // The outward normal of a counter-clockwise edge is (dy, -dx). The bottom edge from (0, 0)
        // to (2, 0) gives (0, -2), normalized to (0, -1), which points down and out of the box.
        polygon.m_normals[i] = ToB2(Vector2{b.y - a.y, a.x - b.x}.Normalized());
      }
      polygon.m_centroid = ToB2(c.local.center);
      def.shape = &polygon;
    }
    c.fixture = body->CreateFixture(&def);
  }

  // Brings one record up to date: world shape and box, then the body it belongs to, then the
  // fixture. With resolveAll the early return is skipped, because a body may have come or gone
  // without this collider's own transform changing.
  void SyncCollider(ColliderRecord& c, bool resolveAll) {
    Transform& t = c.collider->transform();
    uint32_t version = t.version();
    if (!resolveAll && !c.dirty && version == c.syncedVersion) return;
    c.dirty = false;
    c.syncedVersion = version;
    c.world = c.collider->WorldShape();
    c.z = t.position().z;
    if (c.world.valid) {
      c.aabbMin = c.world.aabbMin();
      c.aabbMax = c.world.aabbMax();
      c.boundingRadius = c.world.BoundingRadius();
    }

    BodyRecord* want = ResolveBody(c);
    bool rebuild = !c.fixture;
    // The old fixture sits on the wrong body now. DestroyFixture clears ownBody as well, so a
    // collider that joins a body doesn't leave its static body behind.
    if (want != c.attached) {
      DestroyFixture(c);
      c.attached = want;
      rebuild = true;
    }
    // A shape without area gets no fixture, and Place then takes it off the grid. Its record
    // stays, and since a missing fixture forces a rebuild, it comes back once a change gives it
    // area.
    if (!c.world.valid) {
      DestroyFixture(c);
      return;
    }
    Frame frame;
    if (want) {
      // The frame comes from the Box2D body rather than the transform, so that the fixture lands
      // where the world shape is, whatever small difference there is between the two.
      frame = {want->body->GetPosition(), want->body->GetAngle()};
    } else {
      frame = FrameOf(t);
      if (!c.ownBody) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = frame.p;
        def.angle = frame.angle;
        c.ownBody = world.CreateBody(&def);
        rebuild = true;
      } else if (c.ownBody->GetPosition() != frame.p || c.ownBody->GetAngle() != frame.angle) {
        // Moving the static body is enough when a static collider's transform moves: the local
        // shape stays the same and the fixture is kept.
        c.ownBody->SetTransform(frame.p, frame.angle);
      }
    }
    Shape2D local = ToFrame(c.world, frame);
    // A change of the trigger flag rebuilds the fixture too, since the flag is passed to Box2D
    // when the fixture is made.
    if (!rebuild && c.fixture->IsSensor() == c.trigger && SameShape(local, c.local)) return;
    if (c.fixture) {
      c.fixture->GetBody()->DestroyFixture(c.fixture);
      c.fixture = nullptr;
    }
    c.local = local;
    CreateFixture(c, want ? want->body : c.ownBody);
  }

  void Queue(BodyRecord& b) {
    // The flag keeps a record from entering the queue twice, for instance when it is marked dirty
    // and its transform moves before the same sync.
    if (b.pending) return;
    b.pending = true;
    pendingBodies.push_back(&b);
  }
  void Queue(ColliderRecord& c) {
    if (c.pending) return;
    c.pending = true;
    pendingColliders.push_back(&c);
  }
  template <class Record>
  static void Unqueue(Record& r, std::vector<Record*>& queue) {
    if (!r.pending) return;
    // A set flag means that the record is in the queue, so find succeeds. Disabling has to call
    // this before the record is freed, or Sync would follow a dangling pointer.
    queue.erase(std::find(queue.begin(), queue.end(), &r));
    r.pending = false;
  }

  template <class Record>
  void Mirror(const Transform& t, Record& r, bool on) {
    // Files a record under its transform or takes it out again. Each removal must match an earlier
    // add, because the erase below relies on finding the record.
    Mirrored& entry = mirrored[&t];
    std::vector<Record*>* list;
    if constexpr (std::is_same_v<Record, BodyRecord>)
      list = &entry.bodies;
    else
      list = &entry.colliders;
    if (on) {
      list->push_back(&r);
      return;
    }
    list->erase(std::find(list->begin(), list->end(), &r));
    // The keys are plain pointers, so an empty entry must not stay behind for a transform that may
    // be destroyed.
    if (entry.bodies.empty() && entry.colliders.empty()) mirrored.erase(&t);
  }

  // The records on each transform that moved since the last sync.
  void TakeMoved() {
    if (!objects) return;
    // Queues the bodies and colliders on the transforms that the world reports as moved. Records
    // on other transforms aren't visited, so a sync in a still scene costs little.
    objects->TakeMovedMirrors(moved);
    for (Transform* t : moved) {
      auto it = mirrored.find(t);
      if (it == mirrored.end()) continue;
      for (BodyRecord* b : it->second.bodies) Queue(*b);
      for (ColliderRecord* c : it->second.colliders) Queue(*c);
    }
  }

  void Place(ColliderRecord& c) {
    if (c.fixture)
      grid.Place(c, c.aabbMin, c.aabbMax);
    else
      grid.Remove(c);
  }

  // Syncs what changed, in the order of the record lists (Box2D's own order
  // of bodies and fixtures follows it, and with it the simulation).
  void Sync() {
    TakeMoved();
    if (!attachmentsDirty && pendingBodies.empty() && pendingColliders.empty()) return;
    boundsStale = true;
    // The full pass: the queues are emptied, flags included, because every record is about to be
    // visited anyway. Bodies come first, since ResolveBody accepts only those that already exist
    // in Box2D.
    if (std::exchange(attachmentsDirty, false)) {
      for (BodyRecord* b : pendingBodies) b->pending = false;
      for (ColliderRecord* c : pendingColliders) c->pending = false;
      pendingBodies.clear();
      pendingColliders.clear();
      for (auto& b : bodies) SyncBody(*b);
      for (auto& c : colliders) {
        SyncCollider(*c, true);
        Place(*c);
      }
      return;
    }
    auto byIndex = [](const auto* a, const auto* b) { return a->index < b->index; };
    // Records were queued in the order in which changes arrived; sorting by index restores the
    // list order.
    std::sort(pendingBodies.begin(), pendingBodies.end(), byIndex);
    std::sort(pendingColliders.begin(), pendingColliders.end(), byIndex);
    for (BodyRecord* b : pendingBodies) {
      b->pending = false;
      SyncBody(*b);
    }
    pendingBodies.clear();
    for (ColliderRecord* c : pendingColliders) {
      c->pending = false;
      SyncCollider(*c, false);
      Place(*c);
    }
    pendingColliders.clear();
  }

  void UpdateBounds() {
    if (!boundsStale) return;
    // Merges the boxes of the colliders that have a fixture. Call it after Sync, which refreshes
    // those boxes; with no fixtures anyShape stays false and the corners mean nothing.
    boundsStale = false;
    anyShape = false;
    for (auto& c : colliders) {
      if (!c->fixture) continue;
      if (!anyShape) {
        worldMin = c->aabbMin;
        worldMax = c->aabbMax;
        anyShape = true;
      } else {
        worldMin = {std::min(worldMin.x, c->aabbMin.x), std::min(worldMin.y, c->aabbMin.y)};
        worldMax = {std::max(worldMax.x, c->aabbMax.x), std::max(worldMax.y, c->aabbMax.y)};
      }
    }
  }

  // Queries -----------------------------------------------------------------

  // Enabled colliders on `mask` whose boxes may touch lo..hi, in no set order.
  void Candidates(Vector2 lo, Vector2 hi, int32_t mask) {
    struct Callback : b2QueryCallback {
      std::vector<ColliderRecord*>* out;
      int32_t mask;
      bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* c = RecordOf(f);
        // Filtering by layer here keeps the list short. Returning true tells Box2D to carry on to
        // the next fixture.
        if (InMask(mask, c->layer)) out->push_back(c);
        return true;
      }
    } cb;
    scratch.clear();
    cb.out = &scratch;
    cb.mask = mask;
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    world.QueryAABB(&cb, box);
  }

  // Candidates for one query, from the synced boxes in the query grid
  // (Box2D's tree is slower to walk with a unit's wide sight box). The
  // margin keeps every shape the exact tests may count as touching (they
  // allow up to kCastTolerance).
  void ScanCandidates(Vector2 lo, Vector2 hi, int32_t mask) {
    constexpr float kMargin = 4 * kCastTolerance;
    lo = {lo.x - kMargin, lo.y - kMargin};
    hi = {hi.x + kMargin, hi.y + kMargin};
    scratch.clear();
    grid.Query(lo, hi, [&](QueryGridItem& item) {
      auto& c = static_cast<ColliderRecord&>(item);
      // The grid may hand over items that are merely near, so the boxes are compared again here
      // before the costlier exact tests.
      if (InMask(mask, c.layer) && c.aabbMin.x <= hi.x && c.aabbMax.x >= lo.x && c.aabbMin.y <= hi.y &&
          c.aabbMax.y >= lo.y)
        scratch.push_back(&c);
    });
  }

  // The overlap queries' shared body: the colliders on `mask` touching `q`
  // in creation order, or the first of them.
  void Overlapping(const Shape2D& q, int32_t mask, std::vector<Collider2D*>& out) {
    // Appends to `out` without clearing it; that is the caller's part.
    Sync();
    ScanCandidates(q.aabbMin(), q.aabbMax(), mask);
    std::sort(scratch.begin(), scratch.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    out.reserve(out.size() + scratch.size());  // one allocation, not one per doubling
    for (ColliderRecord* c : scratch)
      if (Overlaps(q, c->world)) out.push_back(c->collider);
  }
  Collider2D* FirstOverlapping(const Shape2D& q, int32_t mask) {
    Sync();
    ScanCandidates(q.aabbMin(), q.aabbMax(), mask);
    ColliderRecord* best = nullptr;
    for (ColliderRecord* c : scratch)
      if ((!best || c->serial < best->serial) && Overlaps(q, c->world)) best = c;
    return best ? best->collider : nullptr;
  }

  // How far any shape must travel to clear every collider from wherever it starts.
  float ReachAcross(const Shape2D& moving) {
    UpdateBounds();
    if (!anyShape) return 0;
    Vector2 lo = moving.aabbMin(), hi = moving.aabbMax();
    lo = {std::min(lo.x, worldMin.x), std::min(lo.y, worldMin.y)};
    hi = {std::max(hi.x, worldMax.x), std::max(hi.y, worldMax.y)};
    // The diagonal of the box around the shape and all colliders is the farthest apart two points
    // in it can be, and one more unit leaves room. A joint box of 4 by 3 gives 5 + 1 = 6.
    return (hi - lo).Magnitude() + 1.0f;
  }

  // Every hit of `moving` swept along `direction` (unit) for `distance`.
  void Cast(const Shape2D& moving, bool circle, Vector2 direction, float distance, int32_t mask,
            std::vector<RaycastHit2D>& out) {
    // Turns the request into a finite sweep: an infinite distance becomes ReachAcross, while zero
    // or negative distances and a zero direction become a sweep of no length, which still finds
    // what the shape touches at its start. Sync must have run before this.
    out.clear();
    bool unlimited = std::isinf(distance) && distance > 0;
    float asked = (distance > 0 && !unlimited) ? distance : 0;
    if (direction.SqrMagnitude() == 0) unlimited = false, asked = 0;
    float reach = unlimited ? ReachAcross(moving) : asked;
    Vector2 translation = direction * reach;
    Vector2 lo = moving.aabbMin(), hi = moving.aabbMax();
    // The scan covers the start box, the end box and all between. A box from 0 to 1 moved by -3 in
    // x is scanned from -3 to 1.
    ScanCandidates({std::min(lo.x, lo.x + translation.x), std::min(lo.y, lo.y + translation.y)},
                   {std::max(hi.x, hi.x + translation.x), std::max(hi.y, hi.y + translation.y)}, mask);
    const Vector2 start = moving.center;
    const float movingRadius = moving.BoundingRadius();
    out.reserve(scratch.size());
    for (ColliderRecord* c : scratch) {
      // Cheap reject: the target's bounding circle against the swept capsule.
      if (SegmentDistance(c->world.center, start, start + translation) >
          movingRadius + c->boundingRadius + 2 * kCastTolerance)
        continue;
      ShapeContact2D contact;
      if (!CastShape(moving, translation, c->world, contact)) continue;
      RaycastHit2D hit;
      hit.collider = c->collider;
      hit.normal = contact.normal;
      // Fractions from CastShape are parts of the reach: with reach 10, a contact at 0.25 gives
      // distance 2.5 and a centroid 2.5 units along the direction.
      hit.distance = contact.fraction * reach;
      hit.centroid = start + direction * hit.distance;
      // A circle touches at its rim, one radius back from its centre against the normal. A sweep
      // that started inside has no such rim point and uses the contact's own.
      hit.point = (circle && !contact.startedInside) ? hit.centroid - hit.normal * moving.radius : contact.point;
      // An unlimited cast has no length to be a fraction of, so it reports 0.
      hit.fraction = asked > 0 ? hit.distance / asked : 0;
      out.push_back(hit);
    }
    // Nearest first, which lets CircleCast and BoxCast take the front. Serials settle equal
    // distances, so the result doesn't depend on the order of the grid.
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.collider->serial() < b.collider->serial();
    });
  }

  // Contacts ----------------------------------------------------------------

  void FindTriggers(std::vector<PairKey>& out) {
    out.clear();
    for (auto& cp : colliders) {
      ColliderRecord& c = *cp;
      // Starting from movable colliders is enough, because a pair with none of them isn't
      // reported.
      if (!c.fixture || !Movable(c)) continue;
      Candidates(c.aabbMin, c.aabbMax, kAllLayers);
      for (ColliderRecord* o : scratch) {
        // Colliders on one body don't trigger each other. The null check matters: two static
        // colliders both have a null `attached` but don't share a body.
        if (o == &c || (o->attached && o->attached == c.attached)) continue;
        if (!c.trigger && !o->trigger) continue;
        // With both sides movable, the pair would turn up twice. For serials 4 and 9, the pass for
        // 9 skips 4 and the pass for 4 finds 9.
        if (Movable(*o) && o->serial < c.serial) continue;  // that side finds the pair
        if (Ignored(c.layer, o->layer)) continue;
        if (!Overlaps(c.world, o->world)) continue;
        out.push_back(MakePair(c.serial, o->serial));
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

  void FindCollisions(std::vector<PairKey>& out) {
    out.clear();
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
      // Box2D lists a contact as soon as the two fixtures' padded boxes overlap, so the shapes
      // themselves may still be apart.
      if (!k->IsTouching() || !k->IsEnabled()) continue;
      out.push_back(MakePair(RecordOf(k->GetFixtureA())->serial, RecordOf(k->GetFixtureB())->serial));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

  // Enters, then stays (when `stay` is given), then exits, each in pair order.
  static void Diff(const std::vector<PairKey>& before, const std::vector<PairKey>& now, EventKind enter,
                   const EventKind* stay, EventKind exit, std::vector<ContactEvent>& events) {
    // With pairs A and B before and B and C now, C has entered, B is kept and A has left. Both
    // inputs must be sorted, or the set functions give wrong results.
    std::vector<PairKey> entered, kept, left;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(entered));
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(left));
    if (stay) std::set_intersection(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(kept));
    for (const PairKey& p : entered) events.push_back({enter, p});
    for (const PairKey& p : kept) events.push_back({*stay, p});
    for (const PairKey& p : left) events.push_back({exit, p});
  }

  Collider2D* Find(uint64_t serial) const {
    auto it = known.find(serial);
    return it == known.end() ? nullptr : it->second;
  }

  // Tells the listeners on `self`'s object about `other`. Everything is looked
  // up again before each call: a listener may disable or destroy things.
  void Tell(uint64_t self, uint64_t other, EventKind kind) {
    Collider2D* mine = Find(self);
    // A disabled collider is still found, so its object hears the exit, provided that the object
    // is active. An inactive object hears nothing.
    if (!mine || !mine->gameObject().activeInHierarchy()) return;
    GameObject& obj = mine->gameObject();
    World& w = obj.world();
    ObjectHandle handle = obj.handle();
    std::vector<ContactListener2D*> listeners;
    obj.GetComponents(listeners);
    for (ContactListener2D* l : listeners) {
      // The handle is resolved first because an earlier listener may have destroyed the object,
      // and reading obj would then be invalid.
      if (w.Resolve(handle) != &obj || !obj.activeInHierarchy()) return;
      mine = Find(self);
      if (!mine) return;
      Collider2D* theirs = Find(other);
      bool needsOther = kind == EventKind::TriggerEnter || kind == EventKind::TriggerStay ||
                        kind == EventKind::CollisionEnter;
      // Enters and stays pass on a live collider or aren't told at all. Exits go ahead with null,
      // so listeners learn that the contact has ended.
      if (needsOther && !theirs) return;
      switch (kind) {
        case EventKind::TriggerEnter: l->OnTriggerEnter2D(*theirs); break;
        case EventKind::TriggerStay: l->OnTriggerStay2D(*theirs); break;
        case EventKind::TriggerExit: l->OnTriggerExit2D(theirs); break;
        case EventKind::CollisionEnter: l->OnCollisionEnter2D({mine, theirs}); break;
        case EventKind::CollisionExit: l->OnCollisionExit2D({mine, theirs}); break;
      }
    }
  }

  void UpdateContacts() {
    std::vector<PairKey> nowTriggers, nowCollisions;
    FindTriggers(nowTriggers);
    FindCollisions(nowCollisions);
    // All events are worked out before the first listener runs, so what a listener changes shows
    // up in the next step's comparison instead of upsetting this one.
    std::vector<ContactEvent> events;
    const EventKind stay = EventKind::TriggerStay;
    Diff(triggers, nowTriggers, EventKind::TriggerEnter, &stay, EventKind::TriggerExit, events);
    Diff(collisions, nowCollisions, EventKind::CollisionEnter, nullptr, EventKind::CollisionExit, events);
    // Stored before anyone is told: a listener that calls Simulate is then compared with this
    // step's pairs and doesn't get the same enters again.
    triggers = std::move(nowTriggers);
    collisions = std::move(nowCollisions);
    for (const ContactEvent& e : events) {
      // Both sides hear of each event, the collider with the lower serial first.
      Tell(e.pair.a, e.pair.b, e.kind);
      Tell(e.pair.b, e.pair.a, e.kind);
    }
  }
};

// ---------------------------------------------------------------------------

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

Physics2D::Physics2D() : Physics2D(Engine::Get()) {}

Physics2D::Physics2D(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->objects = &engine.world();
  impl_->owner = this;
  // The record holds a copy of the layer, so a change on the object has to be carried over.
  // Refilter makes Box2D ask ShouldCollide again about contacts it already has.
  impl_->layerListener = engine.world().AddLayerListener([this](GameObject& obj, int) {
    std::vector<Collider2D*> colliders;
    obj.GetComponents(colliders);
    for (Collider2D* c : colliders) {
      if (c->physics_ != this || !c->record_) continue;
      c->record_->layer = obj.layer();  // the queries read it from the record
      if (c->record_->fixture) c->record_->fixture->Refilter();
    }
  });
}

Physics2D::~Physics2D() {
  // The world may live longer than this service, and the listener captures `this`.
  engine_.world().RemoveLayerListener(impl_->layerListener);
  // Components can outlive the physics; cleared pointers make their later calls do nothing. The
  // known list covers disabled colliders too, which keep physics_ set. Bodies clear it when
  // disabled, so the enabled ones suffice below.
  for (auto& [serial, c] : impl_->known) {
    c->physics_ = nullptr;
    c->record_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->rigidbody->physics_ = nullptr;
    b->rigidbody->record_ = nullptr;
  }
}

Physics2D& Physics2D::Of(Engine& engine) {
  // The service is made on first use, so enabling a component is enough to bring the physics into
  // being.
  if (Physics2D* p = engine.FindService<Physics2D>()) return *p;
  return engine.AddService(std::make_unique<Physics2D>(engine));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics2D::IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
               std::to_string(b));
    return;
  }
  // Both directions are written: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5. If a
  // equals b, both lines touch the same bit.
  uint32_t& ra = impl_->ignore[a];
  uint32_t& rb = impl_->ignore[b];
  if (ignore) {
    ra |= 1u << uint32_t(b);
    rb |= 1u << uint32_t(a);
  } else {
    ra &= ~(1u << uint32_t(b));
    rb &= ~(1u << uint32_t(a));
  }
  // Box2D doesn't ask the filter again by itself for contacts that already exist, so pairs now
  // touching would otherwise keep the old rule.
  for (auto& c : impl_->colliders)
    if (c->fixture) c->fixture->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->Ignored(a, b);
}

Vector2 Physics2D::gravity() const { return FromB2(impl_->world.GetGravity()); }
void Physics2D::SetGravity(Vector2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

// Registration ----------------------------------------------------------------

void Physics2D::Enable(Collider2D& collider) {
  Impl& m = *impl_;
  collider.physics_ = this;
  // Entered even when a record already exists, and left in place by Disable; Forget takes it out.
  m.known[collider.serial()] = &collider;
  if (collider.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &collider;
  rec->serial = collider.serial();
  rec->layer = collider.gameObject().layer();
  rec->trigger = collider.isTrigger();
  // Taken before the push_back below, so it is the slot that the record is about to fill.
  rec->index = m.colliders.size();
  collider.record_ = rec.get();
  collider.transform().AddMirror();
  m.Mirror(collider.transform(), *rec, true);
  // No fixture is made here; the next Sync does that, once the body it may belong to exists.
  m.Queue(*rec);
  m.colliders.push_back(std::move(rec));
}

void Physics2D::Disable(Collider2D& collider) {
  Impl& m = *impl_;
  ColliderRecord* rec = collider.record_;
  if (!rec) return;
  // Everything that points at the record has to let go before pop_back frees it: the fixture's
  // user data, the grid, the queue and the mirror entry. Pairs from the last step are left alone,
  // so the next step reports their exits.
  m.DestroyFixture(*rec);
  m.grid.Remove(*rec);
  m.Unqueue(*rec, m.pendingColliders);
  m.boundsStale = true;
  collider.record_ = nullptr;
  m.Mirror(collider.transform(), *rec, false);
  collider.transform().RemoveMirror();
  size_t i = rec->index;
  // Removes without shifting: the last record moves into the gap and takes over its index. With
  // five records, disabling index 1 puts record 4 there. If the record is the last one itself, the
  // swap changes nothing.
  std::swap(m.colliders[i], m.colliders.back());
  m.colliders[i]->index = i;
  m.colliders.pop_back();
}

void Physics2D::Forget(Collider2D& collider) {
  // Disable is harmless for a collider without a record, so this works for disabled colliders as
  // well.
  Disable(collider);
  impl_->known.erase(collider.serial());
  collider.physics_ = nullptr;
}

void Physics2D::MarkDirty(Collider2D& collider) {
  if (ColliderRecord* rec = collider.record_) {
    rec->dirty = true;
    // The trigger flag is copied here because SyncCollider compares the record's copy with the
    // fixture.
    rec->trigger = collider.isTrigger();
    impl_->Queue(*rec);
  }
}

void Physics2D::Enable(Rigidbody2D& body) {
  Impl& m = *impl_;
  body.physics_ = this;
  if (body.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &body;
  rec->index = m.bodies.size();
  body.record_ = rec.get();
  body.transform().AddMirror();
  m.Mirror(body.transform(), *rec, true);
  m.bodies.push_back(std::move(rec));
  // The body isn't queued: this flag makes the next Sync visit all bodies and then all colliders,
  // which both builds the body and attaches the colliders below it.
  m.attachmentsDirty = true;
}

void Physics2D::Disable(Rigidbody2D& body) {
  Impl& m = *impl_;
  BodyRecord* rec = body.record_;
  if (!rec) return;
  if (rec->body) {
    // Saved in the component so that BodyVelocity keeps answering and a later enable starts the
    // new Box2D body with the same velocity.
    body.velocity_ = FromB2(rec->body->GetLinearVelocity());
    // The body takes its fixtures with it; their colliders fall back to static.
    for (auto& c : m.colliders)
      if (c->attached == rec) {
        // Box2D frees these fixtures along with the body, so the pointers must be dropped here or
        // DestroyFixture would free them a second time.
        c->fixture = nullptr;
        c->attached = nullptr;
        c->dirty = true;
      }
    m.world.DestroyBody(rec->body);
  }
  m.Unqueue(*rec, m.pendingBodies);
  body.record_ = nullptr;
  m.Mirror(body.transform(), *rec, false);
  body.transform().RemoveMirror();
  body.physics_ = nullptr;
  size_t i = rec->index;
  std::swap(m.bodies[i], m.bodies.back());
  m.bodies[i]->index = i;
  m.bodies.pop_back();
  m.attachmentsDirty = true;
}

void Physics2D::ApplyBodySettings(Rigidbody2D& body) {
  BodyRecord* rec = body.record_;
  if (!rec || !rec->body) return;
  // The type goes first because Box2D ignores a velocity set on a static body; one that has just
  // become dynamic would otherwise lose it.
  rec->body->SetType(ToB2(body.bodyType()));
  rec->body->SetFixedRotation(body.freezeRotation());
  rec->body->SetLinearVelocity(ToB2(body.velocity_));
}

Vector2 Physics2D::BodyVelocity(const Rigidbody2D& body) const {
  BodyRecord* rec = body.record_;
  // Box2D holds the current velocity once the body exists. Until the first sync, and while
  // disabled, the component's own value counts.
  return rec && rec->body ? FromB2(rec->body->GetLinearVelocity()) : body.velocity_;
}

Vector2 Physics2D::BodyPosition(const Rigidbody2D& body) const {
  BodyRecord* rec = body.record_;
  if (rec && rec->body) return FromB2(rec->body->GetPosition());
  return body.transform().position().xy();
}

void Physics2D::RequestMove(Rigidbody2D& body, Vector2 position) {
  BodyRecord* rec = body.record_;
  // Requests for a body that isn't enabled are dropped, as are non-finite targets. A second
  // request before the step replaces the first.
  if (!rec || !Finite(position)) return;
  rec->hasMove = true;
  rec->moveTarget = ToB2(position);
}

// Stepping ----------------------------------------------------------------------

void Physics2D::SyncTransforms() { impl_->Sync(); }

void Physics2D::OnFixedUpdate(Engine& engine) { Simulate(float(engine.time().fixedDeltaTime)); }

void Physics2D::Simulate(float seconds) {
  Impl& m = *impl_;
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative steps; the move
  // velocity below divides by this value.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // Afterwards every record in the list has a Box2D body, which the loops below rely on.
  m.Sync();
  for (auto& b : m.bodies) {
    b2Body* body = b->body;
    b->positionBeforeStep = body->GetPosition();
    b->angleBeforeStep = body->GetAngle();
    if (!b->hasMove) continue;
    if (body->GetType() == b2_staticBody) {
      // Static bodies don't move by velocity, so they are placed directly. positionBeforeStep was
      // taken earlier, so the write-back below still notices the change.
      body->SetTransform(b->moveTarget, body->GetAngle());
      continue;
    }
    b->velocityBeforeMove = body->GetLinearVelocity();
    // The velocity that covers the way in exactly one step: 1 unit in 0.02 seconds is 50 units per
    // second. A dynamic body can still be stopped by what it hits.
    body->SetLinearVelocity((1.0f / seconds) * (b->moveTarget - body->GetPosition()));
  }
  m.world.Step(seconds, kVelocityIterations, kPositionIterations);
  for (auto& b : m.bodies) {
    b2Body* body = b->body;
    if (b->hasMove) {
      b->hasMove = false;
      if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b->velocityBeforeMove);
      // Kinematic motion meets nothing, so land exactly where asked.
      if (body->GetType() == b2_kinematicBody) body->SetTransform(b->moveTarget, body->GetAngle());
    }
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    // A body that didn't move leaves its transform alone, so nothing is marked as moved and the
    // following sync has less to do.
    if (p == b->positionBeforeStep && angle == b->angleBeforeStep) continue;
    Transform& t = b->rigidbody->transform();
    float z = t.position().z;
    t.SetPosition({p.x, p.y, z});
    // Only the change of angle is applied, turned about the world's z axis, so any other tilt of
    // the transform survives. From 0 to 0.1 radians it turns by about 5.73 degrees.
    if (angle != b->angleBeforeStep)
      t.SetRotation(Quaternion::AngleAxis((angle - b->angleBeforeStep) * kRad2Deg, {0, 0, 1}) * t.rotation());
    // Records our own write, so the next Sync doesn't take it for a teleport and push the rounded
    // transform back into Box2D.
    b->syncedVersion = t.version();
  }
  // Colliders that rode along take their new world shapes before contacts are read.
  m.Sync();
  m.UpdateContacts();
}

// Queries -------------------------------------------------------------------------

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapCircleAll(point, radius, layerMask, out);
  return out;
}

void Physics2D::OverlapCircleAll(Vector2 point, float radius, int32_t layerMask, std::vector<Collider2D*>& out) {
  out.clear();
  if (!Finite(point) || !std::isfinite(radius)) {
    WarnBadQuery("OverlapCircleAll");
    return;
  }
  // A negative radius counts as 0, which makes the query a point.
  impl_->Overlapping(Shape2D::Circle(point, std::max(radius, 0.0f)), layerMask, out);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
  if (!Finite(point) || !std::isfinite(radius)) {
    WarnBadQuery("OverlapCircle");
    return nullptr;
  }
  return impl_->FirstOverlapping(Shape2D::Circle(point, std::max(radius, 0.0f)), layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int32_t layerMask) {
  std::vector<Collider2D*> out;
  if (!Finite(point) || !Finite(size) || !std::isfinite(angle)) {
    WarnBadQuery("OverlapBoxAll");
    return out;
  }
  Shape2D q = Shape2D::Box(point, size, angle);
  if (!q.valid) q = Shape2D::Circle(point, 0);  // a box with no area is its centre point
  impl_->Overlapping(q, layerMask, out);
  return out;
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int32_t layerMask) {
  std::vector<RaycastHit2D> out;
  // Distance is checked for NaN alone, because infinity is a valid request for an unlimited cast.
  if (!Finite(origin) || !std::isfinite(radius) || !Finite(direction) || std::isnan(distance)) {
    WarnBadQuery("CircleCastAll");
    return out;
  }
  impl_->Sync();
  impl_->Cast(Shape2D::Circle(origin, std::max(radius, 0.0f)), true, direction.Normalized(), distance, layerMask,
              out);
  return out;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int32_t layerMask) {
  std::vector<RaycastHit2D> all = CircleCastAll(origin, radius, direction, distance, layerMask);
  // The list is sorted by distance, so the front is the nearest hit; the default result has no
  // collider.
  return all.empty() ? RaycastHit2D{} : all.front();
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int32_t layerMask) {
  if (!Finite(origin) || !Finite(size) || !std::isfinite(angle) || !Finite(direction) || std::isnan(distance)) {
    WarnBadQuery("BoxCast");
    return {};
  }
  Shape2D box = Shape2D::Box(origin, size, angle);
  // A box without area is cast as its centre point, as in OverlapBoxAll.
  if (!box.valid) return CircleCast(origin, 0, direction, distance, layerMask);
  impl_->Sync();
  std::vector<RaycastHit2D> all;
  impl_->Cast(box, false, direction.Normalized(), distance, layerMask, all);
  return all.empty() ? RaycastHit2D{} : all.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
    WarnBadQuery("Raycast");
    return {};
  }
  Impl& m = *impl_;
  m.Sync();
  Vector2 d = direction.Normalized();
  RaycastHit2D hit;
  // Box2D's ray cast doesn't report a shape that the ray starts inside, so that case is settled
  // first: distance 0, normal facing back along the ray, and the lowest serial if several shapes
  // hold the origin.
  m.ScanCandidates(origin, origin, layerMask);
  ColliderRecord* inside = nullptr;
  for (ColliderRecord* c : m.scratch)
    if ((!inside || c->serial < inside->serial) && ContainsPoint(c->world, origin)) inside = c;
  if (inside) {
    hit.collider = inside->collider;
    hit.point = hit.centroid = origin;
    hit.normal = -d;
    return hit;
  }
  bool unlimited = std::isinf(distance) && distance > 0;
  float asked = (distance > 0 && !unlimited) ? distance : 0;
  float reach = unlimited ? m.ReachAcross(Shape2D::Circle(origin, 0)) : asked;
  // Box2D needs a ray with some length, so a zero direction or distance ends here with no hit.
  if (d.SqrMagnitude() == 0 || reach <= 0) return hit;

  struct Callback : b2RayCastCallback {
    int32_t mask;
    ColliderRecord* best = nullptr;
    // Starts above 1, the largest fraction a ray can report.
    float bestFraction = 2;
    b2Vec2 point, normal;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      ColliderRecord* c = Impl::RecordOf(f);
      if (!InMask(mask, c->layer)) return -1;  // look through it
      // Box2D visits fixtures in the order of its tree, so equal fractions are settled by serial
      // to keep the answer stable.
      if (!best || fraction < bestFraction || (fraction == bestFraction && c->serial < best->serial)) {
        best = c;
        bestFraction = fraction;
        point = p;
        normal = n;
      }
      // Shortens the ray to this hit, so fixtures farther away needn't be reported any more.
      return fraction;
    }
  } cb;
  cb.mask = layerMask;
  m.world.RayCast(&cb, ToB2(origin), ToB2(origin + d * reach));
  if (!cb.best) return hit;
  hit.collider = cb.best->collider;
  hit.point = hit.centroid = FromB2(cb.point);
  hit.normal = FromB2(cb.normal);
  // The fraction is a part of the reach: 0.25 of a reach of 20 is a distance of 5.
  hit.distance = cb.bestFraction * reach;
  hit.fraction = asked > 0 ? hit.distance / asked : 0;
  return hit;
}

RaycastHit3D Physics2D::Raycast3D(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    WarnBadQuery("Raycast3D");
    return {};
  }
  Impl& m = *impl_;
  m.Sync();
  RaycastHit3D best;
  // Unit length makes t below a distance in world units, comparable with maxDistance.
  Vector3 d = direction.Normalized();
  if (std::fabs(d.z) < kEpsilon) return best;  // along the plane: flat shapes show no face
  uint64_t bestSerial = 0;
  // Goes through all colliders, since the grid sorts them by x and y and knows nothing of their
  // depth.
  for (auto& cp : m.colliders) {
    ColliderRecord& c = *cp;
    if (!c.fixture || !InMask(layerMask, c.layer)) continue;
    // Where the ray meets the collider's plane: from z = -10 straight towards z = 0, t is 10. A
    // negative t lies behind the origin.
    float t = (c.z - origin.z) / d.z;
    if (t < 0 || t > maxDistance) continue;
    // Farther hits, and equally far ones with a higher serial, are dropped before the point test.
    if (best && (t > best.distance || (t == best.distance && c.serial > bestSerial))) continue;
    Vector3 p = origin + d * t;
    if (!ContainsPoint(c.world, p.xy())) continue;
    best.collider = c.collider;
    best.point = p;
    best.distance = t;
    bestSerial = c.serial;
  }
  return best;
}

}  // namespace qm
