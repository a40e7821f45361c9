// The title screen and the way back to it.
#pragma once

// Handler of the title state.
void RunTitleScreen();
// Handler of the title fade-out state.
void ReturnToTitle();
