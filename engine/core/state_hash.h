// The run's state hash: a replayed run must reach the same sums. Each
// subsystem adds its part (the profile's saved form; in a battle every live
// actor's kind, position and health and the battle timer) and the headless
// binary prints the total (--print-state-hash).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

namespace qm {

// 64-bit FNV-1a over typed values. Texts are length-prefixed and floats are
// hashed by their bits, so "ab"+"c" and "a"+"bc" differ and -0 is not 0.
class StateHasher {
 public:
  void Add(std::string_view text);
  void Add(const char* text) { Add(std::string_view(text)); }
  void Add(int64_t value);
  void Add(int value) { Add(int64_t(value)); }
  void Add(uint64_t value);
  void Add(bool value) { Add(uint64_t(value)); }
  void Add(float value);
  void Add(double value);
  void Add(Vector2 v);
  void Add(Vector3 v);
  uint64_t value() const { return hash_; }

 private:
  void Bytes(const void* data, size_t size);
  uint64_t hash_ = 14695981039346656037ull;
};

// The parts, by name (an engine service). A part runs when a hash is taken
// and adds nothing while its subsystem is idle (no battle: no battle part).
class StateHash {
 public:
  using Part = std::function<void(StateHasher&)>;

  // Returns an id for Remove. Parts are summed in name order, so the order
  // subsystems register in does not matter; one name may have several parts.
  int Add(std::string name, Part part);
  void Remove(int id);

  // One part's own hash, or of all parts of that name; 0 for an unknown name.
  uint64_t Of(std::string_view name) const;
  // Every part in name order (each named, so parts cannot trade places).
  uint64_t Total() const;
  // "<total>" then " <name>=<part>" per name, each as 16 hex digits.
  std::string Describe() const;

  static std::string Hex(uint64_t value);

 private:
  std::multimap<std::string, std::pair<int, Part>, std::less<>> parts_;
  int nextId_ = 1;
};

}  // namespace qm
