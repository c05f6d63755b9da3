// The player's window: SDL2 video, the mouse as the single touch, Escape as the
// back key. The software-rendered framebuffer is uploaded once per frame.
#include <SDL.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/backend/platform_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"

namespace qm {
namespace {

// Letters, digits, F1 to F12 and keypad 1 to 9 are mapped by offset, which needs both SDL's codes
// and the Key enumerators to run consecutively in the same order. SDLK_c, for example, is 2 past
// SDLK_a and becomes Key::A + 2. Keypad 0 has its own case because SDL places it after keypad 9. A
// key without a mapping yields Key::None.
Key TranslateKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_KP_0: return Key::Keypad0;
    case SDLK_KP_PERIOD: return Key::KeypadPeriod;
    case SDLK_KP_DIVIDE: return Key::KeypadDivide;
    case SDLK_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDLK_KP_MINUS: return Key::KeypadMinus;
    case SDLK_KP_PLUS: return Key::KeypadPlus;
    default: return Key::None;
  }
}

// Open must succeed before PumpEvents or Present is used; MakeWindowBackend ensures this by
// handing out only opened backends.
class WindowBackend : public PlatformBackend {
 public:
  // Releases in reverse order of creation, since the texture belongs to the renderer and the
  // renderer to the window. The null checks let this also clean up after an Open that stopped
  // halfway.
  ~WindowBackend() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Each failing step copies SDL's message into `error` and returns at once; whatever was already
  // created stays in the members for the destructor to release.
  bool Open(int width, int height, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    width_ = width;
    height_ = height;
    // Fit a phone-shaped window on the desktop without changing the game's screen size.
    SDL_Rect usable{0, 0, width, height};
    // The rectangle starts as the game's own size, so a failed query that leaves it untouched
    // still gives a usable scale.
    SDL_GetDisplayUsableBounds(0, &usable);
    // The tighter of the two ratios wins and 1 is the cap, so the window shrinks but never grows.
    // A game of 800 by 1600 on a usable area of 1920 by 840 gets min(1, 2.4, 800 / 1600) = 0.5 and
    // opens at 400 by 800.
    float scale = std::min(1.0f, std::min(float(usable.w) / width, float(usable.h - 40) / height));
    // A usable height of 40 or less would give a zero or negative window size, so the full size is
    // used instead.
    if (scale <= 0) scale = 1;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(width * scale),
                               int(height * scale), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to SDL's software renderer, requested without vsync, when no accelerated one can
    // be created.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
    // Mouse coordinates arrive in game pixels through the logical size.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // Has the game's size, not the window's, so a frame is uploaded unscaled and stretched only
    // when drawn. RGBA32 means the bytes R, G, B, A in memory order, which the framebuffer's data
    // has to match.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
      error = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  // Drains the whole queue even after a quit event or when there is no InputState, so no events
  // are left over for the next call.
  bool PumpEvents(Engine& engine) override {
    InputState* input = engine.FindService<InputState>();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // Auto-repeat is dropped, so a held key queues one press and one release. Typed
          // characters arrive separately as SDL_TEXTINPUT.
          if (input && !e.key.repeat) input->QueueKey(TranslateKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          if (input) input->QueueText(e.text.text);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Only the left button acts as the touch. FlipY turns SDL's top-down rows into bottom-up
          // ones: with a height of 1600, row 0 becomes 1599 and row 1599 becomes 0.
          if (input && e.button.button == SDL_BUTTON_LEFT)
            input->QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                                float(e.button.x), FlipY(e.button.y));
          break;
        case SDL_MOUSEMOTION:
          // Motion counts as a drag only while the left button is held; plain hovering queues
          // nothing.
          if (input && (e.motion.state & SDL_BUTTON_LMASK))
            input->QueuePointer(PointerAction::Drag, float(e.motion.x), FlipY(e.motion.y));
          break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
          if (AudioSystem* audio = engine.FindService<AudioSystem>()) audio->NotifyConfigurationChanged(true);
          break;
        case SDL_WINDOWEVENT:
          if (input && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input->QueueFocus(true);
          if (input && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->QueueFocus(false);
          break;
        default:
          break;
      }
    }
    return open;
  }

  void Present(const Framebuffer& frame) override {
    // A frame of another size would not fit the texture, so its upload is skipped and the
    // texture's previous content is shown again.
    if (frame.width() == width_ && frame.height() == height_)
      SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.pitch());
    // The logical size keeps the game's aspect ratio, so a window of another shape has bars beside
    // the picture; clearing paints them black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool isHeadless() const override { return false; }

 private:
  // The game's screen space has its origin at the bottom left.
  float FlipY(int y) const { return float(height_ - 1 - y); }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The game's screen size as passed to Open, unaffected by window scaling or resizing; FlipY and
  // Present rely on it.
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

std::unique_ptr<PlatformBackend> MakeWindowBackend(int width, int height, const std::string& title,
                                                   std::string& error) {
  auto backend = std::make_unique<WindowBackend>();
  // On failure the half-opened backend is destroyed here, which releases whatever Open had
  // created.
  if (!backend->Open(width, height, title, error)) return nullptr;
  return backend;
}

// Judges by environment variables alone, with an empty value counting as unset. SDL's dummy driver
// overrides the rest: DISPLAY=":0" with SDL_VIDEODRIVER="dummy" gives false.
bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "dummy") return false;
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace qm
