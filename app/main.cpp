// The vorsk program. The game loop is not in place yet: the program says how
// it is called and exits.
#include <cstdio>

int main() {
  std::printf("usage: vorsk [entry-script] [-dontusepackages] [key=value ...]\n");
  return 0;
}
