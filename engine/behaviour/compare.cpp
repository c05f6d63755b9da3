/*
 * Evaluates number comparisons chosen at run time and converts the methods to and from their
 * names. Both Compare overloads settle EqualTo themselves and pass the ordered methods to one
 * shared template.
 */
#include "engine/behaviour/compare.h"

#include <cmath>
#include <cstdlib>

namespace qm {

namespace {

template <class T>
bool CompareOrdered(T a, T b, CompareMethod method) {
  switch (method) {
    case CompareMethod::GreaterThan: return a > b;
    case CompareMethod::LessThan: return a < b;
    case CompareMethod::GreaterOrEqual: return a >= b;
    case CompareMethod::LessOrEqual: return a <= b;
    case CompareMethod::EqualTo: break;
  }
  return false;
}

}  // namespace

bool Compare(float a, float b, CompareMethod method, float threshold) {
  // With the default threshold 1.0 equals 1.04 but not 1.1. A NaN operand is never equal.
  if (method == CompareMethod::EqualTo) return std::fabs(a - b) <= threshold;
  return CompareOrdered(a, b, method);
}

bool Compare(int a, int b, CompareMethod method, int threshold) {
  // Widened so that extreme values cannot overflow the difference.
  if (method == CompareMethod::EqualTo) {
    // INT_MAX against INT_MIN differs by 4294967295, which only the wider type can hold.
    return std::llabs(static_cast<long long>(a) - static_cast<long long>(b)) <= threshold;
  }
  return CompareOrdered(a, b, method);
}

std::string_view CompareMethodName(CompareMethod method) {
  std::string_view name = EnumName(EnumTable{"CompareMethod", kCompareMethodNames}, static_cast<int>(method));
  // A value without a table entry reads as "EqualTo".
  return name.empty() ? "EqualTo" : name;
}

std::optional<CompareMethod> ParseCompareMethod(std::string_view name) {
  std::optional<int> value = FindEnumValue(kCompareMethodNames, name);
  if (!value) return std::nullopt;
  return static_cast<CompareMethod>(*value);
}

}  // namespace qm
