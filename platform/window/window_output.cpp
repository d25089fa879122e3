#include "window/window_output.h"

#include <SDL.h>

#include <cstring>

namespace {

// The GL's own answer to whether it runs on graphics hardware (GLX_MESA_query_renderer).
constexpr int kGlxRendererAccelerated = 0x8186;

// SDL marks a renderer that draws on the processor; an OpenGL one counts as such when
// the GL says it has no graphics hardware under it (a software GL). Asked while the
// renderer's GL context is the current one.
bool DrawsOnHardware(const SDL_RendererInfo& info) {
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0) return false;
  if (std::strcmp(info.name, "opengl") != 0) return true;
  using QueryRenderer = int (*)(int attribute, unsigned* value);
  const auto query = reinterpret_cast<QueryRenderer>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
  unsigned accelerated = 1;
  return query == nullptr || query(kGlxRendererAccelerated, &accelerated) == 0 || accelerated != 0;
}

int DriverIndex(const char* name) {
  for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(index, &info) == 0 && std::strcmp(info.name, name) == 0) return index;
  }
  return -1;
}

// The window never shown is the one SDL makes anew for the renderer: the flags it ends
// with are the ones the renderer needs.
WindowOutput TryAcceleratedRenderer() {
  WindowOutput output;
  SDL_Window* trial = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (trial == nullptr) return output;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(trial, -1, SDL_RENDERER_ACCELERATED)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && DrawsOnHardware(info)) {
      output.renderDriver = DriverIndex(info.name);
      output.windowFlags = SDL_GetWindowFlags(trial) & (SDL_WINDOW_OPENGL | SDL_WINDOW_VULKAN | SDL_WINDOW_METAL);
    }
    SDL_DestroyRenderer(renderer);
  }
  SDL_DestroyWindow(trial);
  return output;
}

}  // namespace

const WindowOutput& ChosenWindowOutput() {
  static const WindowOutput chosen = TryAcceleratedRenderer();
  return chosen;
}
