/*
 * Stores JSON values in 16 bytes each, parses text into them and writes them back as text. Small
 * values sit inside the value itself, while a long string, an array or an object owns one heap
 * block that the payload points to. The parser gathers children on stacks shared by the open
 * containers and moves them into an exactly sized block when a container closes. Reads of absent
 * or mismatched data give a fallback or a shared null; Push, Set and Add replace a value of
 * another kind by a new container.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>

#include "engine/core/utf8.h"

namespace qm {

namespace {

// One immutable null serves the failed lookups of operator[], which can therefore return a
// reference. A chain such as v["a"][3]["b"] ends in null without a check at each step.
const JsonValue& NullValue() {
  static const JsonValue kNull;
  return kNull;
}

// Objects narrower than this are searched linearly: cheaper than hashing.
constexpr size_t kIndexThreshold = 12;

// Names are short: a word-at-a-time multiply-xorshift mix is plenty.
inline uint64_t HashName(std::string_view name) {
  // The length is part of the seed because the last partial word is padded with zeros: "a" and "a"
  // followed by a zero byte load the same word and differ only here.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  size_t n = name.size();
  // A multiply carries changes only towards the high bits, so the shift brings them back down; the
  // table slot is later taken from the low bits.
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    // memcpy reads the word at any alignment. The result depends on the byte order of the machine,
    // which is fine for an index that lives in memory but not for anything stored.
    std::memcpy(&word, p, 8);
    mix(word);
  }
  if (n > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, n);
    mix(word);
  }
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

// The slot comes from the low bits and the tag from the high half, so names that land on the same
// slot usually still differ in tag and need no string compare.
inline uint32_t HashTag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

// Int and UInt share a name, as do Float and Double: the name tells the JSON type, not the
// storage.
std::string_view JsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "bool";
    case JsonKind::Int:
    case JsonKind::UInt: return "integer";
    case JsonKind::Float:
    case JsonKind::Double: return "number";
    case JsonKind::String: return "string";
    case JsonKind::Array: return "array";
    case JsonKind::Object: return "object";
  }
  return "?";
}

// ---------------------------------------------------------------------------
// Value storage

namespace {

// Payload bytes 8-15 of a value.
template <typename T>
T LoadPayload(const unsigned char* raw) {
  // The storage is plain bytes, so the payload is copied out and not read through a cast pointer,
  // which would break the aliasing rules.
  T v;
  std::memcpy(&v, raw + 8, sizeof v);
  return v;
}

// T may have at most 8 bytes. A float fills only the first four, so the payload must be loaded
// with the type that the kind byte names.
template <typename T>
void StorePayload(unsigned char* raw, T v) {
  std::memcpy(raw + 8, &v, sizeof v);
}

// A heap string: its size, then the bytes.
struct LongString {
  // No terminator follows the bytes, so readers have to go by `size`.
  size_t size;
  const char* data() const { return reinterpret_cast<const char*>(this + 1); }
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

// Header and bytes share one allocation and neither needs a destructor, which is why Release can
// free the block with a plain operator delete.
LongString* NewLongString(std::string_view s) {
  void* memory = ::operator new(sizeof(LongString) + s.size());
  auto* block = new (memory) LongString{s.size()};
  std::memcpy(block->data(), s.data(), s.size());
  return block;
}

}  // namespace

// Elements follow the header in the same allocation.
struct JsonValue::ArrayBlock {
  // `size` counts constructed elements and `capacity` the room for them. Delete destroys exactly
  // the first `size`, so the count may only rise after an element has been constructed.
  uint32_t size;
  uint32_t capacity;

  JsonValue* items() { return reinterpret_cast<JsonValue*>(this + 1); }

  // The room for elements is left unconstructed. Callers must fill it with placement new; an
  // assignment would first look at the garbage kind of the old value and might release it.
  static ArrayBlock* New(size_t capacity) {
    void* memory = ::operator new(sizeof(ArrayBlock) + capacity * sizeof(JsonValue));
    return new (memory) ArrayBlock{0, static_cast<uint32_t>(capacity)};
  }
  static void Delete(ArrayBlock* block) {
    JsonValue* items = block->items();
    for (uint32_t i = 0; i < block->size; ++i) items[i].~JsonValue();
    ::operator delete(block);
  }
};

// Members follow the header in the same allocation. For wide objects `index`
// is an open-addressing table whose slots hold member position + 1 (0 =
// empty) in the low half and a hash tag in the high half, one slot per name
// (its first member); index[0] is the slot count. It is built by the first
// lookup, so tables that are only walked in order never pay for it; the
// atomic lets concurrent readers race to build it safely.
struct JsonValue::ObjectBlock {
  uint32_t size;
  uint32_t capacity;
  std::atomic<uint64_t*> index;

  JsonMember* members() { return reinterpret_cast<JsonMember*>(this + 1); }

  static ObjectBlock* New(size_t capacity) {
    void* memory = ::operator new(sizeof(ObjectBlock) + capacity * sizeof(JsonMember));
    return new (memory) ObjectBlock{0, static_cast<uint32_t>(capacity), nullptr};
  }
  // Frees the index too. Add hands the index over to a larger block when it grows, so the old
  // block there must not be freed through this function.
  static void Delete(ObjectBlock* block) {
    JsonMember* members = block->members();
    for (uint32_t i = 0; i < block->size; ++i) members[i].~JsonMember();
    delete[] block->index.load(std::memory_order_acquire);
    ::operator delete(block);
  }
};

// Moves copy the whole value as bytes, and the payload fills bytes 8 to 15 behind the kind and
// length bytes.
static_assert(sizeof(JsonValue) == 16);
// Members begin directly behind the block header, and that position is not guaranteed to suit a
// type with a stricter alignment than 8.
static_assert(alignof(JsonMember) <= 8);

JsonValue::ArrayBlock* JsonValue::Array() const { return LoadPayload<ArrayBlock*>(raw_); }
JsonValue::ObjectBlock* JsonValue::Object() const { return LoadPayload<ObjectBlock*>(raw_); }

// ---------------------------------------------------------------------------
// Value

JsonValue::JsonValue(bool value) {
  raw_[0] = static_cast<unsigned char>(JsonKind::Bool);
  raw_[8] = value ? 1 : 0;
}

JsonValue::JsonValue(float value) {
  raw_[0] = static_cast<unsigned char>(JsonKind::Float);
  StorePayload(raw_, value);
}

JsonValue::JsonValue(double value) {
  raw_[0] = static_cast<unsigned char>(JsonKind::Double);
  StorePayload(raw_, value);
}

// A null pointer becomes the empty string, not a JSON null.
JsonValue::JsonValue(const char* value) { SetString(value ? std::string_view(value) : std::string_view()); }
JsonValue::JsonValue(std::string_view value) { SetString(value); }
JsonValue::JsonValue(std::string value) { SetString(value); }

// Only on a null value.
void JsonValue::SetString(std::string_view value) {
  raw_[0] = static_cast<unsigned char>(JsonKind::String);
  // A short string keeps its length in byte 1 and its characters from byte 2 on, which leaves 14
  // of the 16 bytes. The characters run across the payload area, so the payload is a pointer only
  // when byte 1 holds kLongString.
  if (value.size() <= kShortStringMax) {
    raw_[1] = static_cast<unsigned char>(value.size());
    // An empty view may carry a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!value.empty()) std::memcpy(raw_ + 2, value.data(), value.size());
  } else {
    raw_[1] = kLongString;
    StorePayload(raw_, NewLongString(value));
  }
}

// Makes a deep copy: each long string, array and object gets a block of its own, recursively
// through the constructors of the children. Scalars and short strings own nothing and are copied
// as bytes.
JsonValue::JsonValue(const JsonValue& other) {
  switch (other.Kind()) {
    case JsonKind::String:
      if (other.raw_[1] == kLongString) {
        SetString(other.AsString());
      } else {
        std::memcpy(raw_, other.raw_, sizeof raw_);
      }
      break;
    case JsonKind::Array: {
      ArrayBlock* from = other.Array();
      ArrayBlock* block = ArrayBlock::New(from->size);
      for (uint32_t i = 0; i < from->size; ++i) {
        new (&block->items()[i]) JsonValue(from->items()[i]);
        block->size = i + 1;
      }
      raw_[0] = static_cast<unsigned char>(JsonKind::Array);
      StorePayload(raw_, block);
      break;
    }
    case JsonKind::Object: {
      ObjectBlock* from = other.Object();
      // The new block has no spare capacity and no index. The first lookup in a wide copy builds
      // its own, so two objects never share a table.
      ObjectBlock* block = ObjectBlock::New(from->size);
      for (uint32_t i = 0; i < from->size; ++i) {
        new (&block->members()[i]) JsonMember(from->members()[i]);
        block->size = i + 1;
      }
      raw_[0] = static_cast<unsigned char>(JsonKind::Object);
      StorePayload(raw_, block);
      break;
    }
    default: std::memcpy(raw_, other.raw_, sizeof raw_); break;
  }
}

JsonValue::JsonValue(JsonValue&& other) noexcept { MoveFrom(std::move(other)); }

// Takes the bytes over, heap pointer included, and marks the source null so that a block keeps a
// single owner. What this value held is not released: call it only on a value that owns nothing,
// or its block leaks.
void JsonValue::MoveFrom(JsonValue&& other) noexcept {
  std::memcpy(raw_, other.raw_, sizeof raw_);
  other.raw_[0] = static_cast<unsigned char>(JsonKind::Null);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  // The copy is complete before the old content is released, so `other` may be a child of this
  // value, as in v = v["child"].
  if (this != &other) *this = JsonValue(other);
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // `other` may live inside this value (v = std::move(v["child"])): take
    // it out before releasing our storage.
    JsonValue taken(std::move(other));
    if (OwnsHeap()) Release();
    MoveFrom(std::move(taken));
  }
  return *this;
}

// Call it only when OwnsHeap() holds. The string case frees the payload pointer without looking at
// byte 1, and in a short string those bytes are characters.
void JsonValue::Release() noexcept {
  switch (Kind()) {
    case JsonKind::String: ::operator delete(LoadPayload<LongString*>(raw_)); break;
    case JsonKind::Array: ArrayBlock::Delete(Array()); break;
    case JsonKind::Object: ObjectBlock::Delete(Object()); break;
    default: break;
  }
  raw_[0] = static_cast<unsigned char>(JsonKind::Null);
}

// Only on a null value (constructors and the parser).
void JsonValue::SetInt(int64_t value) noexcept {
  raw_[0] = static_cast<unsigned char>(JsonKind::Int);
  StorePayload(raw_, value);
}

// Keeps one form per integer: UInt is used only above INT64_MAX, and anything smaller becomes Int.
// operator== and AsInt64 rely on this, since they take the kind alone as proof of the range.
void JsonValue::SetUInt(uint64_t value) noexcept {
  if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    SetInt(static_cast<int64_t>(value));
  } else {
    raw_[0] = static_cast<unsigned char>(JsonKind::UInt);
    StorePayload(raw_, value);
  }
}

// Even an empty array gets a block, so Array() can be dereferenced whenever the kind is Array.
// MakeObject does the same for objects.
JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v.raw_[0] = static_cast<unsigned char>(JsonKind::Array);
  StorePayload(v.raw_, ArrayBlock::New(0));
  return v;
}

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.raw_[0] = static_cast<unsigned char>(JsonKind::Object);
  StorePayload(v.raw_, ObjectBlock::New(0));
  return v;
}

bool JsonValue::IsNumber() const {
  const JsonKind k = Kind();
  return k == JsonKind::Int || k == JsonKind::UInt || k == JsonKind::Float || k == JsonKind::Double;
}

bool JsonValue::AsBool(bool fallback) const { return Kind() == JsonKind::Bool ? raw_[8] != 0 : fallback; }

namespace {

// Truncates toward zero when the result fits T; NaN and out-of-range give nothing.
template <typename T>
bool FloatingTo(double d, T& out) {
  if (!std::isfinite(d)) return false;
  double t = std::trunc(d);
  // 2^63 and 2^64 are exact doubles; the upper bounds are exclusive.
  constexpr double kMax = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
  constexpr double kMin = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
  // The test has to come before the cast, because converting an out-of-range double to an integer
  // is undefined. For an unsigned T, -0.5 truncates to -0.0, which is not below 0.0 and gives 0,
  // while -1.0 is refused.
  if (t < kMin || t >= kMax) return false;
  out = static_cast<T>(t);
  return true;
}

}  // namespace

int64_t JsonValue::AsInt64(int64_t fallback) const {
  int64_t out = fallback;
  switch (Kind()) {
    case JsonKind::Int: return LoadPayload<int64_t>(raw_);
    case JsonKind::UInt: return fallback;  // always above INT64_MAX
    case JsonKind::Float: return FloatingTo(static_cast<double>(LoadPayload<float>(raw_)), out) ? out : fallback;
    case JsonKind::Double: return FloatingTo(LoadPayload<double>(raw_), out) ? out : fallback;
    default: return fallback;
  }
}

uint64_t JsonValue::AsUInt64(uint64_t fallback) const {
  uint64_t out = fallback;
  switch (Kind()) {
    case JsonKind::Int: {
      const int64_t v = LoadPayload<int64_t>(raw_);
      // A negative integer gives the fallback and does not wrap around to a huge value.
      return v >= 0 ? static_cast<uint64_t>(v) : fallback;
    }
    case JsonKind::UInt: return LoadPayload<uint64_t>(raw_);
    case JsonKind::Float: return FloatingTo(static_cast<double>(LoadPayload<float>(raw_)), out) ? out : fallback;
    case JsonKind::Double: return FloatingTo(LoadPayload<double>(raw_), out) ? out : fallback;
    default: return fallback;
  }
}

int JsonValue::AsInt(int fallback) const {
  if (!IsNumber()) return fallback;
  // INT64_MIN marks failure: it lies below the int range, so one test catches both a failed
  // conversion and a value that is too wide. 2.9 gives 2; 3000000000 and NaN give the fallback.
  int64_t v = AsInt64(std::numeric_limits<int64_t>::min());
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(v);
}

// Integers beyond 2^53 in magnitude are rounded to a nearby double, so exact wide integers should
// be read through AsInt64 or AsUInt64.
double JsonValue::AsDouble(double fallback) const {
  switch (Kind()) {
    case JsonKind::Int: return static_cast<double>(LoadPayload<int64_t>(raw_));
    case JsonKind::UInt: return static_cast<double>(LoadPayload<uint64_t>(raw_));
    case JsonKind::Float: return LoadPayload<float>(raw_);
    case JsonKind::Double: return LoadPayload<double>(raw_);
    default: return fallback;
  }
}

float JsonValue::AsFloat(float fallback) const {
  // A stored float comes back bit for bit; other numbers pass through double and are rounded to
  // float.
  if (Kind() == JsonKind::Float) return LoadPayload<float>(raw_);
  return IsNumber() ? static_cast<float>(AsDouble()) : fallback;
}

// The view of a short string points into the value itself and that of a long one into its block.
// It ends when the value is changed or moved, for example when Push relocates the array that holds
// it.
std::string_view JsonValue::AsString(std::string_view fallback) const {
  if (Kind() != JsonKind::String) return fallback;
  if (raw_[1] == kLongString) {
    const LongString* s = LoadPayload<const LongString*>(raw_);
    return std::string_view(s->data(), s->size);
  }
  return std::string_view(reinterpret_cast<const char*>(raw_ + 2), raw_[1]);
}

// Counts elements or members. A string gives 0, not its length.
size_t JsonValue::Size() const {
  if (Kind() == JsonKind::Array) return Array()->size;
  if (Kind() == JsonKind::Object) return Object()->size;
  return 0;
}

const JsonValue& JsonValue::operator[](size_t index) const {
  if (Kind() != JsonKind::Array || index >= Array()->size) return NullValue();
  return Array()->items()[index];
}

// Without this test a negative index would turn into a huge size_t. It would still be out of
// range, but only by way of the conversion.
const JsonValue& JsonValue::operator[](int index) const {
  if (index < 0) return NullValue();
  return (*this)[static_cast<size_t>(index)];
}

std::span<const JsonValue> JsonValue::Items() const {
  if (Kind() != JsonKind::Array) return {};
  return {Array()->items(), Array()->size};
}

// The span points into the array's block, so a Push that grows the array leaves it dangling.
std::span<JsonValue> JsonValue::Items() {
  if (Kind() != JsonKind::Array) return {};
  return {Array()->items(), Array()->size};
}

// Anything other than an array is dropped and replaced by an empty array first. `value` is a
// parameter of its own, so v.Push(v[0]) has copied the element before growth moves the block. The
// returned reference lasts until the next growth.
JsonValue& JsonValue::Push(JsonValue value) {
  if (Kind() != JsonKind::Array) *this = MakeArray();
  ArrayBlock* block = Array();
  if (block->size == block->capacity) {
    // Values relocate by copying their bytes.
    ArrayBlock* grown = ArrayBlock::New(std::max<size_t>(4, size_t{block->capacity} * 2));
    // After the copy the new block owns the children. The old one is therefore freed without
    // running destructors, which would release each child a second time.
    std::memcpy(static_cast<void*>(grown->items()), static_cast<const void*>(block->items()),
                block->size * sizeof(JsonValue));
    grown->size = block->size;
    ::operator delete(block);
    block = grown;
    StorePayload(raw_, block);
  }
  JsonValue* slot = new (&block->items()[block->size]) JsonValue(std::move(value));
  ++block->size;
  return *slot;
}

const JsonValue& JsonValue::operator[](std::string_view name) const {
  const JsonValue* found = Find(name);
  return found ? *found : NullValue();
}

namespace {

// Places member `i` in the table unless a member of the same name is there
// (the first of a name wins).
void InsertSlot(uint64_t* slots, size_t mask, const JsonMember* members, size_t i) {
  // Expects a table with at least one empty slot, since only an empty slot or a member of the same
  // name ends the probe. `mask` is the slot count minus one, so the count must be a power of two.
  const std::string& name = members[i].name;
  const uint64_t hash = HashName(name);
  const uint32_t tag = HashTag(hash);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t entry = slots[slot];
    if (entry == 0) {
      // The position is stored plus one so that an occupied slot can never be zero: member 0
      // leaves 1 in the low half, and readers subtract 1 again.
      slots[slot] = static_cast<uint64_t>(tag) << 32 | static_cast<uint32_t>(i + 1);
      return;
    }
    // A match leaves the table alone. As BuildIndex inserts from the front and Add only appends,
    // the earlier member keeps the slot.
    if (static_cast<uint32_t>(entry >> 32) == tag && members[static_cast<uint32_t>(entry) - 1].name == name) return;
  }
}

uint64_t* BuildIndex(const JsonMember* members, size_t size) {
  // For 12 members the capacity doubles once, from 16 to 32, because 16 is less than 24. The table
  // then takes 33 words: the slot count and 32 slots, zeroed by the trailing parentheses.
  size_t capacity = 16;
  while (capacity < size * 2) capacity *= 2;  // at most half full: short probes
  uint64_t* index = new uint64_t[capacity + 1]();
  index[0] = capacity;
  for (size_t i = 0; i < size; ++i) InsertSlot(index + 1, capacity - 1, members, i);
  return index;
}

}  // namespace

// Returns the first member of that name, or null when there is none or the value is not an object.
// Although const, it may install the index, which is the only state that concurrent lookups
// change.
const JsonValue* JsonValue::Find(std::string_view name) const {
  if (Kind() != JsonKind::Object) return nullptr;
  ObjectBlock* block = Object();
  JsonMember* members = block->members();
  if (block->size < kIndexThreshold) {
    for (uint32_t i = 0; i < block->size; ++i) {
      if (members[i].name == name) return &members[i].value;
    }
    return nullptr;
  }
  // Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
  // sees the filled table behind it.
  uint64_t* index = block->index.load(std::memory_order_acquire);
  if (!index) {
    index = BuildIndex(members, block->size);
    uint64_t* expected = nullptr;
    // Several readers may build a table at once, but only one is installed. A loser deletes its
    // own and goes on with the winner's, which the failed exchange has written to `expected`.
    if (!block->index.compare_exchange_strong(expected, index, std::memory_order_acq_rel)) {
      delete[] index;  // another reader built it first
      index = expected;
    }
  }
  const uint64_t* slots = index + 1;
  const size_t mask = index[0] - 1;
  const uint64_t hash = HashName(name);
  const uint32_t tag = HashTag(hash);
  // The table is at most half full, so a search for an absent name reaches an empty slot and
  // stops.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t entry = slots[slot];
    if (entry == 0) return nullptr;
    if (static_cast<uint32_t>(entry >> 32) != tag) continue;
    // An equal tag is only a hint; two names can share one, so the full name decides.
    const JsonMember& m = members[static_cast<uint32_t>(entry) - 1];
    if (m.name == name) return &m.value;
  }
}

// Shares the const lookup. Casting const away is legal here because this overload is called on a
// non-const object.
JsonValue* JsonValue::Find(std::string_view name) {
  return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).Find(name));
}

std::span<const JsonMember> JsonValue::Members() const {
  if (Kind() != JsonKind::Object) return {};
  return {Object()->members(), Object()->size};
}

// Growth in Add moves the members to another block, which leaves an earlier span dangling.
std::span<JsonMember> JsonValue::Members() {
  if (Kind() != JsonKind::Object) return {};
  return {Object()->members(), Object()->size};
}

// Any other kind of value is discarded here, its content included.
void JsonValue::EnsureObject() {
  if (Kind() != JsonKind::Object) *this = MakeObject();
}

// Keeps a built index in step with an appended member; a table that would
// get too full is dropped and rebuilt by the next lookup.
void JsonValue::IndexMember(size_t member) {
  ObjectBlock* block = Object();
  // Relaxed order relies on the caller having the value to itself while it changes; only const
  // lookups may run at the same time.
  uint64_t* index = block->index.load(std::memory_order_relaxed);
  if (!index) return;
  // `size` already includes the new member. A table of 32 slots takes members up to the 16th (32
  // is not above 32); the 17th makes 34 and drops it, and the next lookup builds one with 64
  // slots.
  if (size_t{block->size} * 2 > index[0]) {
    delete[] index;
    block->index.store(nullptr, std::memory_order_relaxed);
    return;
  }
  InsertSlot(index + 1, index[0] - 1, block->members(), member);
}

JsonValue& JsonValue::Set(std::string_view name, JsonValue value) {
  EnsureObject();
  // Only the first member of the name is replaced, in place, so member order and index stay valid.
  // Later duplicates keep their values.
  if (JsonValue* existing = Find(name)) {
    *existing = std::move(value);
    return *existing;
  }
  return Add(name, std::move(value));
}

// Appends without searching, so it can create a second member of the same name, which Find will
// not return. Use Set to replace. The returned reference lasts until the block grows again.
JsonValue& JsonValue::Add(std::string_view name, JsonValue value) {
  EnsureObject();
  ObjectBlock* block = Object();
  if (block->size == block->capacity) {
    ObjectBlock* grown = ObjectBlock::New(std::max<size_t>(4, size_t{block->capacity} * 2));
    // Members are moved one by one and not copied as bytes like array elements: a std::string may
    // hold a pointer into itself, which a byte copy would leave aimed at the old block.
    for (uint32_t i = 0; i < block->size; ++i) {
      new (&grown->members()[i]) JsonMember(std::move(block->members()[i]));
      block->members()[i].~JsonMember();
    }
    grown->size = block->size;
    grown->index.store(block->index.load(std::memory_order_relaxed), std::memory_order_relaxed);  // positions hold
    ::operator delete(block);
    block = grown;
    StorePayload(raw_, block);
  }
  JsonMember* member = new (&block->members()[block->size]) JsonMember{std::string(name), std::move(value)};
  ++block->size;
  // Runs after the size has been raised, since IndexMember judges the fill level by the size with
  // the new member in it.
  IndexMember(block->size - 1);
  return member->value;
}

// Lists each repeated name once, in order of first appearance: members a, b, a, b, a give a, b.
// The views point at the member names and end when those move or change.
std::vector<std::string_view> JsonValue::DuplicateNames() const {
  std::vector<std::string_view> out;
  std::span<const JsonMember> members = Members();
  std::unordered_set<std::string_view> seen;
  std::unordered_set<std::string_view> repeated;
  for (const JsonMember& m : members) {
    if (!seen.insert(m.name).second) repeated.insert(m.name);
  }
  if (repeated.empty()) return out;
  for (const JsonMember& m : members) {
    // erase succeeds only at the first meeting with a name, which keeps later occurrences out of
    // the list.
    if (repeated.erase(m.name) > 0) out.push_back(m.name);
  }
  return out;
}

// Compares by content, with integers and floating values kept apart: Int 1 differs from Double
// 1.0. Object members must match in order as well as in name and value, so {"a":1,"b":2} differs
// from {"b":2,"a":1}.
bool JsonValue::operator==(const JsonValue& other) const {
  const JsonKind kind = Kind();
  if (IsInteger() && other.IsInteger()) {
    // Int and UInt never hold the same number, so equal kinds and equal payload bits are a
    // complete test.
    return kind == other.Kind() && LoadPayload<uint64_t>(raw_) == LoadPayload<uint64_t>(other.raw_);
  }
  const bool floating = kind == JsonKind::Float || kind == JsonKind::Double;
  const bool other_floating = other.Kind() == JsonKind::Float || other.Kind() == JsonKind::Double;
  // Float and Double compare as doubles: 0.5f equals 0.5, but 0.1f does not equal 0.1, since
  // widening keeps the float's rounding. NaN is unequal to itself.
  if (floating && other_floating) return AsDouble() == other.AsDouble();
  if (kind != other.Kind()) return false;
  switch (kind) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return AsBool() == other.AsBool();
    case JsonKind::String: return AsString() == other.AsString();
    case JsonKind::Array: {
      std::span<const JsonValue> a = Items(), b = other.Items();
      return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    case JsonKind::Object: {
      std::span<const JsonMember> a = Members(), b = other.Members();
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || !(a[i].value == b[i].value)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Errors

std::string JsonError::ToString() const {
  // Gives text like "a.json:2:5 (byte 9): expected a value"; the path and its colon are left out
  // when the path is empty.
  std::string out;
  if (!path.empty()) out += path + ":";
  out += std::to_string(line) + ":" + std::to_string(column) + " (byte " + std::to_string(offset) + "): " + message;
  return out;
}

// ---------------------------------------------------------------------------
// Parser: recursive descent over the bytes, depth-limited.

class JsonParser {
 public:
  // The parser keeps pointers into `text`, which must stay alive until Run returns. The result
  // copies what it needs and does not refer to the text. One parser serves one Run.
  JsonParser(std::string_view text, const JsonParseOptions& options)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), max_depth_(options.max_depth) {}

  JsonParseResult Run() {
    JsonParseResult result;
    // Skips a UTF-8 byte order mark. `begin_` stays in front of it, so its three bytes count in
    // error offsets and in first-line columns.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    if (ParseValue(result.value, 0)) {
      SkipSpace();
      if (p_ != end_) Fail(p_, "expected end of text after the value");
    }
    if (failed_) {
      // Text after a complete value is an error too, so a finished value may already be here. It
      // is cleared so that a failed result never carries data.
      result.value = JsonValue();
      result.error = MakeError();
      return result;
    }
    result.ok = true;
    return result;
  }

 private:
  // A string as read: straight from the text when it had no escapes,
  // otherwise decoded at `offset` in a parser buffer.
  struct StringRef {
    const char* direct = nullptr;
    // An offset and not a pointer, because buffer_ may reallocate while later strings are decoded.
    size_t offset = 0;
    size_t size = 0;
  };

  // A member waiting for its object to close.
  struct PendingMember {
    // The name stays a reference until the object closes and is turned into a std::string only
    // then.
    StringRef name;
    JsonValue value;
  };

  // Keeps the first error, the one nearest the cause. Returning false lets callers write `return
  // Fail(...)`.
  bool Fail(const char* at, const char* message) {
    if (!failed_) {
      failed_ = true;
      error_at_ = at;
      error_message_ = message;
    }
    return false;
  }

  JsonError MakeError() const {
    JsonError e;
    e.offset = static_cast<size_t>(error_at_ - begin_);
    e.line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < error_at_; ++c) {
      if (*c == '\n') {
        ++e.line;
        line_start = c + 1;
      }
    }
    e.column = static_cast<int>(error_at_ - line_start) + 1;
    e.message = error_message_;
    return e;
  }

  void SkipSpace() {
    if (p_ < end_ && static_cast<unsigned char>(*p_) > ' ') return;  // compact text
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Does not look at what follows the word. "truex" passes here and fails in the caller, which
  // finds the x where a comma, a closing bracket or the end has to be.
  bool Literal(const char* word, size_t length) {
    if (static_cast<size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) {
      return Fail(p_, "expected a value");
    }
    p_ += length;
    return true;
  }

  // `out` must be null on entry: the "null" case only moves past the word and leaves `out` as it
  // is. `depth` counts the containers already open, so with a limit of 2 "[[1]]" parses and
  // "[[[1]]]" fails at the third bracket.
  bool ParseValue(JsonValue& out, int depth) {
    if (p_ == end_) return Fail(p_, "expected a value, found end of text");
    switch (*p_) {
      case '{': return ParseObject(out, depth + 1);
      case '[': return ParseArray(out, depth + 1);
      case '"': {
        // SetString copies the characters, so decoded bytes can be cut off again at once. What
        // lies below the mark are the names of objects still open.
        const size_t mark = buffer_.size();
        StringRef ref;
        if (!ParseString(ref)) return false;
        out.SetString(View(ref));
        buffer_.resize(mark);
        return true;
      }
      case 't':
        if (!Literal("true", 4)) return false;
        out = JsonValue(true);
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        out = JsonValue(false);
        return true;
      case 'n': return Literal("null", 4);
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return ParseNumber(out);
        return Fail(p_, "expected a value");
    }
  }

  // The view of a decoded string holds only until buffer_ changes, so it must be used right away.
  std::string_view View(const StringRef& ref) const {
    return ref.direct ? std::string_view(ref.direct, ref.size) : std::string_view(buffer_.data() + ref.offset, ref.size);
  }

  // Containers collect their children on shared stacks and move them into
  // one exactly sized block when they close.
  bool ParseObject(JsonValue& out, int depth) {
    if (depth > max_depth_) return Fail(p_, "nesting too deep");
    ++p_;  // '{'
    SkipSpace();
    // Entries from `base` on belong to this object, those below to the objects around it. Nested
    // objects remove their own entries before they return, so the entries above `base` are again
    // this object's alone.
    const size_t base = pending_.size();
    const size_t buffer_mark = buffer_.size();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      out = JsonValue::MakeObject();
      return true;
    }
    while (true) {
      // Also rejects a trailing comma: after the ',' in {"a":1,} the loop comes back here and
      // finds '}'.
      if (p_ == end_ || *p_ != '"') return Fail(p_, "expected '\"' to begin a member name");
      // The entry is reached by position, because a nested object can make pending_ reallocate and
      // leave a reference dangling.
      const size_t slot = pending_.size();
      pending_.emplace_back();
      if (!ParseString(pending_[slot].name)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return Fail(p_, "expected ':' after member name");
      ++p_;
      SkipSpace();
      if (p_ < end_ && (*p_ == '{' || *p_ == '[')) {
        JsonValue value;  // nested containers grow the stack under us
        if (!ParseValue(value, depth)) return false;
        pending_[slot].value.MoveFrom(std::move(value));
      } else if (!ParseValue(pending_[slot].value, depth)) {
        return false;
      }
      SkipSpace();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        SkipSpace();
        continue;
      }
      if (p_ < end_ && *p_ == '}') {
        ++p_;
        break;
      }
      return Fail(p_, "expected ',' or '}' after object member");
    }
    // Duplicate names are kept as they came, each as its own member. The block starts without an
    // index.
    const size_t count = pending_.size() - base;
    JsonValue::ObjectBlock* block = JsonValue::ObjectBlock::New(count);
    JsonMember* members = block->members();
    for (size_t i = 0; i < count; ++i) {
      PendingMember& pending = pending_[base + i];
      new (&members[i]) JsonMember{std::string(View(pending.name)), std::move(pending.value)};
    }
    block->size = static_cast<uint32_t>(count);
    pending_.resize(base);
    // Must come after the loop above, which still reads decoded names out of the buffer.
    buffer_.resize(buffer_mark);
    out.raw_[0] = static_cast<unsigned char>(JsonKind::Object);
    StorePayload(out.raw_, block);
    return true;
  }

  bool ParseArray(JsonValue& out, int depth) {
    if (depth > max_depth_) return Fail(p_, "nesting too deep");
    ++p_;  // '['
    SkipSpace();
    // Same scheme as in ParseObject: the elements from here up are this array's, and nested arrays
    // take theirs off before they return.
    const size_t base = item_stack_.size();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      out = JsonValue::MakeArray();
      return true;
    }
    while (true) {
      // A nested container is parsed into a local, because arrays inside it push onto item_stack_
      // and could move the element that `out` refers to. Scalars never touch the stack and are
      // written in place.
      if (p_ < end_ && (*p_ == '{' || *p_ == '[')) {
        JsonValue item;
        if (!ParseValue(item, depth)) return false;
        item_stack_.push_back(std::move(item));
      } else {
        item_stack_.emplace_back();
        if (!ParseValue(item_stack_.back(), depth)) return false;
      }
      SkipSpace();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        SkipSpace();
        continue;
      }
      if (p_ < end_ && *p_ == ']') {
        ++p_;
        break;
      }
      return Fail(p_, "expected ',' or ']' after array element");
    }
    const size_t count = item_stack_.size() - base;
    JsonValue::ArrayBlock* block = JsonValue::ArrayBlock::New(count);
    for (size_t i = 0; i < count; ++i) new (&block->items()[i]) JsonValue(std::move(item_stack_[base + i]));
    block->size = static_cast<uint32_t>(count);
    item_stack_.resize(base);
    out.raw_[0] = static_cast<unsigned char>(JsonKind::Array);
    StorePayload(out.raw_, block);
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads the four hex digits after "\u" at p_.
  bool Hex4(uint32_t& out) {
    // Moves p_ only when all four digits are valid; otherwise the error points at the offending
    // digit. "00e9" gives 14 * 16 + 9 = 233.
    if (end_ - p_ < 4) return Fail(p_, "expected four hex digits after \\u");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int d = HexDigit(p_[i]);
      if (d < 0) return Fail(p_ + i, "expected four hex digits after \\u");
      out = out * 16 + static_cast<uint32_t>(d);
    }
    p_ += 4;
    return true;
  }

  // Expects a code point up to 0x10FFFF that is not a surrogate, which the caller has checked.
  // 0xE9 becomes the bytes C3 A9 and 0x1F600 becomes F0 9F 98 80.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Moves p_ over bytes that need no attention: not a quote, backslash,
  // control or non-ASCII byte. Eight at a time while it can.
  void SkipPlain() {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (end_ - p_ >= 8) {
      uint64_t w;
      std::memcpy(&w, p_, 8);
      // The exclusive-or turns each byte equal to the wanted character into zero, which the next
      // step can detect.
      const uint64_t quote = w ^ (kOnes * '"');
      const uint64_t slash = w ^ (kOnes * '\\');
      // Sets the high bit of bytes needing attention: a zero byte minus 1 gives 0xFF, 0x1F minus
      // 0x20 gives 0xFF, and non-ASCII bytes have the bit already. 'A' gives 0x41 - 0x20 = 0x21
      // and stays clear. A borrow can mark a neighbour wrongly, but it starts at a byte that is
      // itself special. The byte loop below then finds the exact place.
      const uint64_t special = ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | (w - kOnes * 0x20) | w;
      if (special & kHigh) break;
      p_ += 8;
    }
    while (p_ < end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
  }

  static constexpr auto kPlain = [] {
    std::array<bool, 256> table{};
    // Must agree with the word test above. 0x7F counts as plain in both, as JSON allows it
    // unescaped.
    for (int c = 0x20; c < 0x80; ++c) table[c] = c != '"' && c != '\\';
    return table;
  }();

  // p_ is at the opening quote. Strings without escapes are referenced in
  // the text; the rest are decoded onto the end of buffer_.
  bool ParseString(StringRef& ref) {
    ++p_;
    const char* start = p_;
    // Fast path: plain bytes and valid UTF-8 up to the closing quote.
    while (true) {
      SkipPlain();
      if (p_ == end_) return Fail(p_, "unterminated string");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        // A non-null `direct` is what tells View to read from the text, so it stays null on the
        // slow path. An empty string still gets a valid pointer.
        ref.direct = start;
        ref.size = static_cast<size_t>(p_ - start);
        ++p_;
        return true;
      }
      if (c == '\\') break;
      if (c < 0x20) return Fail(p_, "control character in string (must be escaped)");
      // A result of 0 is treated as malformed. The remaining length is passed along so that a
      // sequence cut off by the end of the text is not read beyond it.
      const size_t n = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p_), static_cast<size_t>(end_ - p_));
      if (n == 0) return Fail(p_, "invalid UTF-8 in string");
      p_ += n;
    }
    // Slow path from the first escape on.
    ref.offset = buffer_.size();
    // Everything before the first backslash is plain or checked UTF-8 and is copied in one go; p_
    // stays on the backslash for the loop.
    buffer_.append(start, static_cast<size_t>(p_ - start));
    while (true) {
      const char* run = p_;
      SkipPlain();
      buffer_.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return Fail(p_, "unterminated string");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        ref.size = buffer_.size() - ref.offset;
        return true;
      }
      if (c < 0x20) return Fail(p_, "control character in string (must be escaped)");
      if (c >= 0x80) {
        const size_t n = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p_), static_cast<size_t>(end_ - p_));
        if (n == 0) return Fail(p_, "invalid UTF-8 in string");
        buffer_.append(p_, n);
        p_ += n;
        continue;
      }
      // Backslash.
      const char* escape = p_;
      // `escape` keeps the place of the backslash, so a bad escape is reported at its start and
      // not somewhere inside it.
      ++p_;
      if (p_ == end_) return Fail(p_, "unterminated string");
      const char e = *p_++;
      switch (e) {
        case '"': buffer_ += '"'; break;
        case '\\': buffer_ += '\\'; break;
        case '/': buffer_ += '/'; break;
        case 'b': buffer_ += '\b'; break;
        case 'f': buffer_ += '\f'; break;
        case 'n': buffer_ += '\n'; break;
        case 'r': buffer_ += '\r'; break;
        case 't': buffer_ += '\t'; break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return false;
          // A low surrogate is valid only as the second half of a pair, and the branch below
          // consumes those.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail(escape, "unpaired low surrogate in \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
              return Fail(escape, "high surrogate not followed by a low surrogate");
            }
            p_ += 2;
            uint32_t low;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail(escape, "high surrogate not followed by a low surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(buffer_, cp);
          break;
        }
        default: return Fail(escape, "invalid escape in string");
      }
    }
  }

  bool ParseNumber(JsonValue& out) {
    const char* start = p_;
    bool negative = false;
    if (*p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return Fail(p_, "expected a digit");
    // Digits are gathered into `mantissa` while they fit, for both the
    // integer result and the exact floating fast path.
    uint64_t mantissa = 0;
    int digits = 0;  // significant digits gathered (leading zeros skipped)
    bool exact = true;  // every digit made it into `mantissa`
    // Leading zeros use up none of the 19 digits, because the count starts with the first non-zero
    // one. "0.0012" gives mantissa 12 with 2 digits and a fraction_digits of 4. Nineteen digits
    // stay below 10^19 and cannot overflow 64 bits.
    auto take = [&](char c) {
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (mantissa != 0) ++digits;
      } else {
        exact = false;
      }
    };
    const char* digits_start = p_;
    // A leading zero stands alone. For "012" the number ends after the 0, and the caller then
    // rejects the 1.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') take(*p_++);
    }
    const char* digits_end = p_;
    bool integral = true;
    int fraction_digits = 0;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return Fail(p_, "expected a digit after '.'");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        take(*p_++);
        // Dropped digits do not count, though once one is dropped the fast path is off and the
        // number is read again from the text.
        if (exact) ++fraction_digits;
      }
    }
    int exponent = 0;
    bool exponent_small = true;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      bool exponent_negative = false;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) exponent_negative = *p_++ == '-';
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return Fail(p_, "expected a digit in exponent");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        // Stops growing at five digits so that a long exponent cannot overflow an int. Such a
        // number skips the fast path.
        if (exponent < 10000) {
          exponent = exponent * 10 + (*p_ - '0');
        } else {
          exponent_small = false;
        }
        ++p_;
      }
      if (exponent_negative) exponent = -exponent;
    }
    if (integral) {
      if (digits_end - digits_start <= 19) {
        // At most 19 digits always fit 64 bits.
        if (!negative) {
          out.SetUInt(mantissa);
          return true;
        }
        // -2^63 has no positive counterpart in int64_t, so it is set directly and not by negation.
        // Anything more negative goes on to the floating branch.
        if (mantissa <= (uint64_t{1} << 63)) {
          out.SetInt(mantissa == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min()
                                                      : -static_cast<int64_t>(mantissa));
          return true;
        }
      } else if (digits_end - digits_start == 20 && !negative) {
        uint64_t value = 0;
        bool overflow = false;
        for (const char* d = digits_start; d < digits_end; ++d) {
          const uint64_t digit = static_cast<uint64_t>(*d - '0');
          // Tests before multiplying. 18446744073709551615 passes; with a final 6 the limit is
          // 1844674407370955160, one less than the value gathered so far, which counts as
          // overflow.
          if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            overflow = true;
            break;
          }
          value = value * 10 + digit;
        }
        if (!overflow) {
          out.SetUInt(value);
          return true;
        }
      }
      // Too wide for 64 bits: keep it as a floating value.
    }
    double value = 0;
    // Exact fast path: a mantissa below 2^53 and a power of ten up to 1e22
    // are both exact doubles, so one multiply or divide rounds correctly.
    const int scale = exponent - fraction_digits;
    // `scale` joins exponent and fraction: "1.5e3" has mantissa 15 and scale 3 - 1 = 2, giving 15
    // * 100 = 1500. "0.1" is 1 / 10. Division is used for negative scales because 1e-1 and the
    // like are not exact doubles.
    if (exact && exponent_small && mantissa < (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
      static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      value = static_cast<double>(mantissa);
      value = scale >= 0 ? value * kPow10[scale] : value / kPow10[-scale];
      if (negative) value = -value;
    } else {
      // Reads the number again from its first character, sign included, so `negative` must not be
      // applied here.
      auto [ptr, ec] = std::from_chars(start, p_, value);
      if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow has no JSON representation.
        std::string copy(start, p_);
        value = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(value)) return Fail(start, "number out of range");
      } else if (ec != std::errc() || ptr != p_) {
        return Fail(start, "malformed number");
      }
    }
    // The parser produces Double for anything with a point or an exponent, so "2.0" does not turn
    // into an Int. It never produces Float.
    out.raw_[0] = static_cast<unsigned char>(JsonKind::Double);
    StorePayload(out.raw_, value);
    return true;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  int max_depth_;
  bool failed_ = false;
  // Points into the text; MakeError turns it into offset, line and column.
  const char* error_at_ = nullptr;
  const char* error_message_ = "";
  // Both stacks are shared by all open containers, so their memory is reused across the parse.
  // After an error they keep leftover entries, which go away with the parser.
  std::vector<PendingMember> pending_;
  std::vector<JsonValue> item_stack_;
  std::string buffer_;  // decoded strings of open containers
};

JsonParseResult ParseJson(std::string_view text, const JsonParseOptions& options) {
  return JsonParser(text, options).Run();
}

JsonParseResult ReadJsonFile(const std::string& path, const JsonParseOptions& options) {
  JsonParseResult result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    result.error.path = path;
    result.error.message = "cannot open file";
    return result;
  }
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  // The stream's error flag has to be read before fclose. fread returns 0 both at the end of the
  // file and on an error, and only this tells them apart.
  const bool read_error = std::ferror(file) != 0;
  std::fclose(file);
  if (read_error) {
    result.error.path = path;
    result.error.message = "cannot read file";
    return result;
  }
  result = ParseJson(text, options);
  // Set after the parse, because the assignment above replaces the whole result. The path is
  // filled in on success too, so test `ok` and not the path.
  result.error.path = path;
  return result;
}

// ---------------------------------------------------------------------------
// Writer

namespace {

void WriteString(std::string_view s, std::string& out) { AppendJsonString(out, s); }

// Shortest form that reads back to the same value; a ".0" keeps a whole
// floating value from reading back as an integer.
template <typename T>
void WriteFloating(T value, std::string& out) {
  // JSON has no notation for infinity or NaN, so both are written as null and read back as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  out += text;
  // 3.0 comes out of to_chars as "3" and is written "3.0", while a text with an exponent already
  // reads back as floating.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Newline(std::string& out, const JsonWriteOptions& options, int depth) {
  out += '\n';
  out.append(static_cast<size_t>(depth * options.indent), ' ');
}

void WriteValue(const JsonValue& v, std::string& out, const JsonWriteOptions& options, int depth) {
  // Holds any 64-bit integer, which takes at most 20 characters with its sign, so `ec` needs no
  // check.
  char buffer[32];
  switch (v.Kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += v.AsBool() ? "true" : "false"; break;
    case JsonKind::Int: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.AsInt64());
      out.append(buffer, end);
      break;
    }
    case JsonKind::UInt: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.AsUInt64());
      out.append(buffer, end);
      break;
    }
    // Floats are formatted as float, which keeps them short: 0.1f is written 0.1, where its double
    // form would show the rounding digits.
    case JsonKind::Float: WriteFloating(v.AsFloat(), out); break;
    case JsonKind::Double: WriteFloating(v.AsDouble(), out); break;
    case JsonKind::String: WriteString(v.AsString(), out); break;
    case JsonKind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : v.Items()) {
        if (!first) out += ',';
        first = false;
        if (options.pretty) Newline(out, options, depth + 1);
        WriteValue(item, out, options, depth + 1);
      }
      // `first` is still true for an empty array, which therefore stays "[]" on one line. Objects
      // do the same.
      if (options.pretty && !first) Newline(out, options, depth);
      out += ']';
      break;
    }
    case JsonKind::Object: {
      out += '{';
      bool first = true;
      for (const JsonMember& m : v.Members()) {
        if (!first) out += ',';
        first = false;
        if (options.pretty) Newline(out, options, depth + 1);
        WriteString(m.name, out);
        out += options.pretty ? ": " : ":";
        WriteValue(m.value, out, options, depth + 1);
      }
      if (options.pretty && !first) Newline(out, options, depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // `run` marks the first byte not yet copied. Bytes that need no escape only advance `i`, and the
  // stretch is appended in one piece when something has to be replaced, or at the end.
  size_t run = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
      if (length != 0) {
        i += length;
        continue;
      }
      // Bytes that are not valid UTF-8 are replaced one at a time, so the output is valid UTF-8
      // whatever the string holds. Two stray bytes give two replacement characters.
      out.append(text.data() + run, i - run);
      out += "\xEF\xBF\xBD";
      run = ++i;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(text.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    run = ++i;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

// Appends to `out` and leaves what it already holds in place.
void WriteJson(const JsonValue& value, std::string& out, const JsonWriteOptions& options) {
  WriteValue(value, out, options, 0);
}

std::string WriteJson(const JsonValue& value, const JsonWriteOptions& options) {
  std::string out;
  WriteJson(value, out, options);
  return out;
}

}  // namespace qm
