// The modal windows that tell the player something or ask a question, each a
// frame loop of its own over the current scene, and the scene redraw under
// every window.
#pragma once

// dialog.cpp
void ShowMessage(const char* text);
void ShowMarkupMessage(const char* text);
// 1 "はい", 0 "いいえ" (also when the window is closed).
int AskYesNo(const char* question);
// 1..3, 0 when the window is closed.
int AskThreeChoices(const char* question, const char* answer1, const char* answer2,
                    const char* answer3);
// A mark-up message in style 0, 1 or 2; centred for (-1, -1).
void ShowStyledMessage(const char* text, int x, int y, int style);
void DrawStyledMessage(int x, int y, const char* text, int r, int g, int b, int font, int style);
// Redraws the scene of uiState.sceneKind.
void DrawSceneBackground();
