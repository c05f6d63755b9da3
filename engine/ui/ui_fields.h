// Reading UI template fields that name enum values ("Sliced", "UpperLeft"):
// an unknown name is reported on the field and the value left as it was.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/text/text_layout.h"

namespace qm {

template <class E>
void ReadEnum(const Fields& fields, std::string_view name, std::initializer_list<std::pair<const char*, E>> values,
              E& out) {
  if (!fields.Has(name)) return;
  std::string text = fields.String(name);
  for (const auto& [label, value] : values)
    if (text == label) {
      out = value;
      return;
    }
  std::string expected;
  for (const auto& [label, value] : values) expected += (expected.empty() ? "" : ", ") + std::string(label);
  fields.Error(name, "unknown value \"" + text + "\" (expected one of " + expected + ")");
}

// "UpperLeft", "UpperCenter" ... "LowerRight".
inline void ReadTextAnchor(const Fields& fields, std::string_view name, TextAnchor& out) {
  ReadEnum<TextAnchor>(fields, name,
                       {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                        {"LowerRight", TextAnchor::LowerRight}},
                       out);
}

}  // namespace qm
