// The engagement scene's drawing.
#pragma once

void DrawEngagementScene();
void WaitEngagementFrames(int n);
