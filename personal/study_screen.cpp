/*
 * Runs a modal menu of study subjects between the acting person and v. When mode is studyLearning,
 * v teaches and the acting person learns; otherwise the two roles swap. Subjects 0 to 5 are
 * abilities and the next ones are aptitudes. From kStudyFirstSkillSubject on, the subjects show
 * the teacher's own skill words in three columns. Right-clicking returns 0, and left-clicking an
 * open subject hands it to StudyWithPerson and returns 1.
 */
#include "domestic/command_window.h"
#include "personal/visits.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

const int kX = 110, kY = 172, kW = 420, kH = 135;
const int kPointerX = 300, kPointerY = 230;
const char* const kAbilityLabels[6] = {"体力", "軍采", "武勇", "謀才", "政治", "武芸"};
const char* const kAptitudeLabels[5] = {"足軽", "騎馬", "弓兵", "鉄砲", "水軍"};

// The teacher's skill word a skill subject shows.
int ShownSkill(int teacher, int subject) {
    const PersonSkills& s = personSkills[teacher];
    // Subjects 11 to 16 read skill[0..5], 17 to 21 read tactic[0..4], and 22 onward read
    // secretArt; for example, subject 18 reads tactic[1].
    if (subject <= 16) return s.skill[subject - 11];
    if (subject <= 21) return s.tactic[subject - 17];
    return s.secretArt[subject - 22];
}

}  // namespace

int RunStudyScreen(int v, int mode) {
    const int a = uiState.actingPerson;
    const int teacher = mode == studyLearning ? v : a, learner = mode == studyLearning ? a : v;
    int open[kStudySubjects];
    // Availability is fixed once, before the loop, and serves both to grey an entry and to refuse
    // a click on it.
    for (int s = 0; s < kStudySubjects; ++s) open[s] = IsStudySubjectOpen(teacher, learner, s);
    WarpPointer(kPointerX, kPointerY);
    while (BeginCommandFrame()) {
        DrawWindowFrame(kX, kY, kW, kH, 255);
        int hovered = -1;
        for (int s = 0; s < kStudySubjects; ++s) {
            int x, y;
            const char* label;
            if (s < 6) {
                x = kX + 10, y = kY + 10 + 20 * s, label = kAbilityLabels[s];
            } else if (s < kStudyFirstSkillSubject) {
                x = kX + 50, y = kY + 10 + 20 * (s - 6), label = kAptitudeLabels[s - 6];
            } else {
                // For example, subject 19 falls in column 1 with first 17, so it is drawn at kX +
                // 200 on the third row, kY + 50.
                const int column = s <= 16 ? 0 : (s <= 21 ? 1 : 2);
                const int first = column == 0 ? 11 : (column == 1 ? 17 : 22);
                const int skill = ShownSkill(teacher, s);
                x = kX + 100 + 100 * column, y = kY + 10 + 20 * (s - first);
                // A skill word that is not a valid id shows skillNames[0].
                label = skillNames[IsValidSkillId(skill) ? skill : 0];
            }
            // State 0 is selectable and 1 is greyed; the subject number is the item id, and
            // hovered is threaded through every call.
            hovered = HoverCommandItem(hovered, x, y, label, open[s] ? 0 : 1, s);
        }
        EndCommandFrame();
        // The right button is checked first, so a frame with both presses cancels.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        // A greyed subject under the pointer is still refused here by open[hovered].
        if (IsMouseButtonPressed(0, kPressEdge) && hovered >= 0 && open[hovered]) {
            StudyWithPerson(v, hovered, mode);
            return 1;
        }
    }
    // Reached only when BeginCommandFrame stops the loop, which counts as a cancel.
    return 0;
}
