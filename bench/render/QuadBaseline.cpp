// Baseline: what the device path itself costs. N textured quads of one texture drawn with
// ONE SDL_RenderGeometry call per frame at 1080 × 1920, through SDL's offscreen video driver
// and the OpenGL renderer (Mesa on machines without a GPU), nothing of the game involved.
// Each frame moves the quads a little, rebuilds the vertex array, draws and presents, as the
// game's frame does; with readback=1 it also reads one pixel back, so the frame includes the
// GPU finishing it. The median frame time is printed.
//
// The whole-frame benchmark passes the on-screen side of the game's cells and the side of
// the texture they are drawn from, so that both programs fill the same pixels from the
// same texels: a software rasteriser's cost follows the covered area.
//
//   velmora_bench_render_baseline [quads=10000] [frames=120] [renderer=opengl]
//                                 [quad side px=12] [texture side px=32] [readback=0]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int quads = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 120;
  const std::string driver = argc > 3 ? argv[3] : "opengl";
  const float size = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 12;
  const int side = argc > 5 ? std::atoi(argv[5]) : 32;
  const bool readback = argc > 6 && std::atoi(argv[6]) != 0;
  if (quads <= 0 || frames <= 0 || !(size > 0) || side <= 0 || side > 4096) {
    std::fprintf(stderr, "usage: %s [quads] [frames] [renderer] [quad side] [texture side] [readback]\n",
                 argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  const int width = 1080, height = 1920;
  SDL_Window* window = SDL_CreateWindow("baseline", 0, 0, width, height,
                                        driver == "software" ? 0 : SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  driver == "software" ? SDL_RENDERER_SOFTWARE
                                                       : SDL_RENDERER_ACCELERATED)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no %s renderer: %s\n", driver.c_str(), SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);

  // A soft round dot, like a cell.
  std::vector<Uint32> pixels(side * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x - side / 2.0f + 0.5f, y - side / 2.0f + 0.5f) / (side / 2.0f);
      const auto a = static_cast<Uint32>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f * 4.0f);
      pixels[y * side + x] = (std::min<Uint32>(a, 255) << 24) | 0x00ffffffu;
    }
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  std::vector<SDL_Vertex> vertices(static_cast<size_t>(quads) * 4);
  std::vector<int> indices(static_cast<size_t>(quads) * 6);
  for (int q = 0; q < quads; ++q) {
    const int b = q * 4;
    const int quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  const int columns = 100;
  std::vector<double> times;
  for (int frame = 0; frame < frames + 5; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    const float phase = static_cast<float>(frame) * 0.05f;
    for (int q = 0; q < quads; ++q) {
      const float x = static_cast<float>(q % columns) * width / columns + 4 * std::sin(phase + q);
      const float y = static_cast<float>(q / columns % 160) * height / 160.0f;
      const SDL_Color c{255, 255, 255, 255};
      SDL_Vertex* v = &vertices[static_cast<size_t>(q) * 4];
      v[0] = {{x, y}, c, {0, 0}};
      v[1] = {{x + size, y}, c, {1, 0}};
      v[2] = {{x + size, y + size}, c, {1, 1}};
      v[3] = {{x, y + size}, c, {0, 1}};
    }
    SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, texture, vertices.data(), quads * 4, indices.data(), quads * 6);
    if (readback) {
      Uint32 pixel = 0;
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    SDL_RenderPresent(renderer);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (frame >= 5) times.push_back(took.count());  // the first frames compile shaders
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "renderer %s, %d quads of %.1f px from a %d px texture in one call, %dx%d%s: median %.2f "
      "ms a frame (%d frames)\n",
      info.name, quads, static_cast<double>(size), side, width, height,
      readback ? ", read back" : "",
      times[times.size() / 2], frames);

  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
