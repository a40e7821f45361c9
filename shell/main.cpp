#include "shell/main_loop.h"

int main() { return RunApplication() == 0 ? 0 : 1; }
