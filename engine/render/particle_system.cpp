/*
 * Runs a sprite particle effect from loading its fields to drawing it. Update passes the frame
 * time to Simulate, which ages and moves live particles, drops the dead, then adds new ones from
 * bursts and the steady rate through Emit and Spawn. Draw and bounds read the list this leaves.
 * Playing and emitting are separate states, so emission can end while the last particles live out.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_draw.h"

namespace qm {

// Takes the first key at or past t, so keys must be in ascending time. With keys at 0 and 0.5, t =
// 0.25 blends them half and half.
Color ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      const float span = keys[i].first - keys[i - 1].first;
      return Color::Lerp(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1);
    }
  return keys.back().second;
}

// Looks the sprite up on first use and caches it. With no engine or catalogue nothing is cached,
// so a later call tries again.
const Sprite* ParticleSystem::sprite() const {
  if (!sprite_) {
    Engine* engine = Engine::TryGet();
    if (const SpriteCatalogue* catalogue = engine ? engine->FindService<SpriteCatalogue>() : nullptr) {
      if (!spriteKey_.empty()) sprite_ = &catalogue->GetOrPlaceholder(spriteKey_);
      else sprite_ = catalogue->Find("Circle");
    }
  }
  return sprite_;
}

void ParticleSystem::Awake() {
  // Distinct but repeatable patterns per system, seeded from the cosmetic
  // stream: the run's seed replays them and no gameplay draw is spent here.
  Engine* engine = Engine::TryGet();
  // Setting the low bit keeps the engine's seed from being zero. This replaces a seed given before
  // Awake, so SetRandomSeed lasts only when called afterwards.
  random_.SetSeed(engine ? engine->random(RandomStream::Cosmetic).NextU64() | 1
                         : 0x5EED ^ (serial() * 0x9E3779B97F4A7C15ull));
}

void ParticleSystem::Start() {
  if (settings_.playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
  Engine* engine = Engine::TryGet();
  if (engine) Simulate(static_cast<float>(engine->time().deltaTime));
}

void ParticleSystem::Play() {
  // A call while emitting changes nothing; once emission has ended, it starts a new cycle and
  // keeps the particles still alive.
  if (isEmitting()) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Simulate only moves nextBurst_ forward within a cycle, so a burst out of order would hold up
  // those behind it. Bursts edited during play stay unsorted until the next start.
  std::stable_sort(settings_.bursts.begin(), settings_.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // Bursts at time 0 go off at once, like the first frame of the effect.
  while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= 0) Emit(settings_.bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Particles over the cap are dropped, not owed: with 990 alive and a cap of 1000, Emit(50) adds
  // 10.
  for (int i = 0; i < count && particleCount() < settings_.maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  const ParticleSettings& s = settings_;
  Particle p;
  // Only the direction's angle counts, not its length. Direction (0, 1) with a spread of 90 gives
  // angles from 45 to 135 degrees.
  const float base = std::atan2(s.direction.y, s.direction.x);
  const float half = std::min(360.0f, std::max(0.0f, s.spread)) * 0.5f * kDeg2Rad;
  const float angle = base + random_.Range(-half, half);
  const float speed = random_.Range(s.startSpeed.min, s.startSpeed.max);
  p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed + s.startVelocity;
  p.position = s.shapeRadius > 0 ? random_.InsideUnitCircle() * s.shapeRadius : Vector2{};
  // World particles take the object's position once, here, and stay behind when it moves; local
  // ones follow it through the matrix in Draw.
  if (s.simulationSpace == ParticleSpace::World) p.position += transform().position().xy();
  // The floor keeps age / lifetime in Draw from dividing by zero.
  p.lifetime = std::max(1e-3f, random_.Range(s.startLifetime.min, s.startLifetime.max));
  p.size = random_.Range(s.startSize.min, s.startSize.max);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vector2 gravity{0, -9.81f * settings_.gravityModifier};
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Survivors slide down over the dead in place. kept never passes the particle being read, so
    // nothing unread is overwritten, and the draw order stays.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (playing_ && emitting_) {
    cycleTime_ += dt;
    // A duration of zero would leave cycleTime_ unreduced and a looping system stuck in the loop
    // below.
    const float duration = std::max(1e-3f, settings_.duration);
    // A long step may cross several cycles of a looping system.
    while (true) {
      // With duration 5, a step taking cycleTime_ from 4.9 to 5.2 fires bursts up to 5, then wraps
      // and fires those up to 0.2. A burst timed past the duration does not fire.
      const float until = std::min(cycleTime_, duration);
      while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= until)
        Emit(settings_.bursts[nextBurst_++].count);
      if (cycleTime_ < duration) break;
      if (!settings_.loop) {
        emitting_ = false;
        cycleTime_ = duration;
        break;
      }
      cycleTime_ -= duration;
      nextBurst_ = 0;
    }
    // At 10 per second and steps of 0.016 the debt grows by 0.16; the seventh step reaches 1.12,
    // emits one and carries 0.12.
    emitDebt_ += settings_.rateOverTime * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  const bool world = settings_.simulationSpace == ParticleSpace::World;
  const Matrix4x4& m = transform().localToWorld();
  // Starting from the object's own position gives an empty system a zero-size box there.
  Vector3 lo = transform().position(), hi = lo;
  float pad = 0;
  for (const Particle& p : particles_) {
    const Vector3 w = world ? Vector3(p.position) : m.MultiplyPoint(Vector3(p.position));
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), lo.z};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), hi.z};
    // Size runs linearly from start to end, so the larger of the two covers the whole life.
    pad = std::max(pad, p.size * std::max(1.0f, settings_.endSizeMultiplier));
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{pad, pad, 0}};
}

void ParticleSystem::Draw(const RenderContext& context) {
  if (particles_.empty()) return;
  const bool world = settings_.simulationSpace == ParticleSpace::World;
  const Matrix4x4& m = transform().localToWorld();
  const SpriteLook base = ResolveSpriteLook(properties(), settings_.startColor);
  const Sprite* s = sprite();
  // Square root of the area scale: 64 pixels per unit gives a determinant of 4096 and a scale of
  // 64.
  const float scale = std::sqrt(std::fabs(context.worldToScreen.Determinant()));
  for (const Particle& p : particles_) {
    const float life = p.age / p.lifetime;
    const float size = p.size * mathf::LerpUnclamped(1, settings_.endSizeMultiplier, life);
    if (size <= 0) continue;
    const Vector2 at = world ? p.position : m.MultiplyPoint(Vector3(p.position)).xy();
    SpriteLook look = base;
    look.shading.tint = base.shading.tint * settings_.colorOverLifetime.Evaluate(life);
    if (s) {
      const Vector2 native = s->size();
      // Fits the longer side to size and keeps the aspect: a 2 by 1 sprite at size 1 gets k = 0.5
      // and draws 1 by 0.5.
      const float k = size / std::max(native.x, native.y);
      const Affine2 toScreen = context.worldToScreen * Affine2::Translate(at.x, at.y) * Affine2::Scale(k, k);
      DrawSprite(context.framebuffer, *s, toScreen, look, SpriteDrawOptions{}, {}, context.clip);
    } else {
      const Vector2 c = context.worldToScreen.Apply(at);
      const float half = size * scale * 0.5f;
      FillRectBlend(context.framebuffer, Rect{c.x - half, c.y - half, 2 * half, 2 * half}, look.shading.tint, context.clip);
    }
  }
}

namespace {
ParticleRange ReadRange(const Fields& fields, std::string_view name, ParticleRange fallback) {
  if (!fields.Has(name)) return fallback;
  const JsonValue& v = fields.Raw(name);
  if (v.IsNumber()) return ParticleRange(v.AsFloat());
  if (v.IsArray() && v.Size() == 2) return ParticleRange(v[0].AsFloat(), v[1].AsFloat());
  fields.Error(name, "must be a number or [min, max]");
  return fallback;
}
}  // namespace

bool ParticleSystem::LoadFields(const Fields& fields) {
  Renderer::LoadFields(fields);
  ParticleSettings& s = settings_;
  s.duration = fields.Float("duration", s.duration);
  s.loop = fields.Bool("loop", s.loop);
  s.startLifetime = ReadRange(fields, "startLifetime", s.startLifetime);
  s.startSpeed = ReadRange(fields, "startSpeed", s.startSpeed);
  s.startVelocity = fields.Vec2("startVelocity", s.startVelocity);
  s.startSize = ReadRange(fields, "startSize", s.startSize);
  s.startColor = fields.Colour("startColor", s.startColor);
  s.gravityModifier = fields.Float("gravityModifier", s.gravityModifier);
  if (fields.Has("simulationSpace")) {
    std::string space = fields.String("simulationSpace");
    if (space == "Local") s.simulationSpace = ParticleSpace::Local;
    else if (space == "World") s.simulationSpace = ParticleSpace::World;
    else fields.Error("simulationSpace", "must be \"Local\" or \"World\"");
  }
  s.playOnAwake = fields.Bool("playOnAwake", s.playOnAwake);
  s.maxParticles = fields.Int("maxParticles", s.maxParticles);
  s.rateOverTime = fields.Float("rateOverTime", s.rateOverTime);
  if (fields.Has("bursts")) {
    s.bursts.clear();
    for (const Fields& b : fields.Children("bursts")) s.bursts.push_back({b.Float("time", 0), b.Int("count", 1)});
  }
  s.direction = fields.Vec2("direction", s.direction);
  s.spread = fields.Float("spread", s.spread);
  s.shapeRadius = fields.Float("shapeRadius", s.shapeRadius);
  if (fields.Has("colorOverLifetime")) {
    s.colorOverLifetime.keys.clear();
    for (const JsonValue& key : fields.Raw("colorOverLifetime").Items()) {
      bool ok = false;
      std::string hex(key[1].AsString());
      Color c = Color::FromHex(hex.c_str(), &ok);
      if (!ok || !key[0].IsNumber()) {
        fields.Error("colorOverLifetime", "keys must be [time, \"#RRGGBB(AA)\"]");
        break;
      }
      s.colorOverLifetime.keys.push_back({key[0].AsFloat(), c});
    }
  }
  s.endSizeMultiplier = fields.Float("endSizeMultiplier", s.endSizeMultiplier);
  if (fields.Has("sprite")) {
    spriteKey_ = fields.String("sprite");
    // Forgets the cached sprite, even one given by SetSprite, so sprite() looks up the new key.
    sprite_ = nullptr;
  }
  return fields.ok();
}

}  // namespace qm
