/* The yardstick for a command's start-up: a C program that prints a version line and ends, as
   `vesmer-cli --version` does (bench/start_vs_anchor.sh runs the two side by side). */
#include <stdio.h>

int main(void) {
  printf("anchor 0.0.0\n");
  return 0;
}
