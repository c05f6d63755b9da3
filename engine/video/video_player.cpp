/*
 * Loads clip descriptions from a catalogue and plays a clip by painting a moving pattern into a
 * texture; no video is decoded. SetClip copies a description, Play starts a countdown in frames if
 * the clip is not prepared, and Update finishes it, creates the texture, advances the time and
 * redraws. Stop discards the texture, the time and the prepared state, so the next Play prepares
 * again.
 */
#include "engine/video/video_player.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {

bool VideoCatalogue::LoadFile(const std::string& path) {
  JsonParseResult parsed = ReadJsonFile(path);
  if (!parsed) {
    Log::Error("Video catalogue: " + parsed.error.ToString());
    return false;
  }
  bool ok = true;
  for (const JsonMember& m : parsed.value["clips"].Members()) {
    Fields f(m.value, path + ": clip '" + m.name + "'");
    VideoClip clip;
    clip.name = m.name;
    clip.length = f.Float("length", 1);
    clip.width = f.Int("width", clip.width);
    clip.height = f.Int("height", clip.height);
    clip.background = f.Colour("background", clip.background);
    clip.accent = f.Colour("accent", clip.accent);
    // Playback relies on this: the looping branch of Update takes the time modulo the length.
    if (clip.length <= 0) f.Error("length", "must be above 0");
    if (clip.width < 8 || clip.height < 8 || clip.width > 1024 || clip.height > 1024)
      f.Error("width", "the size must be between 8 and 1024 pixels");
    if (!f.ok()) {
      for (const std::string& e : f.errors()->messages) Log::Error(e);
      ok = false;
      // A bad entry is logged and skipped while the rest still load; the false result only says
      // that some were rejected.
      continue;
    }
    clips_[m.name] = clip;
  }
  return ok;
}

const VideoClip& VideoCatalogue::Get(const std::string& key) {
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  // Placeholders live in their own map, so a clip loaded later under the same key is found first.
  // try_emplace fills one in only on the first request.
  auto [it, added] = placeholders_.try_emplace(key);
  if (added) {
    it->second.name = key;
    it->second.placeholder = true;
    it->second.accent = Color::FromRgba8(255, 0, 255);
    Log::WarnOnce("video:" + key, "Video clip '" + key + "' is not in the catalogue; playing a placeholder");
  }
  return it->second;
}

VideoCatalogue& Videos(Engine& engine) {
  if (VideoCatalogue* c = engine.FindService<VideoCatalogue>()) return *c;
  VideoCatalogue& c = engine.AddService(std::make_unique<VideoCatalogue>());
  std::string dir = engine.config().contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR) : engine.config().contentDir;
  // The result is not checked: if the file fails to load, the service still exists and Get hands
  // out placeholders.
  c.LoadFile(dir + "/videos/catalogue.json");
  return c;
}

void VideoPlayer::SetClip(const std::string& key) {
  // The texture and any countdown belong to the old clip, so they go before clip_ is replaced.
  Stop();
  clip_ = std::make_unique<VideoClip>(Videos(Engine::Get()).Get(key));
}

bool VideoPlayer::LoadFields(const Fields& fields) {
  isLooping = fields.Bool("isLooping", isLooping);
  if (fields.Has("clip")) SetClip(fields.String("clip"));
  return fields.ok();
}

void VideoPlayer::Prepare() {
  // A count of 0 or more means preparation is under way, and a second call must not restart it.
  // Idle is -1.
  if (!clip_ || prepared_ || prepareFramesLeft_ >= 0) return;
  prepareFramesLeft_ = kPrepareFrames;
}

void VideoPlayer::Play() {
  if (!clip_) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  playWhenPrepared_ = false;
  prepared_ = false;
  prepareFramesLeft_ = -1;
  time_ = 0;
  texture_.reset();
}

void VideoPlayer::Update() {
  // A count of 2 goes 1, 0, -1, so the third Update finishes. Once it is -1, the first test stops
  // it from falling further.
  if (prepareFramesLeft_ >= 0 && --prepareFramesLeft_ < 0) {
    prepared_ = true;
    texture_ = std::make_unique<Texture>(clip_->name, clip_->width, clip_->height);
    DrawFrame();
    if (playWhenPrepared_) {
      playWhenPrepared_ = false;
      playing_ = true;
      return;  // the first frame shows before time moves
    }
  }
  if (!playing_) return;
  // Real time, like a decoder clocked by the audio device.
  time_ += Engine::Get().time().unscaledDeltaTime;
  if (time_ >= clip_->length) {
    if (isLooping) {
      // The overshoot is kept: 5.25 seconds into a 5 second clip continues at 0.25.
      time_ = std::fmod(time_, clip_->length);
    } else {
      time_ = clip_->length;
      playing_ = false;
    }
    // Runs at each loop and at the end of a clip that does not loop, after time_ and playing_ are
    // settled.
    if (loopPointReached) loopPointReached();
  }
  // The callback may have called Stop or SetClip, which drop the texture.
  if (texture_) DrawFrame();
}

void VideoPlayer::DrawFrame() {
  // Diagonal bands drifting with time, a ball crossing once per clip and a
  // progress bar along the bottom: enough motion to read as a preview.
  const VideoClip& c = *clip_;
  double progress = c.length > 0 ? time_ / c.length : 0;
  Rgba8 bg = Premultiply(Rgba8::FromColor(c.background));
  Rgba8 band = Premultiply(Rgba8::FromColor(Color::Lerp(c.background, c.accent, 0.25f)));
  Rgba8 accent = Premultiply(Rgba8::FromColor(c.accent));
  int w = texture_->width(), h = texture_->height();
  float ballX = float(progress) * float(w - 1);
  // Two full waves per clip, a quarter of the height either way. With the radius of 0.12 that
  // reaches 0.37 from the middle, so the ball stays inside the frame.
  float ballY = h * 0.5f + std::sin(float(progress) * 6.2831853f * 2) * h * 0.25f;
  float radius = h * 0.12f;
  int shift = int(time_ * 30.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bands are 8 pixels wide along x + y: sums 0 to 7 take the background, 8 to 15 the band
      // colour. shift grows by 30 a second, which moves them.
      Rgba8 p = ((x + y + shift) / 8) % 2 ? band : bg;
      float dx = x - ballX, dy = y - ballY;
      if (dx * dx + dy * dy <= radius * radius) p = accent;
      // Tested last, so the bar in the bottom three rows covers bands and ball.
      if (y >= h - 3 && x <= progress * w) p = accent;
      texture_->SetPixel(x, y, p);
    }
}

}  // namespace qm
