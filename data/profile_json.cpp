#include "data/profile_json.h"

#include "engine/core/utf8.h"

namespace qm::profile_json_detail {

void AppendString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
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

}  // namespace qm::profile_json_detail
