// Number comparisons with a difference threshold, used by the game's condition
// tasks (distance checks, stat checks) and by graph parameters that pick a method.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/enum_table.h"

namespace qm {

enum class CompareMethod { EqualTo, GreaterThan, LessThan, GreaterOrEqual, LessOrEqual };

// Equal means |a - b| <= threshold; the ordered methods ignore the threshold.
bool Compare(float a, float b, CompareMethod method, float threshold = 0.05f);
bool Compare(int a, int b, CompareMethod method, int threshold = 0);

// "EqualTo", "GreaterThan", ... as written in graph files.
std::string_view CompareMethodName(CompareMethod method);
std::optional<CompareMethod> ParseCompareMethod(std::string_view name);
// For tasks that declare a compare-method parameter.
inline constexpr EnumEntry kCompareMethodNames[] = {
    {"EqualTo", 0}, {"GreaterThan", 1}, {"LessThan", 2}, {"GreaterOrEqual", 3}, {"LessOrEqual", 4}};

}  // namespace qm
