// The engine that runs the engagement's scene objects layer by layer.
#pragma once

// effect_engine.cpp
void ResetFiguresAfterRound();
