// The label component that follows language changes: it holds a "Localize_"
// key, shows its text while active and shows it again at every language
// change. The text goes to the label on the same object through a sink the
// UI sets (the UI toolkit's Label), and stays readable here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace qm {

class Localize : public Component {
 public:
  const std::string& key() const { return key_; }
  // Shows the key's text at once when active.
  void SetKey(std::string key);
  // The text last shown.
  const std::string& text() const { return text_; }
  // Where the text goes; called at once with the current text.
  void SetTextSink(std::function<void(const std::string& text)> sink);
  // Reads the key's text again and hands it to the sink.
  void Refresh();

  // {"key": "Localize_..."}
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string key_;
  std::string text_;
  std::function<void(const std::string&)> sink_;
  int subscription_ = 0;
};

}  // namespace qm
