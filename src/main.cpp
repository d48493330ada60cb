// Kerbside: the game's entry point. The application layer parses the command line,
// picks a backend and runs the frame loop.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "kerbside: the application loop is not built yet\n");
  return 1;
}
