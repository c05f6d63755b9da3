#include "data/profile_json.h"

#include "engine/json/json.h"

namespace qm::profile_json_detail {

void AppendString(std::string& out, std::string_view text) { AppendJsonString(out, text); }

void AppendFloat(std::string& out, float value) {
  // JSON has no infinities or NaN; a broken float reads back as 0.
  if (!std::isfinite(value)) value = 0;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, size_t(end - buffer));
  out += text;
  // The same form the engine's writer gives, so both agree byte for byte.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

bool ReadInteger(const JsonValue& json, int64_t& out) {
  switch (json.Kind()) {
    case JsonKind::Int:
      out = json.AsInt64();
      return true;
    case JsonKind::Double:
    case JsonKind::Float: {
      const double d = json.AsDouble();
      // Whole values inside the exactly representable range only.
      if (!(std::fabs(d) <= 9007199254740992.0) || d != std::trunc(d)) return false;
      out = int64_t(d);
      return true;
    }
    default:
      return false;
  }
}

bool ReadBool(const JsonValue& json, bool& out) {
  if (json.IsBool()) {
    out = json.AsBool();
    return true;
  }
  int64_t v = 0;
  if (!ReadInteger(json, v) || (v != 0 && v != 1)) return false;
  out = v == 1;
  return true;
}

}  // namespace qm::profile_json_detail
