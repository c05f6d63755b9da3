/*
 * Clamps a loaded profile in place and records the place of each correction. One recursive visitor
 * walks the record through its Fields() method, choosing a rule by the type of each value and
 * building the place name as it descends. Lists are handled element by element first, and some are
 * then stripped of repeated keys. The entry point runs this walk over the whole user, then applies
 * the limits that need outside numbers: user level and nickname length.
 */
#include "data/profile_bounds.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <type_traits>

#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/utf8.h"

namespace qm {
namespace {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class E>
struct IsUniquePtr<std::unique_ptr<E>> : std::true_type {};

// The lists whose records stand for one table row each.
constexpr std::string_view kOneRecordPerKey[] = {
    "pvpList",          "arenaList",          "cardDataList",   "artifactDataList",  "skinDataList",
    "buffDataList",     "attendanceDataList", "guideDataList",  "tutorialDataList",
};

// Integers that may lie below 0, with their lowest value.
int64_t LowestOf(std::string_view name) { return name == "skinLimitedIndex" ? -1 : 0; }

// Null when the element is an empty pointer or its type has no IGameData base; the caller keeps
// such elements.
template <class E>
const std::string* KeyOf(const E& element) {
  if constexpr (IsUniquePtr<E>::value) {
    if constexpr (std::is_base_of_v<IGameData, typename E::element_type>) return element ? &element->Key : nullptr;
  } else if constexpr (std::is_base_of_v<IGameData, E>) {
    return &element.Key;
  }
  return nullptr;
}

// One Holder stands for one place; nested ones share the same `held_` list but own their path, so
// a card's level is noted as "cardDataList[3].level".
class Holder {
 public:
  Holder(std::vector<std::string>& held, std::string place) : held_(held), place_(std::move(place)) {}

  template <class V>
  void operator()(std::string_view name, V& field) {
    Holder member(held_, place_.empty() ? std::string(name) : place_ + "." + std::string(name));
    member.Value(name, field);
  }

  template <class V>
  void Value(std::string_view name, V& value) {
    // bool has to be caught here because it also counts as an integral type.
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                  std::is_same_v<V, SerializeDateTime>) {
      // Any value is the field's; unknown enumeration values are kept as read.
    } else if constexpr (std::is_integral_v<V>) {
      const V lowest = V(LowestOf(name));
      if (value < lowest) Held(value, lowest);
    } else if constexpr (std::is_floating_point_v<V>) {
      // Negated so that NaN, which fails every comparison, is also set to 0.
      if (!(value >= 0)) Held(value, V(0));
    } else if constexpr (IsVector<V>::value) {
      List(name, value);
    } else if constexpr (IsUniquePtr<V>::value) {
      if (value) Value(name, *value);
    } else {
      value.Fields(*this);
      // Runs after the card's own fields were held. A highest level below 1 sets no upper bound;
      // with a highest of 10, level 12 becomes 10.
      if constexpr (std::is_base_of_v<BaseCardData, V>) {
        const int highest = value.GetMaxLevel();
        if (value.level < 1) {
          Held(value.level, 1, "level");
        } else if (highest >= 1 && value.level > highest) {
          Held(value.level, highest, "level");
        }
      }
    }
  }

  template <class T>
  void Held(T& value, T to, std::string_view member = {}) {
    value = to;
    held_.push_back(member.empty() ? place_ : place_ + "." + std::string(member));
  }

 private:
  template <class L>
  void List(std::string_view name, L& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      Holder element(held_, place_ + "[" + std::to_string(i) + "]");
      // Elements get the list's bare name, so name-based rules such as LowestOf apply to them too.
      element.Value(name, list[i]);
    }
    if (std::find(std::begin(kOneRecordPerKey), std::end(kOneRecordPerKey), name) == std::end(kOneRecordPerKey)) return;
    std::set<std::string, std::less<>> seen;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      // The first record with a key wins, and empty keys are never treated as duplicates. Noted
      // indices are positions before removal: keys A, B, A note "[2]".
      const std::string* key = KeyOf(list[i]);
      if (key && !key->empty() && !seen.insert(*key).second) {
        held_.push_back(place_ + "[" + std::to_string(i) + "]");
        continue;
      }
      // Skipping equal indices avoids moving a record onto itself, which could lose its contents.
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
    list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
  }

  std::vector<std::string>& held_;
  std::string place_;
};

// The first `chars` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t chars) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t at = 0;
  for (size_t n = 0; n < chars && at < text.size(); ++n) {
    const size_t length = Utf8SequenceLength(s + at, text.size() - at);
    // A length of 0 still advances one byte, so the loop always progresses.
    at += length == 0 ? 1 : length;
  }
  return text.substr(0, at);
}

}  // namespace

ProfileBounds CurrentProfileBounds() {
  ProfileBounds bounds;
  bounds.maxUserLevel = UserData::kMaxLevel;
  // [shortest, longest] a name may be.
  if (const std::vector<float>* range = TableData::GetDefineValueList("DefineValueList_NICKNAME_RANGE");
      range && range->size() >= 2 && (*range)[1] >= 1) {
    // The fraction is cut off; without a usable range the limit stays 0, meaning none.
    bounds.maxNickNameChars = int((*range)[1]);
  }
  return bounds;
}

void HoldProfileBounds(UserData& user, const ProfileBounds& bounds, std::vector<std::string>& held) {
  // The version is the loader's: a damaged one is no schema to migrate from.
  const int version = user.version;
  Holder(held, {}).Value("", user);
  if (user.version != version) {
    user.version = version;
    held.erase(std::remove(held.begin(), held.end(), "version"), held.end());
  }
  // The walk's general floor is 0, so a level of 0 passes it and is raised here.
  if (user.level < 1) {
    user.level = 1;
    held.push_back("level");
  } else if (bounds.maxUserLevel >= 1 && user.level > bounds.maxUserLevel) {
    user.level = bounds.maxUserLevel;
    held.push_back("level");
  }
  if (bounds.maxNickNameChars > 0 && user.nickName.size() > size_t(bounds.maxNickNameChars)) {
    std::string kept = FirstChars(user.nickName, size_t(bounds.maxNickNameChars));
    // The size test above counts bytes, so six two-byte characters pass it under a limit of 10,
    // yet nothing is cut or noted.
    if (kept.size() < user.nickName.size()) {
      user.nickName = std::move(kept);
      held.push_back("nickName");
    }
  }
}

}  // namespace qm
