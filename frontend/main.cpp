// The program's entry: the game's handlers, drawers and screen hooks go into
// their tables, then the game runs.
#include "frontend/start_up.h"
#include "frontend/wiring.h"

int main() {
    InstallGameWiring();
    return RunApplication() == 0 ? 0 : 1;
}
