// The timelines of the engagement's tactics: each officer or side tactic
// plays one as its action record, turning the camera, calling out, making
// the troops strike, applying the combat rules at its impact frame, showing
// the struck troops reel and ending the officer's turn. The timelines are
// tables of steps by frame, read by one player.
#pragma once

#include "world/scene_object.h"

// --- tactic_timelines.cpp ----------------------------------------------------
// The handler of every tactic timeline kind (15, 23, 25, 32-34, 36, 38-42,
// 44-50, 52-54, 60-62): one pass of the record's timeline at its frame.
void RunTacticTimeline(SceneObject& record);
// The handlers the battle effect dispatcher runs, one per timeline kind.
void RunEffectCharge(SceneObject& record);        // 15
void RunEffectRangedVolley(SceneObject& record);  // 23
void RunEffectKind25(SceneObject& record);        // cannon shot
void RunEffectKind32(SceneObject& record);        // arrow attack
void RunEffectKind33(SceneObject& record);        // gun attack
void RunEffectKind34(SceneObject& record);        // dash through
void RunEffectKind36(SceneObject& record);        // side volley
void RunEffectKind38(SceneObject& record);        // arrow side volley
void RunEffectKind39(SceneObject& record);        // gun side volley
void RunEffectKind40(SceneObject& record);        // shoot and charge
void RunEffectKind41(SceneObject& record);        // flank attack
void RunEffectGreatTactic(SceneObject& record);   // 42
void RunEffectKind44(SceneObject& record);        // whirl slash
void RunEffectKind45(SceneObject& record);        // gun barrage
void RunEffectKind46(SceneObject& record);        // mirage tactic
void RunEffectKind47(SceneObject& record);        // storm tactic
void RunEffectKind48(SceneObject& record);        // arrow rain
void RunEffectKind49(SceneObject& record);        // stealth flank
void RunEffectKind50(SceneObject& record);        // lightning rush
void RunEffectKind52(SceneObject& record);        // rally prelude
void RunEffectKind53(SceneObject& record);        // volley and charge
void RunEffectKind54(SceneObject& record);        // thrown volley
void RunEffectKind60(SceneObject& record);        // light side volley
void RunEffectKind61(SceneObject& record);        // light arrow volley
void RunEffectKind62(SceneObject& record);        // light gun volley
