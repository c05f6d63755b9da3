/*
 * Keeps typed settings in an ordered map and mirrors them to a text file. The constructor reads
 * the file once; after that the getters and setters touch memory alone, and changes reach the disk
 * when Save rewrites the whole file from the map. Escaping on the way out and unescaping on the
 * way in stop tabs and line breaks inside a key or value from being taken for separators. A line
 * that does not parse is counted and skipped, so the next successful Save drops it from the file.
 */
#include "engine/core/preferences.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/durable_file.h"
#include "engine/core/log.h"

namespace qm {
namespace {

// One entry per line: type letter, tab, escaped key, tab, escaped value.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // The backslash must be doubled too, or text holding a backslash and a "t" would read back
      // as a tab.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Reverses Escape. Returns false on a lone trailing backslash or an unknown escape, leaving the
// part decoded so far in `out`.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': out.push_back('\\'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) Load();
}

void Preferences::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: every key reads as its default
  std::string line;
  int lineNumber = 0;
  int damaged = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    std::string key, value;
    // The first tab must sit at index 1, right after the type letter. For "i", tab, "vol", tab,
    // "5" the tabs are at 1 and 5, so the key is 5 - 2 = 3 characters from index 2 and the value
    // starts at 6. The tab checks come first because both substr calls rely on them.
    if (tab1 != 1 || tab2 == std::string::npos || !Unescape(std::string_view(line).substr(2, tab2 - 2), key) ||
        !Unescape(std::string_view(line).substr(tab2 + 1), value) || key.empty()) {
      ++damaged;
      continue;
    }
    char* end = nullptr;
    // A key that appears twice keeps the value and type of its later valid line.
    switch (line[0]) {
      case 'i': {
        long v = std::strtol(value.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so `end` must reach the terminator:
        // "12x" counts as damaged. Empty text needs its own test, because there `end` is at the
        // terminator from the start.
        if (end && *end == '\0' && !value.empty()) values_[key] = int(v); else ++damaged;
        break;
      }
      case 'f': {
        float v = std::strtof(value.c_str(), &end);
        if (end && *end == '\0' && !value.empty()) values_[key] = v; else ++damaged;
        break;
      }
      case 's': values_[key] = value; break;
      default: ++damaged;
    }
  }
  if (damaged > 0)
    Log::Warning("Preferences file " + path_ + ": skipped " + std::to_string(damaged) + " damaged line(s)");
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // No conversion between types: a key stored as a float or string reads as the default here.
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

// Assignment replaces the stored type along with the value.
void Preferences::SetInt(const std::string& key, int value) { values_[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { values_[key] = value; }
void Preferences::SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void Preferences::DeleteKey(const std::string& key) { values_.erase(key); }
void Preferences::DeleteAll() { values_.clear(); }

bool Preferences::Save() {
  if (path_.empty()) return true;
  std::ostringstream out;
  char buffer[64];
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) {
      out << "i\t" << Escape(key) << '\t' << *i << '\n';
    } else if (auto* f = std::get_if<float>(&value)) {
      // Nine significant digits bring any finite float back to the same value when it is read.
      std::snprintf(buffer, sizeof buffer, "%.9g", double(*f));
      out << "f\t" << Escape(key) << '\t' << buffer << '\n';
    } else {
      out << "s\t" << Escape(key) << '\t' << Escape(std::get<std::string>(value)) << '\n';
    }
  }
  // Temp, flush to storage, rename, folder sync: a power cut keeps the old
  // settings or the new ones, and a full disk leaves no empty temporary.
  FileWriteResult written = WriteFileAtomic(path_, out.str());
  // The map is untouched by a failed write, so Save can be called again.
  if (!written) {
    Log::Error("Preferences: " + written.error);
    return false;
  }
  return true;
}

}  // namespace qm
