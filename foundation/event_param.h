// Parameter sets: the typed records of one to six items that messages carry
// as arguments and answers and that states receive with a request. A set is
// made once, then shared read-only by everything that refers to it (a message,
// a state, a rollback record), and it is tested and cast by its exact record
// type: a set made as EventParam<BaseCard*> is not an EventParam<Card*>.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"
#include "foundation/event_param_pool.h"

namespace qm {

class IEventParam {
 public:
  virtual ~IEventParam() = default;
  // The number of items, 1 to 6, whatever they hold.
  virtual int Length() const = 0;
};

// How sets are held: shared, never changed after they are made.
using ParamSet = std::shared_ptr<const IEventParam>;

template <class... Ts>
struct EventParam;

template <class T1>
struct EventParam<T1> final : IEventParam {
  T1 item1;
  explicit EventParam(T1 a) : item1(std::move(a)) {}
  int Length() const override { return 1; }
};

template <class T1, class T2>
struct EventParam<T1, T2> final : IEventParam {
  T1 item1;
  T2 item2;
  EventParam(T1 a, T2 b) : item1(std::move(a)), item2(std::move(b)) {}
  int Length() const override { return 2; }
};

template <class T1, class T2, class T3>
struct EventParam<T1, T2, T3> final : IEventParam {
  T1 item1;
  T2 item2;
  T3 item3;
  EventParam(T1 a, T2 b, T3 c) : item1(std::move(a)), item2(std::move(b)), item3(std::move(c)) {}
  int Length() const override { return 3; }
};

template <class T1, class T2, class T3, class T4>
struct EventParam<T1, T2, T3, T4> final : IEventParam {
  T1 item1;
  T2 item2;
  T3 item3;
  T4 item4;
  EventParam(T1 a, T2 b, T3 c, T4 d)
      : item1(std::move(a)), item2(std::move(b)), item3(std::move(c)), item4(std::move(d)) {}
  int Length() const override { return 4; }
};

template <class T1, class T2, class T3, class T4, class T5>
struct EventParam<T1, T2, T3, T4, T5> final : IEventParam {
  T1 item1;
  T2 item2;
  T3 item3;
  T4 item4;
  T5 item5;
  EventParam(T1 a, T2 b, T3 c, T4 d, T5 e)
      : item1(std::move(a)), item2(std::move(b)), item3(std::move(c)), item4(std::move(d)), item5(std::move(e)) {}
  int Length() const override { return 5; }
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct EventParam<T1, T2, T3, T4, T5, T6> final : IEventParam {
  T1 item1;
  T2 item2;
  T3 item3;
  T4 item4;
  T5 item5;
  T6 item6;
  EventParam(T1 a, T2 b, T3 c, T4 d, T5 e, T6 f)
      : item1(std::move(a)),
        item2(std::move(b)),
        item3(std::move(c)),
        item4(std::move(d)),
        item5(std::move(e)),
        item6(std::move(f)) {}
  int Length() const override { return 6; }
};

// The record type an item is kept as: its own type, except that C strings
// are kept as std::string, so a set never points into a caller's buffer.
template <class T>
using EventItem = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                                     std::string, std::decay_t<T>>;

// A set of the items' own types. A value that already is a set is wrapped
// like any other value; senders pass sets through instead (MakeParamSet).
template <class... Ts>
  requires(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 6)
std::shared_ptr<const EventParam<EventItem<Ts>...>> CreateEventParam(Ts&&... items) {
  using Set = const EventParam<EventItem<Ts>...>;
  return std::allocate_shared<Set>(detail::ParamAllocator<Set>(), EventItem<Ts>(std::forward<Ts>(items))...);
}

// True when `param` is a set of exactly EventParam<Ts...>.
template <class... Ts>
bool IsType(const IEventParam* param) {
  return param && typeid(*param) == typeid(EventParam<Ts...>);
}
template <class... Ts>
bool IsType(const ParamSet& param) {
  return IsType<Ts...>(param.get());
}

// The set as EventParam<Ts...>. A null set or one of another record type is a
// programming error: it is logged and gives null, so a receiver that may get
// several shapes tests IsType first.
template <class... Ts>
const EventParam<Ts...>* Cast(const IEventParam* param) {
  if (!param) {
    Log::Error("Cast of an absent parameter set");
    return nullptr;
  }
  if (typeid(*param) != typeid(EventParam<Ts...>)) {
    Log::Error("Cast of a parameter set of another record type");
    return nullptr;
  }
  return static_cast<const EventParam<Ts...>*>(param);
}
template <class... Ts>
const EventParam<Ts...>* Cast(const ParamSet& param) {
  return Cast<Ts...>(param.get());
}

namespace detail {
template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
}  // namespace detail

// The one-value rule of every sender: a value that already is a set is
// passed on as that very set, a null pointer means no parameters, anything
// else becomes the one-item set EventParam<T1>.
template <class T1>
ParamSet MakeParamSet(T1&& value) {
  using V = std::decay_t<T1>;
  if constexpr (std::is_convertible_v<V, ParamSet>) {
    return ParamSet(std::forward<T1>(value));
  } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return nullptr;
  } else if constexpr (std::is_array_v<std::remove_reference_t<T1>>) {
    return CreateEventParam(std::forward<T1>(value));
  } else if constexpr (std::is_pointer_v<V> || detail::IsSmartPointer<V>::value) {
    if (!value) return nullptr;
    return CreateEventParam(std::forward<T1>(value));
  } else {
    return CreateEventParam(std::forward<T1>(value));
  }
}

}  // namespace qm
