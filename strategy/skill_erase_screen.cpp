/*
 * Two screens that make room for a new skill: a message and a yes/no question, then a list of the
 * category's slots, redrawn each frame until the player clicks one or backs out with the right
 * button.
 */
#include "strategy/skill_erase_screen.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/person.h"

int AskToEraseSkill() {
    ShowMessage("これ以上この種類の特技を習得できません。");
    // A quit during the message skips the question and counts as no.
    if (uiState.quitFlag) return 0;
    return AskYesNo("どれか消去しますか？") == 1 ? 1 : 0;
}

int ShowSkillEraseList(int person, int skill) {
    if (!IsValidPersonId(person) || !IsValidSkillId(skill)) return -1;
    int first = 0;
    int end = 0;
    // first and end bound the category's slots, end excluded; a category LearnedSkillSlots rejects
    // gives -1 before anything is drawn.
    if (!LearnedSkillSlots(skillDefs[skill].category, &first, &end)) return -1;
    PersonSkills& s = personSkills[person];
    while (true) {
        if (WaitForFrame(5) != 0) return -1;
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawSceneBackground();
        DrawWindowFrame(240, 165, 170, 140, 255);
        int hovered = -1;
        for (int slot = first; slot < end; ++slot) {
            int held = PersonSkillSlot(s, slot);
            // An id outside the table shows the name of skill 0, so skillNames is never indexed
            // with it.
            if (!IsValidSkillId(held)) held = 0;
            if (DrawTextButton(250, 180 + 20 * (slot - first), skillNames[held], 55, 55, 55,
                               font14)) {
                hovered = slot;
            }
        }
        DrawMouseCursor();
        PresentScreen();
        // A left click counts only while the pointer is over a row in that same frame; a right
        // click backs out with -1.
        if (IsMouseButtonPressed(0, kPressEdge) && hovered >= 0) return hovered;
        if (IsMouseButtonPressed(1, kPressEdge)) return -1;
    }
}
