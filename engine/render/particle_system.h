// Sprite particles for hits, dust and celebrations: emitted at a rate and in
// bursts from a point or circle, moving with a start speed and gravity,
// coloured and sized over their life. Simulated on scaled time in Update.
#pragma once

#include <vector>

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace qm {

enum class ParticleSpace { Local, World };

// A value picked uniformly in [min, max] for each particle.
struct ParticleRange {
  float min = 0, max = 0;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 1;
};

// Colour over a particle's life: keys at 0..1, linear between them.
struct ParticleGradient {
  std::vector<std::pair<float, Color>> keys;  // empty: white throughout
  Color Evaluate(float t) const;
};

struct ParticleSettings {
  float duration = 5;         // seconds of one emission cycle
  bool loop = true;
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  Vector2 startVelocity;      // added to every particle's velocity, world units per second
  ParticleRange startSize{1}; // world units
  Color startColor = Color::White();
  float gravityModifier = 0;  // times 9.81 units per second squared, downward
  ParticleSpace simulationSpace = ParticleSpace::Local;
  bool playOnAwake = true;
  int maxParticles = 1000;
  float rateOverTime = 10;    // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  Vector2 direction{0, 1};    // centre of the emission cone
  float spread = 360;         // cone width in degrees; 360 emits all round
  float shapeRadius = 0;      // particles start within this circle
  ParticleGradient colorOverLifetime;
  float endSizeMultiplier = 1;  // size at the end of life, times the start size
};

class ParticleSystem : public Renderer {
 public:
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  // Without one, particles draw as the catalogue's "Circle", else as squares.
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  const Sprite* sprite() const;

  void Play();
  // Stops emitting; live particles finish unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now.
  void Emit(int count);
  // Steps the simulation by `seconds` (Update does this with the scaled frame time).
  void Simulate(float seconds);

  // From Play until it was stopped or its cycle ended and every particle died.
  bool isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !isPlaying() && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return cycleTime_; }  // seconds into the current cycle
  void SetRandomSeed(uint64_t seed) { random_.SetSeed(seed); }

  struct Particle {
    Vector2 position;  // world, or local to the object in Local space
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;

  // "duration", "loop", "startLifetime" (number or [min, max]), "startSpeed",
  // "startVelocity", "startSize", "startColor", "gravityModifier",
  // "simulationSpace" ("Local"/"World"), "playOnAwake", "maxParticles",
  // "rateOverTime", "bursts": [{"time", "count"}], "direction", "spread",
  // "shapeRadius", "colorOverLifetime": [[t, "#RRGGBBAA"]...],
  // "endSizeMultiplier", "sprite", plus the renderer's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Spawn();

  ParticleSettings settings_;
  mutable const Sprite* sprite_ = nullptr;
  mutable std::string spriteKey_;
  std::vector<Particle> particles_;
  Random random_{0x5EED};
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
  size_t nextBurst_ = 0;
};

}  // namespace qm
