/*
 * Starts and stops an SDL renderer, on a window or on a memory surface, and carries frames,
 * screenshots and input events between SDL and the rest of the program. Clearing, ending, showing
 * and reading a frame run the flush hook first, so quads still batched reach the renderer in the
 * order they were drawn. Initialize sets the public renderer, window and surface pointers and
 * Finalize clears them; the frame calls do nothing while the device is down. Whether a window or a
 * surface exists also picks the path in Clear, ReadPixels and ToggleFullscreen.
 */
#include "Device.h"

#include <utility>
#include <vector>

#include "Archive.h"
#include "Input.h"
#include "SdlBackend.h"

namespace plat {

struct Device::Impl {
  SDL_Surface* surface = nullptr;  // headless screen
  bool up = false;
  bool active = true;
  // Set when Initialize started an SDL subsystem itself. It stays false when a headless start
  // finds video already running, and Finalize then leaves that alone.
  bool videoInit = false;
  std::vector<std::pair<int, bool>> formKeys;
  std::function<void()> flush;
};

Device::Device() : impl_(new Impl) {}

// Finalize returns at once when the device is already down. Otherwise it calls onFinalize, which
// may still use the device, so impl_ is deleted after it.
Device::~Device() {
  Finalize();
  delete impl_;
}

bool Device::IsUp() const {
  return impl_->up;
}

int Device::Initialize() {
  // A second call on a running device succeeds without running onInit again.
  if (impl_->up) return 0;
  SDL_Renderer* r = nullptr;
  if (settings.headless) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // The driver is chosen when video starts, so the hint comes first; override priority beats a
      // driver named in the environment.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
      impl_->videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      // A software renderer on a surface needs no video driver. Events alone are enough for
      // PumpQuit to see a quit.
      if (!impl_->videoInit) impl_->videoInit = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) return devErrSurface;
    r = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!r) {
      SDL_FreeSurface(impl_->surface);
      impl_->surface = nullptr;
      return devErrRenderer;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return devErrVideo;
    impl_->videoInit = true;
    Uint32 flags =
        SDL_WINDOW_SHOWN | (settings.windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    SDL_Window* w =
        SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!w) return devErrWindow;
    window = w;
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | (settings.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    r = SDL_CreateRenderer(w, -1, rflags);
    // Without an accelerated renderer the slower software one is used, and vsync is not asked for.
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
      SDL_DestroyWindow(w);
      window = nullptr;
      return devErrRenderer;
    }
    // Drawing keeps using settings.width x settings.height coordinates; SDL scales them to the
    // window or desktop and centres the result.
    SDL_RenderSetLogicalSize(r, settings.width, settings.height);
    // Hides the cursor and keeps motion coming at the screen's edge, as the relative steps
    // PumpEvents passes on.
    SDL_SetRelativeMouseMode(SDL_TRUE);
  }
  // The pointers and the up flag are set before onInit, so the handler finds a working device. If
  // it reports an error code, that is returned but the device stays up and still needs Finalize.
  renderer = r;
  surface = impl_->surface;
  impl_->up = true;
  impl_->active = true;
  int code = 0;
  if (onInit) onInit(code);
  return code;
}

void Device::ApplyState(const DeviceState& state) {
  Flush();  // what is queued keeps the sampling it was drawn with
  settings.antialiasedTextures = state.AntialiasedTextures;
}

void Device::Finalize() {
  if (!impl_->up) return;
  // Runs while the renderer still exists, so the handler can release textures. The renderer then
  // goes before the surface or window it draws to.
  if (onFinalize) onFinalize();
  auto* r = static_cast<SDL_Renderer*>(renderer);
  sdl::ForgetRenderer(r);
  SDL_DestroyRenderer(r);
  renderer = nullptr;
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  impl_->surface = nullptr;
  surface = nullptr;
  if (window) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  }
  window = nullptr;
  if (impl_->videoInit) {
    // Gives back what Initialize started: video, or events alone if the headless fallback was
    // taken.
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_VIDEO) ? SDL_INIT_VIDEO : SDL_INIT_EVENTS);
    impl_->videoInit = false;
  }
  impl_->up = false;
}

void Device::SetFlushHook(std::function<void()> hook) {
  // There is one hook at a time: a new one replaces the last, and an empty function makes Flush do
  // nothing.
  impl_->flush = std::move(hook);
}

void Device::Flush() {
  if (impl_->flush) impl_->flush();
}

void Device::Clear(Color color) {
  if (!impl_->up) return;
  // Quads queued before the clear would otherwise be drawn on top of it.
  Flush();
  auto* r = static_cast<SDL_Renderer*>(renderer);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  if (window) {
    // The bars around the scaled screen stay black.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, ColorR(color), ColorG(color), ColorB(color), 255);
    // SDL_RenderClear ignores the logical size and paints the bars too, so the colour goes on as a
    // rectangle over the logical screen only.
    SDL_Rect all{0, 0, settings.width, settings.height};
    SDL_RenderFillRect(r, &all);
  } else {
    SDL_SetRenderDrawColor(r, ColorR(color), ColorG(color), ColorB(color), 255);
    SDL_RenderClear(r);
  }
}

bool Device::BeginScene() {
  return impl_->up && renderer != nullptr;
}

void Device::EndScene() {
  if (!impl_->up) return;
  Flush();
  // SDL queues commands of its own; this makes it carry them out, so a headless surface holds the
  // finished frame.
  SDL_RenderFlush(static_cast<SDL_Renderer*>(renderer));
}

void Device::Present() {
  if (!impl_->up) return;
  Flush();
  SDL_RenderPresent(static_cast<SDL_Renderer*>(renderer));
}

bool Device::ToggleFullscreen() {
  settings.windowed = !settings.windowed;
  // Without a window only the setting flips, for the next Initialize to read.
  if (!window) return impl_->up;
  auto* w = static_cast<SDL_Window*>(window);
  if (SDL_SetWindowFullscreen(w, settings.windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
      0) {
    // Put back so that the setting still matches the window on screen.
    settings.windowed = !settings.windowed;
    return false;
  }
  if (settings.windowed) {
    SDL_SetWindowSize(w, settings.width, settings.height);
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  return true;
}

bool Device::Active() const {
  return settings.headless || impl_->active;
}

// out is replaced only on success; a failed read leaves it as it was.
bool Device::ReadPixels(Picture& out) {
  if (!impl_->up) return false;
  Flush();
  auto* r = static_cast<SDL_Renderer*>(renderer);
  SDL_RenderFlush(r);
  int w = 0, h = 0;
  if (impl_->surface) {
    w = impl_->surface->w;
    h = impl_->surface->h;
  } else if (SDL_GetRendererOutputSize(r, &w, &h) != 0) {
    return false;
  }
  SDL_Rect vp;
  SDL_RenderGetViewport(r, &vp);
  if (!impl_->surface) {
    float sx = 1, sy = 1;
    // A null rectangle reads the viewport, which SDL reports in logical units, so it is scaled
    // back to real pixels. On a 1920 x 1080 desktop the scale is 1080 / 768 = 1.40625 and the
    // picture is 1440 x 1080, without the bars.
    SDL_RenderGetScale(r, &sx, &sy);
    w = int(vp.w * sx);
    h = int(vp.h * sy);
  }
  Picture pic;
  pic.width = w;
  pic.height = h;
  pic.pixels.resize(size_t(w) * size_t(h) * 4);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pic.pixels.data(), w * 4) != 0)
    return false;
  // Blending can leave any alpha in the target; bytes 3, 7, 11 and so on are set to 255 to make
  // the picture opaque.
  for (size_t i = 3; i < pic.pixels.size(); i += 4) pic.pixels[i] = 255;
  pic.hasAlpha = false;
  out = std::move(pic);
  return true;
}

bool Device::SaveScreenshot(const std::string& path) {
  Picture pic;
  return ReadPixels(pic) && WritePng(path, pic);
}

void Device::QueueFormKey(int vkCode, bool alt) {
  impl_->formKeys.emplace_back(vkCode, alt);
}

bool Device::PumpQuit() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return true;
  SDL_PumpEvents();
  const bool quit = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
  // This drops the quit event as well, so a quit is reported by one call only and the caller must
  // act on that result.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return !quit;
}

bool Device::PumpEvents(InputState& input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on, so events queued behind the quit are still handled.
        open = false;
        break;
      case SDL_KEYDOWN: {
        int dik = ScancodeToDik(e.key.keysym.scancode);
        if (dik == 0) break;
        input.KeyDown(dik);
        // Auto-repeat reaches the input state but not onFormKey, which gets one call for each real
        // press.
        if (e.key.repeat) break;
        int vkCode = DikToVirtualKey(dik);
        if (vkCode != 0 && onFormKey) onFormKey(vkCode, (e.key.keysym.mod & KMOD_ALT) != 0);
        break;
      }
      case SDL_KEYUP: {
        int dik = ScancodeToDik(e.key.keysym.scancode);
        if (dik != 0) input.KeyUp(dik);
        break;
      }
      case SDL_MOUSEMOTION:
        input.MouseMotion(e.motion.xrel, e.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b >= 0) input.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED) {
          impl_->active = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          impl_->active = false;
          // Keys released while the window is away would stay down.
          input.keys.fill(false);
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        // After a device reset the contents of textures are lost and must be made again.
        if (renderer) sdl::RebuildTextures(static_cast<SDL_Renderer*>(renderer));
        break;
      default:
        break;
    }
  }
  std::vector<std::pair<int, bool>> keys;
  // Swapped out first, so a key queued by a handler waits for the next PumpEvents instead of
  // changing the list being walked.
  keys.swap(impl_->formKeys);
  for (auto [vkCode, alt] : keys)
    if (onFormKey) onFormKey(vkCode, alt);
  return open;
}

const char* DeviceErrorText(int code) {
  switch (code) {
    case 0:
      return "No error";
    case devErrVideo:
      return "The video system cannot be started";
    case devErrWindow:
      return "The window cannot be created";
    case devErrRenderer:
      return "The renderer cannot be created";
    case devErrSurface:
      return "The screen surface cannot be created";
    case devErrFont:
      return "A font of the archive cannot be loaded";
    case devErrImage:
      return "An image of the archive cannot be loaded";
    default:
      // The init handler's codes come from loading the archive.
      return ArchiveErrorText(code);
  }
}

}  // namespace plat
