// The blinds that close one screen to black and open the next: 64 strips of
// 10 pixels, blacked or bared one pixel a frame over 11 frames. The player
// can switch them off with the "幕間処理" setting.
#pragma once

// Closes whatever the back screen shows to black; the caller draws what
// comes next. Nothing while quitting or with the wipes switched off.
void WipeOutScreen();
// Draw the coming screen as it stands, open it from black, then hold it for
// 10 frames with that screen's own wait. Nothing with the wipes switched off.
void WipeInStrategyMap();
void WipeInBattleMap();
// Nothing either for an engagement resolved without its scene.
void WipeInEngagementScene();
