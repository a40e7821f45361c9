/*
 * Runs a visit to the dojo. It checks the acting person, computes which paid entries are greyed,
 * plays the master's greeting and, when due, the tournament tale, then loops a four-entry command
 * window until TakeCommandClick returns false. Chat is never greyed, and the other three entries
 * read states at their entry minus one. states is recomputed after each command, so a purse or
 * action points just spent grey entries at once.
 */
#include "personal/dojo.h"

#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "world/person.h"

namespace {

const int kX = 250, kY = 182, kW = 140, kH = 115;
const int kPointerX = 260, kPointerY = 220;
const int kTitleInk = 55;
const int kDojoBackground = 5;
const int kRenownedFame = 2000;

// Chat comes first and has no slot in states, so entryLesson reads states[0], which matches
// dojoMenuLesson.
enum Entry { entryChat = 0, entryLesson, entrySkillLesson, entryTraining, kEntries };
const char* const kLabels[kEntries] = {"雑談", "武芸師事", "特技師事", "稽古をつける"};

// The skill lessons' popup: the n-th entry is lesson n.
int ChooseSkillLesson() {
    return ShowPopupMenu("剣客", "武芸者", "強撃", "五月雨", "豪力", "強守", "集中", "見切り", "0", "0", "0");
}

bool RunEntry(int entry) {
    switch (entry) {
        case entryChat: DojoChat(); break;
        case entryLesson: LearnSpecialSkill(0); break;
        case entrySkillLesson:
            // Only a popup result of 1..8 runs a skill lesson; any other result, lesson 0
            // included, runs nothing.
            if (const int n = ChooseSkillLesson(); n >= 1 && n < kDojoLessons) LearnSpecialSkill(n);
            break;
        case entryTraining: TrainDojoStudents(); break;
        default: break;
    }
    return true;
}

}  // namespace

void RunDojo() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return;
    int32_t states[kDojoMenuEntries];
    ComputeDojoMenuStates(states);
    // The visitor stands on the right, the master greeting him from the left.
    PlayCloseDialogue(0, a, persons[a].fame < kRenownedFame ? lineDojoWelcome : lineDojoWelcomeRenowned, -1,
                      kDojoBackground, 0);
    if (CheckSpecialDojoEvent()) RunSpecialDojoEvent();
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        DrawWindowFrame(kX, kY, kW, kH, 255);
        DrawTextAt(kX + 10, kY + 10, "道場", kTitleInk, kTitleInk, kTitleInk, font14);
        int hovered = -1;
        for (int e = 0; e < kEntries; ++e) {
            const int greyed = e == entryChat ? 0 : states[e - 1];
            hovered = HoverCommandItem(hovered, kX + 20, kY + 30 + 20 * e, kLabels[e], greyed != 0 ? 1 : 0, e);
        }
        EndCommandFrame();
        // A click on a greyed entry is passed on as -1, so it is dropped rather than run. For
        // example, hovering entryTraining (3) reads states[2].
        const bool open = hovered < 0 || hovered == entryChat || states[hovered - 1] == 0;
        if (!TakeCommandClick(open ? hovered : -1, -1, [&states](int entry) {
                RunEntry(entry);
                ComputeDojoMenuStates(states);
                return true;
            }))
            return;
    }
}
