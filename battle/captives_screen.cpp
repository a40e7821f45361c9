/*
 * Runs the menu that decides a captive's fate, and builds the question of whether to surrender to
 * a captor's house. Each frame redraws the background, a window with the captive's name and four
 * items, and notes which item the pointer is over. A left click on that item acts. Persuasion that
 * succeeds, permitting death and release each return a result; a failed persuasion or the person
 * sheet puts the pointer back and keeps the menu open.
 */
#include "battle/captives.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/person_sheet.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 250, kMenuY = 175, kMenuW = 140, kMenuH = 125;
const int kNameX = 265, kNameY = 185;
const int kItemX = 270, kFirstItemY = 215, kItemStep = 20;
const int kCaptiveScene = 4;
const int kDeathSound = 4;

enum CaptiveMenuItem { itemPersuade, itemPermitDeath, itemRelease, itemSheet, kCaptiveMenuItems };
const char* const kLabels[kCaptiveMenuItems] = {"帰順を説く", "自害を許す", "解き放つ", "人物情報"};

void PlayScene(int captor, int captive, int captorLine, int captiveLine) {
    // The listener is set to the captor before the dialogue plays, so the scene speaks to him.
    uiState.messageContext[contextListener] = captor;
    PlayCaptiveDialogue(captor, captive, captorLine, captiveLine, kCaptiveScene, 0);
}

}  // namespace

int RunCaptiveMenu(int captor, int captive) {
    // With the constants this is (280, 220), inside the first item's row.
    if (settings.noMouseWarp == 0) SetMousePosition(kItemX + 10, kFirstItemY + 5);
    // Quitting or a nonzero WaitForFrame ends the loop and falls to the release result below.
    while (uiState.quitFlag == 0 && WaitForFrame(5) == 0) {
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        uiState.menuFont = font14;
        uiState.menuColour = MakeScreenColor(50, 50, 50);
        DrawWindowFrame(kMenuX, kMenuY, kMenuW, kMenuH, 255);
        DrawTextAt(kNameX, kNameY, fullNames[captive], 50, 50, 50, font14);
        // Stays -1 when the pointer is over no item; should two items report a hover, the later
        // one wins.
        int hovered = -1;
        for (int i = 0; i < kCaptiveMenuItems; ++i) {
            if (DrawMenuItem(kItemX, kFirstItemY + kItemStep * i, kLabels[i], 0) == 1) hovered = i;
        }
        DrawMouseCursor();
        PresentScreen();
        // The captive's fate must be settled: a right click does nothing.
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered < 0) continue;
        const int x = uiState.pointerX;
        const int y = uiState.pointerY;
        switch (hovered) {
            case itemPersuade:
                // Anything but 1 breaks out of the switch, and the menu is shown again.
                if (PersuadeCaptive(captor, captive) == 1) return captiveJoined;
                break;
            case itemPermitDeath:
                PlayScene(captor, captive, linePermitDeath, lineDiesByOwnHand);
                PlaySoundEffect(kDeathSound, settings.soundEffectsOff);
                return captiveDies;
            case itemRelease:
                PlayScene(captor, captive, lineReleaseCaptive, lineThanksForRelease);
                // The release is done only after its scene has played.
                ReleaseCaptive(captor, captive);
                return captiveReleased;
            // Only itemSheet reaches here, since the other three items have their own cases.
            default: ShowPersonSheet(captive); break;
        }
        if (settings.noMouseWarp == 0) SetMousePosition(x, y);
    }
    // Leaving the loop without a choice counts as a release.
    return captiveReleased;
}

int AskToSurrender(int captor, int) {
    const int house = persons[captor].house;
    // An invalid house id falls back to house 0's name.
    ConcatTextLong(textLine, HouseName(IsValidHouseId(house) ? house : 0), "に降伏しますか？");
    return AskYesNo(textLine);
}
