/*
 * Folds typed values byte by byte into a running 64-bit sum and combines the sums of named
 * callbacks into one. Total walks the distinct names, gets each name's sum from Of and folds name
 * and sum into a fresh hasher. Describe takes the same walk to print the sums as text.
 */
#include "engine/core/state_hash.h"

#include <cstdio>
#include <cstring>

namespace qm {

void StateHasher::Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 1099511628211ull;
  }
}

void StateHasher::Add(std::string_view text) {
  Add(uint64_t(text.size()));
  Bytes(text.data(), text.size());
}

void StateHasher::Add(uint64_t value) {
  unsigned char bytes[8];
  // Low byte first: 0x0102 goes in as 02, 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) bytes[i] = (unsigned char)(value >> (8 * i));  // the same on every machine
  Bytes(bytes, sizeof bytes);
}

void StateHasher::Add(int64_t value) { Add(uint64_t(value)); }

void StateHasher::Add(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Add(uint64_t(bits));
}

void StateHasher::Add(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Add(bits);
}

void StateHasher::Add(Vector2 v) {
  Add(v.x);
  Add(v.y);
}

void StateHasher::Add(Vector3 v) {
  Add(v.x);
  Add(v.y);
  Add(v.z);
}

int StateHash::Add(std::string name, Part part) {
  const int id = nextId_++;
  parts_.emplace(std::move(name), std::pair{id, std::move(part)});
  return id;
}

void StateHash::Remove(int id) {
  for (auto it = parts_.begin(); it != parts_.end(); ++it)
    if (it->second.first == id) {
      parts_.erase(it);
      return;
    }
}

uint64_t StateHash::Of(std::string_view name) const {
  auto [begin, end] = parts_.equal_range(name);
  if (begin == end) return 0;
  StateHasher hasher;
  // Parts of one name share a hasher and run in the order they were added. If they add nothing,
  // the result is the hasher's starting value, not the 0 of an unknown name.
  for (auto it = begin; it != end; ++it)
    if (it->second.second) it->second.second(hasher);
  return hasher.value();
}

uint64_t StateHash::Total() const {
  StateHasher hasher;
  // upper_bound jumps past the other parts of the same name, which Of already covers, so each name
  // counts once.
  for (auto it = parts_.begin(); it != parts_.end(); it = parts_.upper_bound(it->first)) {
    hasher.Add(it->first);
    hasher.Add(Of(it->first));
  }
  return hasher.value();
}

std::string StateHash::Describe() const {
  std::string out = Hex(Total());
  for (auto it = parts_.begin(); it != parts_.end(); it = parts_.upper_bound(it->first))
    out += " " + it->first + "=" + Hex(Of(it->first));
  return out;
}

std::string StateHash::Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
  return text;
}

}  // namespace qm
