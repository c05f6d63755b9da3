#include "data/profile_text.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/utf8.h"

namespace qm {
namespace {

// Where the scan is: one frame per open object or array.
struct Frame {
  bool object = false;
  bool expectName = false;  // objects: the next string is a member name
  std::string name;         // objects: the member being read
  size_t index = 0;         // arrays: the element being read
};

std::string PlaceOf(const std::vector<Frame>& frames) {
  std::string place;
  for (const Frame& frame : frames) {
    if (frame.object) {
      if (frame.name.empty()) continue;
      if (!place.empty()) place += '.';
      place += frame.name;
    } else {
      place += "[" + std::to_string(frame.index) + "]";
    }
  }
  return place;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

class Mender {
 public:
  static constexpr size_t kMaxDepth = 256;
  static constexpr size_t kMaxPlaces = 64;

  explicit Mender(std::string_view text) : in_(text) {}

  ProfileTextRepair Run() {
    out_.text.reserve(in_.size() + 16);
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      switch (c) {
        case '{':
        case '[':
          frames_.push_back(Frame{c == '{', c == '{', {}, 0});
          Copy();
          break;
        case '}':
        case ']':
          if (!frames_.empty()) frames_.pop_back();
          Copy();
          break;
        case ',':
          if (!frames_.empty()) {
            Frame& top = frames_.back();
            if (top.object) {
              top.expectName = true;
            } else {
              ++top.index;
            }
          }
          Copy();
          break;
        case ':':
          if (!frames_.empty()) frames_.back().expectName = false;
          Copy();
          break;
        case '"': String(); break;
        default:
          if (c == '-' || (c >= '0' && c <= '9')) {
            Number();
          } else {
            Copy();
          }
      }
    }
    return std::move(out_);
  }

 private:
  void Copy() { out_.text += in_[pos_++]; }

  void Mended() {
    // The reader refuses deeper texts anyway, and a list of places is for
    // telling the player: past a point the text is no profile to save.
    if (frames_.size() > kMaxDepth || out_.places.size() >= kMaxPlaces) return;
    std::string place = PlaceOf(frames_);
    if (out_.places.empty() || out_.places.back() != place) out_.places.push_back(std::move(place));
  }

  // Copies a string, escapes untouched, replacing bytes that are not UTF-8.
  void String() {
    const bool isName = !frames_.empty() && frames_.back().object && frames_.back().expectName;
    const size_t start = out_.text.size() + 1;
    bool mended = false;
    Copy();
    const auto* bytes = reinterpret_cast<const unsigned char*>(in_.data());
    while (pos_ < in_.size()) {
      const unsigned char c = bytes[pos_];
      if (c == '"') break;
      if (c == '\\') {
        Copy();
        if (pos_ < in_.size()) Copy();
        continue;
      }
      if (c < 0x80) {
        Copy();
        continue;
      }
      const size_t n = Utf8SequenceLength(bytes + pos_, in_.size() - pos_);
      if (n == 0) {
        out_.text += "\xEF\xBF\xBD";
        ++pos_;
        mended = true;
        continue;
      }
      out_.text.append(in_.data() + pos_, n);
      pos_ += n;
    }
    const std::string content = out_.text.substr(start);
    if (pos_ < in_.size()) Copy();  // the closing quote
    if (isName) {
      frames_.back().name = content;
      if (mended) Mended();
    } else if (mended) {
      Mended();
    }
  }

  // A number no field can hold reads as null; every other one is copied.
  void Number() {
    const size_t start = pos_;
    while (pos_ < in_.size() && IsNumberChar(in_[pos_])) ++pos_;
    const std::string token(in_.substr(start, pos_ - start));
    if (std::isinf(std::strtod(token.c_str(), nullptr))) {
      out_.text += "null";
      Mended();
    } else {
      out_.text += token;
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::vector<Frame> frames_;
  ProfileTextRepair out_;
};

}  // namespace

ProfileTextRepair RepairProfileText(std::string_view text) { return Mender(text).Run(); }

}  // namespace qm
