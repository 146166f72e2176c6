// vorsk-view: draws one of the renderer's scenes through the OpenGL device.
//   vorsk-view SCENE --window [--deferred] [--effects | --slice] [--size WxH] [--data DIR]
//              [--print-events | --print-calls]
//       opens a window on the desktop and draws the scene until it is closed;
//       the input scene writes its event records to stdout with --print-events,
//       the hud scene its movies' calls with --print-calls
//   vorsk-view screens --window | --png FILE [--screen NAME] [--print-calls] ...
//       the screens scene shows the front-end screen NAME (main-menu unless
//       given; the usage lists the names) bound to a fixture page
//   vorsk-view pages --window | --png FILE [--text] [--print-calls] ...
//       the pages scene shows its three pages on our screens, or with
//       --text as text lines
//   vorsk-view SCENE --png FILE [--deferred] [--effects | --slice] [--frames N] [--size WxH]
//              [--data DIR]
//       draws N frames (1 unless given) in a hidden window, 1/30 s apart
//       from time 0, and writes the last one to FILE as PNG
// A 3D scene is lit in forward mode unless --deferred is given. The units
// scene's camera starts framed on its smoke and tracers with --effects, on
// its sliced wall with --slice. In a window the right mouse button hands
// the keyboard to the debug camera: W, A, S, D, R and F fly it, Shift fast
// and Ctrl slow.
// The size is 960x544 unless given; the data (shaders, textures, fonts) are
// read from DIR, the build's pack folder unless given. --help prints the
// usage on stdout. A failure prints one line on stderr and exits with status
// 1; a bad argument prints why and the usage on stderr and exits with 2.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/ImageEncoder.h"
#include "tools/vorsk-view/SceneScreens.h"
#include "tools/vorsk-view/ViewScene.h"
#include "tools/vorsk-view/Viewer.h"

namespace {

void printUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: vorsk-view SCENE --window [--deferred] [--effects | --slice] [--size WxH]"
               " [--data DIR] [--print-events | --print-calls]\n"
               "       vorsk-view SCENE --png FILE [--deferred] [--effects | --slice] [--frames N]"
               " [--size WxH] [--data DIR]\n"
               "       vorsk-view screens --window | --png FILE [--screen NAME] [--print-calls]\n"
               "       vorsk-view pages --window | --png FILE [--text] [--print-calls]\n"
               "scenes: %s\n"
               "screens: %s\n",
               vorsk_view::SceneNames(), vorsk_view::SceneScreens_c::ScreenNames());
}

// A refused command line: the reason, then the usage.
int refuse(const std::string& reason) {
  std::fprintf(stderr, "vorsk-view: %s\n", reason.c_str());
  printUsage(stderr);
  return 2;
}

int fail(const std::string& reason) {
  std::fprintf(stderr, "vorsk-view: %s\n", reason.c_str());
  return 1;
}

bool parseSize(const char* text, int& width, int& height) {
  char rest = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 &&
         height > 0 && width <= 8192 && height <= 8192;
}

bool parseCount(const char* text, int& count) {
  char rest = 0;
  return std::sscanf(text, "%d%c", &count, &rest) == 1 && count > 0;
}

bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage(stdout);
      return 0;
    }
  }
  if (argc < 2) return refuse("no scene named");
  if (argc < 3) return refuse("give --window or --png FILE");
  const std::string sceneName = argv[1];
  bool window = false;
  bool printEvents = false;
  bool deferred = false;
  bool text = false;
  vorsk_view::Framing_e framing = vorsk_view::Framing_e::kArena;
  const char* pngPath = nullptr;
  const char* dataFolder = VORSK_VIEW_DATA;
  const char* screen = nullptr;
  int frames = 1;
  int width = 960;
  int height = 544;
  for (int i = 2; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--window") == 0) {
      window = true;
    } else if (std::strcmp(argv[i], "--print-events") == 0 || std::strcmp(argv[i], "--print-calls") == 0) {
      printEvents = true;
    } else if (std::strcmp(argv[i], "--deferred") == 0) {
      deferred = true;
    } else if (std::strcmp(argv[i], "--text") == 0) {
      text = true;
    } else if ((std::strcmp(argv[i], "--effects") == 0 || std::strcmp(argv[i], "--slice") == 0) &&
               framing != vorsk_view::Framing_e::kArena) {
      return refuse("--effects and --slice exclude each other");
    } else if (std::strcmp(argv[i], "--effects") == 0) {
      framing = vorsk_view::Framing_e::kEffects;
    } else if (std::strcmp(argv[i], "--slice") == 0) {
      framing = vorsk_view::Framing_e::kSlice;
    } else if (!hasValue && (std::strcmp(argv[i], "--png") == 0 || std::strcmp(argv[i], "--frames") == 0 ||
                             std::strcmp(argv[i], "--size") == 0 || std::strcmp(argv[i], "--data") == 0 ||
                             std::strcmp(argv[i], "--screen") == 0)) {
      return refuse(std::string(argv[i]) + " needs a value");
    } else if (std::strcmp(argv[i], "--png") == 0) {
      pngPath = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      if (!parseCount(argv[++i], frames))
        return refuse(std::string("--frames takes a count of at least 1, not '") + argv[i] + "'");
    } else if (std::strcmp(argv[i], "--size") == 0) {
      if (!parseSize(argv[++i], width, height))
        return refuse(std::string("--size takes WxH, each from 1 to 8192, not '") + argv[i] + "'");
    } else if (std::strcmp(argv[i], "--data") == 0) {
      dataFolder = argv[++i];
    } else if (std::strcmp(argv[i], "--screen") == 0) {
      screen = argv[++i];
    } else {
      return refuse(std::string("unknown argument '") + argv[i] + "'");
    }
  }
  if (window == (pngPath != nullptr)) return refuse("give one of --window and --png FILE");
  if (screen && sceneName != "screens") return refuse("--screen is for the screens scene");
  if (text && sceneName != "pages") return refuse("--text is for the pages scene");
  if (screen && !vorsk_view::SceneScreens_c::HasScreen(screen))
    return refuse(std::string("unknown screen '") + screen + "'");

  // The scene goes before the viewer, while the systems its objects and
  // meshes belong to are still there.
  vorsk_view::Viewer_c viewer;
  std::unique_ptr<vorsk_view::ViewScene_c> scene =
      vorsk_view::MakeScene(sceneName, printEvents, deferred, framing, screen ? screen : "main-menu", text);
  if (!scene) {
    if (framing != vorsk_view::Framing_e::kArena && vorsk_view::MakeScene(sceneName, false, false,
                                                                        vorsk_view::Framing_e::kArena))
      return refuse("--effects and --slice are for the units scene");
    return refuse("unknown scene '" + sceneName + "'");
  }

  std::string error;
  if (!viewer.Open(dataFolder, width, height, window, error)) return fail(error);
  scene->UseWindow(viewer.GetWindow());
  if (!scene->Load(error)) return fail(error);

  if (window) {
    const std::uint64_t start = SDL_GetTicks64();
    while (viewer.PumpEvents()) {
      viewer.RenderFrame(*scene, static_cast<float>(SDL_GetTicks64() - start) / 1000.0f);
    }
    return 0;
  }

  for (int frame = 0; frame < frames; ++frame) {
    viewer.RenderFrame(*scene, static_cast<float>(frame) / 30.0f);
  }
  int readWidth = 0;
  int readHeight = 0;
  std::vector<std::uint8_t> pixels;
  if (!viewer.ReadBack(readWidth, readHeight, pixels)) return fail("the frame cannot be read back");
  std::vector<std::uint8_t> png;
  if (!gfx::EncodePng(readWidth, readHeight, pixels.data(), png, error)) return fail(error);
  if (!writeFile(pngPath, png)) return fail(std::string("cannot write ") + pngPath);
  return 0;
}
