// One present of a whole 1024 x 768 frame: windowed (copied pixel for pixel into a window
// of its size) against full screen on a display of 1920 x 1080 or 3840 x 2160 (stretched
// over it, centred), into the window's surface on SDL's dummy video. `threads` is the
// drawing threads' count the stretch is banded across (0: at once, on this thread).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "ddraw/presenter.h"
#include "window/hwnd.h"
#include "workers/tile_frame.h"

namespace {

constexpr int kFrameWidth = 1024, kFrameHeight = 768;

class Display {
 public:
  Display(int width, int height, int bits)
      : kind_(bits == 16 ? DDrawPixelKind::RGB565 : DDrawPixelKind::X8R8G8B8),
        pitch_(kFrameWidth * bits / 8),
        pixels_(static_cast<std::size_t>(pitch_) * kFrameHeight) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    window_.sdlWindow = SDL_CreateWindow("bench", 0, 0, width, height, 0);
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<BYTE>(i * 7 + i / 4096);
    presenter_ = std::make_unique<WindowPresenter>(&window_);
  }
  ~Display() {
    presenter_.reset();
    SDL_DestroyWindow(window_.sdlWindow);
    SDL_Quit();
  }

  void Present() {
    const RECT whole{0, 0, kFrameWidth, kFrameHeight};
    presenter_->Show({pixels_.data(), pitch_, kFrameWidth, kFrameHeight, kind_, 0}, whole, whole);
  }

 private:
  DDrawPixelKind kind_;
  LONG pitch_;
  std::vector<BYTE> pixels_;
  HWND__ window_{};
  std::unique_ptr<WindowPresenter> presenter_;
};

// Args: display width, height, the frame's bits (32 or 16), drawing threads.
void Present(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(3));
  SetDrawThreads(threads);
  Display display(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  display.Present();  // the window's surface made and cleared, once
  for (auto _ : state) display.Present();
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(Present)
    ->ArgNames({"width", "height", "bits", "threads"})
    ->Args({1024, 768, 32, 0})
    ->Args({1920, 1080, 32, 0})
    ->Args({3840, 2160, 32, 0})
    ->Args({3840, 2160, 32, 2})
    ->Args({1024, 768, 16, 0})
    ->Args({1920, 1080, 16, 0})
    ->Args({3840, 2160, 16, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
