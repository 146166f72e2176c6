// compare_frame NAME ACTUAL GOLDEN: exit 0 when the PNG image ACTUAL is the
// PNG image GOLDEN within the screenshot tests' tolerance for goldens; else
// says what differs and leaves the images in the build folder's
// "screenshots" under NAME.
#include <cstdio>
#include <string>

#include "tests/platform/gfx/support/Screenshot.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: compare_frame NAME ACTUAL GOLDEN\n");
    return 2;
  }
  screenshot::Image_s actual;
  screenshot::Image_s golden;
  std::string error;
  if (!screenshot::ReadPng(argv[2], actual, error) || !screenshot::ReadPng(argv[3], golden, error)) {
    std::printf("%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string difference = screenshot::CompareGolden(argv[1], actual, golden);
  if (!difference.empty()) {
    std::printf("%s: %s\n", argv[1], difference.c_str());
    return 1;
  }
  return 0;
}
