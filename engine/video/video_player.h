// Plays a video clip into a texture. No video files ship: each clip key of
// content/videos/catalogue.json names a length, a size and two colours, and
// the player draws a generated animation of exactly that length.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace qm {

class Engine;
class Fields;

struct VideoClip {
  std::string name;
  double length = 1;  // seconds
  int width = 128;
  int height = 72;
  Color background = Color::FromRgba8(40, 52, 84);
  Color accent = Color::FromRgba8(232, 186, 64);
  bool placeholder = false;  // the key was not in the catalogue
};

// The clips by key; an unknown key answers a one-second placeholder and logs once.
class VideoCatalogue {
 public:
  // Returns false (and logs, naming the file and clip) on a damaged file.
  bool LoadFile(const std::string& path);
  const VideoClip& Get(const std::string& key);
  bool Has(const std::string& key) const { return clips_.count(key) > 0; }

 private:
  std::unordered_map<std::string, VideoClip> clips_;
  std::unordered_map<std::string, VideoClip> placeholders_;
};

class VideoPlayer : public Component {
 public:
  // Frames a clip takes to prepare, as a decoder would.
  static constexpr int kPrepareFrames = 2;

  void SetClip(const std::string& key);
  const VideoClip* clip() const { return clip_ ? &*clip_ : nullptr; }
  bool isLooping = false;

  // Starts preparing; isPrepared turns true a few frames later.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Plays once prepared (preparing first when needed).
  void Play();
  void Pause() { playing_ = false; }
  // Stops and releases the prepared clip.
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  double length() const { return clip_ ? clip_->length : 0; }
  // The frame being shown; null until prepared.
  const Texture* texture() const { return prepared_ ? texture_.get() : nullptr; }
  // Runs each time a clip reaches its end (every loop when looping).
  std::function<void()> loopPointReached;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  void DrawFrame();
  std::unique_ptr<VideoClip> clip_;
  std::unique_ptr<Texture> texture_;
  int prepareFramesLeft_ = -1;  // -1: not preparing
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  double time_ = 0;
};

// The video catalogue of the engine, loaded from the content folder on first use.
VideoCatalogue& Videos(Engine& engine);

}  // namespace qm
