/*
 * Installs the game's wiring, then runs it; nonzero exits 1.
 */
#include "frontend/wiring.h"
#include "shell/main_loop.h"

int main() {
    InstallGameWiring();
    return RunApplication() == 0 ? 0 : 1;
}
