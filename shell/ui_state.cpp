/*
 * Defines the single UiState instance that the header declares for every subsystem.
 */
#include "shell/ui_state.h"

UiState uiState;
