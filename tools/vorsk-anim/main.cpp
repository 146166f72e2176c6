// vorsk-anim: writes the procedural biped and clips in our kit's container
// format, the animation test fixtures and fuzz seeds, and plays the fixture
// graph frame by frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/animkit/Container.h"
#include "tools/vorsk-anim/Biped.h"
#include "tools/vorsk-anim/Clips.h"
#include "tools/vorsk-anim/Play.h"

namespace {

// 2 stands for a wrong command line, 1 for work that failed.
int usage() {
  std::fprintf(stderr,
               "usage: vorsk-anim biped <file.hkx>\n"
               "       vorsk-anim clips <folder>\n"
               "       vorsk-anim make-fixtures <tests folder>\n"
               "       vorsk-anim play <fixture folder> --frames <n>\n");
  return 2;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  // The error goes unread: a bare file name has an empty parent, and a folder that is truly
  // missing makes the open below fail.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it also catches a write that fails only then,
  // such as on a full disk.
  out.close();
  if (!out) {
    std::fprintf(stderr, "vorsk-anim: %s could not be written\n", path.string().c_str());
    return false;
  }
  return true;
}

std::string bipedBytes() {
  animkit::Container container;
  container.skeletons.push_back(vorskanim::makeBiped());
  return animkit::writeContainer(container);
}

// name must be one of the table's, since makeClip's result is not looked at; for another name the
// container would stay empty.
std::string clipBytes(const std::string& name) {
  animkit::Container container;
  vorskanim::makeClip(name, vorskanim::makeBiped(), container);
  return animkit::writeContainer(container);
}

// Stops at the first file that fails; those already written stay.
bool writeClips(const std::filesystem::path& folder) {
  for (const std::string& name : vorskanim::clipNames()) {
    if (!writeFile(folder / (name + ".hkx"), clipBytes(name))) return false;
  }
  return true;
}

int makeFixtures(const std::filesystem::path& tests) {
  const std::filesystem::path fixtures = tests / "fixtures" / "anim";
  if (!writeFile(fixtures / "biped.hkx", bipedBytes()) || !writeClips(fixtures)) return 1;
  const std::filesystem::path containers = tests / "fuzz" / "seeds" / "fuzz_kit_container";
  if (!writeFile(containers / "biped.hkx", bipedBytes()) ||
      !writeFile(containers / "walk.hkx", clipBytes("walk"))) {
    return 1;
  }
  std::string state;
  // Reads back the biped and clips written above, so it has to come after them. In 40 frames the
  // ramp to running is complete, reaching 1 at frame 36.
  if (!vorskanim::fixtureState(fixtures.string(), 40, state)) return 1;
  return writeFile(tests / "fuzz" / "seeds" / "fuzz_skeleton_state" / "walking.state", state) ? 0
                                                                                              : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "biped") return writeFile(args[1], bipedBytes()) ? 0 : 1;
  if (args.size() == 2 && args[0] == "clips") return writeClips(args[1]) ? 0 : 1;
  if (args.size() == 2 && args[0] == "make-fixtures") return makeFixtures(args[1]);
  if (args.size() == 4 && args[0] == "play" && args[2] == "--frames") {
    char* end = nullptr;
    const long frames = std::strtol(args[3].c_str(), &end, 10);
    // The cap lets the count fit an int, and a number too large for long is rejected too, since
    // strtol then returns the largest long. Trailing text such as 40x leaves end at the x.
    if (*end != '\0' || frames < 0 || frames > 1000000) {
      std::fprintf(stderr, "vorsk-anim: --frames takes a count from 0 to 1000000\n");
      return 2;
    }
    return vorskanim::play(args[1], static_cast<int>(frames));
  }
  return usage();
}
