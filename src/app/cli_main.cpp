// lorvex-cli: the headless terminal over the same core as the window.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "lorvex-cli: not ready yet\n");
  return 2;
}
