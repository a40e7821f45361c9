// The erase list a full category of skills opens for the player, reached
// through the growth rule as in play.
#include "strategy/skill_erase_screen.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Every test starts with the lord's tactic category full: skill ids 11 to 15 sit in slots 0 to 4,
// so placing skill 6 through PlaceLearnedSkill raises the full-category message, and after a yes
// the list shows those five names in slot order.
class SkillEraseListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skill definitions and names are process-wide tables, so they are zeroed here and again
        // in TearDown to keep one test's skills out of the next.
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(skillNames, 0, sizeof skillNames);
        std::strcpy(skillNames[0], "なし");
        DefineSkill(6, categoryTactic, "鶴翼");
        DefineSkill(11, categoryTactic, "魚鱗");
        DefineSkill(12, categoryTactic, "長蛇");
        DefineSkill(13, categoryTactic, "方円");
        DefineSkill(14, categoryTactic, "偃月");
        DefineSkill(15, categoryTactic, "雁行");
        const int house = world_.AddHouse();
        lord_ = world_.AddPerson(house, world_.AddCastle(house), statusDaimyo);
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
        PersonSkills& s = personSkills[lord_];
        for (int i = 0; i < 5; ++i) s.tactic[i] = 11 + i;
    }
    void TearDown() override {
        // Detaching the frame hook keeps a hook set during this test from running in later ones.
        HeadlessSetFrameHook(nullptr, nullptr);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(skillNames, 0, sizeof skillNames);
    }
    void DefineSkill(int id, int category, const char* name) {
        skillDefs[id].category = category;
        std::strcpy(skillNames[id], name);
    }
    // Through the full-category message and the question, answered by yes or no.
    void Answer(ScreenScript& script, const char* answer) {
        // The click at the screen centre dismisses the message, and two frames pass before the
        // answer is clicked.
        script.WaitText("これ以上この種類の特技を習得できません。").ClickAt(320, 240).Frames(2);
        script.Click(answer);
    }
    HeadlessGame game_;
    TestWorld world_;
    int lord_ = 0;
};

TEST_F(SkillEraseListTest, ThePlayerErasesTheSlotHeClicks) {
    ScreenScript script;
    Answer(script, "はい");
    // The pointer is parked at (600, 50), away from every row, before the check; each name must be
    // at x 250 and y 180 + 20 * row (the third row at y 220), all in the same grey.
    script.WaitText("方円").MoveTo(600, 50).Frames(2).Do([] {
        const char* names[] = {"魚鱗", "長蛇", "方円", "偃月", "雁行"};
        for (int row = 0; row < 5; ++row) {
            const DrawnText* t = HeadlessFindText(names[row]);
            ASSERT_NE(t, nullptr) << row;
            EXPECT_EQ(t->x, 250);
            EXPECT_EQ(t->y, 180 + 20 * row);
            EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
        }
    });
    script.Click("方円");
    RunUnderScript(script, [&] { PlaceLearnedSkill(lord_, 6); });
    // Clicking the third row replaces only its own slot: tactic[2] becomes 6 while tactic[0] keeps
    // 11.
    EXPECT_EQ(personSkills[lord_].tactic[2], 6);
    EXPECT_EQ(personSkills[lord_].tactic[0], 11);
}

TEST_F(SkillEraseListTest, NoBackingOutOrQuittingKeepsTheOldSkills) {
    enum { kNo, kRightClick, kQuit };
    for (int how : {kNo, kRightClick, kQuit}) {
        // The quit flag is cleared before each case and after the loop, so a close in one case
        // cannot carry into the next case or test.
        uiState.quitFlag = 0;
        ScreenScript script;
        Answer(script, how == kNo ? "いいえ" : "はい");
        // A right click (button 1 passed to ClickAt) at (600, 400) backs out of the list; in all
        // three cases slots 0 to 4 must still hold 11 to 15.
        if (how == kRightClick) script.WaitText("魚鱗").ClickAt(600, 400, 1);
        if (how == kQuit) script.WaitText("魚鱗").CloseWindow();
        RunUnderScript(script, [&] { PlaceLearnedSkill(lord_, 6); });
        for (int i = 0; i < 5; ++i) EXPECT_EQ(personSkills[lord_].tactic[i], 11 + i) << how;
    }
    uiState.quitFlag = 0;
}

TEST_F(SkillEraseListTest, ASkillOrPersonOutsideItsTableOpensNoList) {
    const int frames = HeadlessFrameCount();
    // kSkillSlots as a skill and kPersonSlots as a person fall outside their tables; both must
    // give -1 without the frame count moving, so nothing is shown.
    EXPECT_EQ(ShowSkillEraseList(lord_, kSkillSlots), -1);
    EXPECT_EQ(ShowSkillEraseList(kPersonSlots, 6), -1);
    EXPECT_EQ(HeadlessFrameCount(), frames);
}

TEST_F(SkillEraseListTest, TheListWaitsForTheNextFrameInShortSleeps) {
    // Each frame here takes 37 ms: the list, waiting in 5 ms steps, starts
    // the next one 42 ms after the last, not 47.
    std::vector<uint32_t> starts;
    auto slowFrame = [&starts] {
        starts.push_back(GetTickCount());
        HeadlessSetTick(GetTickCount() + 37);
    };
    ScreenScript script;
    Answer(script, "はい");
    script.WaitText("方円").Do(slowFrame).Frames(1).Do(slowFrame).Frames(1).Do(slowFrame).ClickAt(600, 400, 1);
    RunUnderScript(script, [&] { PlaceLearnedSkill(lord_, 6); });
    // Three frames are sampled, and both gaps must be 42 ms, so the wait after each frame is the
    // same.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 42u);
    EXPECT_EQ(starts[2] - starts[1], 42u);
}

}  // namespace
