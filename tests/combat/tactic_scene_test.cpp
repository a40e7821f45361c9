// An engagement of the sample world played on screen with a charge, an arrow
// volley of the whole side and a great tactic: the officers call out their
// lines, the tactics' names and the losses are shown, and the scene leaves
// nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::SeatOfficer;
using testing_support::TestWorld;

// The sample world's skills: the foot's charge, the archers' volley of the
// whole side and the great special tactic.
const int kChargeSkill = 1;
const int kArrowVolleySkill = 204;
const int kGreatTacticSkill = 136;

// What the frames showed while the round ran.
struct Seen {
    std::set<int> cries;          // speech situations whose line stood on screen
    std::set<std::string> names;  // every text drawn
    int numbers = 0;              // damage numbers drawn with their loss
};

bool Drawn(const char* text) {
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        if (std::strcmp(HeadlessText(i)->text, text) == 0) return true;
    }
    return false;
}

// A battle cry stands when the words of its line, after the speaker's name,
// were drawn in the frame (the bubble draws them a character at a time).
void Observe(void* user) {
    Seen& seen = *static_cast<Seen*>(user);
    std::string joined;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        seen.names.insert(HeadlessText(i)->text);
        joined += HeadlessText(i)->text;
    }
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == effectBattleCryBubble && o.frame > 0) {
            const int speaker = CombatantSlot(o.owner).officer;
            uiState.messageContext[contextListener] = CombatantSlot(o.target).officer;
            char line[512];
            BuildSpeechLine(line, speaker, o.param);
            const std::string text = line;
            const size_t open = text.find("「"), close = text.find("」");
            if (open == std::string::npos || close == std::string::npos || close < open) continue;
            if (joined.find(text.substr(open, close + 2 - open)) != std::string::npos)
                seen.cries.insert(o.param);
        }
        if (o.kind == effectDamageNumber && o.frame > 1 && o.param > 0 &&
            Drawn(std::to_string(o.param).c_str())) {
            ++seen.numbers;
        }
    }
}

TEST(TacticScene, AChargeAVolleyAndAGreatTacticPlayOnScreen) {
    HeadlessGame game;
    TestWorld world;
    game.LinkSampleWorld({"data", "mdata", "gdata", "gdata/g00", "gdata/g01", "se"});
    LoadMasterData();
    ASSERT_EQ(skillDefs[kGreatTacticSkill].effect1 > 0 && skillDefs[kArrowVolleySkill].effect1 > 0, true)
        << "the sample world's master data";
    std::memset(battleUnits, 0, sizeof battleUnits);
    ClearEngagementRecords();
    ClearSceneObjects();
    MakeOpenFieldMap(0);
    warState = WarState{};
    gameHeader.difficulty = difficultyAdvanced;
    const int own = world.AddHouse("鷺沼"), rival = world.AddHouse("榊原");
    const int ownCastle = world.AddCastle(own), rivalCastle = world.AddCastle(rival);
    const char* givenNames[2][2] = {{"定虎", "元忠"}, {"景春", "直房"}};
    for (int s = 0; s < 2; ++s) {
        const int officerA = world.AddPerson(own, ownCastle, statusRetainer,
                                             {.familyName = "鷺沼", .givenName = givenNames[0][s]});
        const int officerB = world.AddPerson(rival, rivalCastle, statusRetainer,
                                             {.familyName = "榊原", .givenName = givenNames[1][s]});
        OfficerSlot& a = SeatOfficer(1, s, officerA, sideA, own, 100, 800);
        OfficerSlot& b = SeatOfficer(2, s, officerB, sideB, rival, 101, 800);
        a.strategyPoints = b.strategyPoints = 200;
        a.troopType = a.launchTroopType = troopFoot;
        b.troopType = b.launchTroopType = troopArchers;
    }
    battleUnits[1].slot[0].playerControlled = 1;
    battleUnits[2].slot[0].playerControlled = 1;
    formationDefs[1].slots[1].column = 1;
    engagementContext.mode = engagementScene;
    engagementContext.attackerUnit = 1;
    engagementContext.defenderUnit = 2;
    engagementContext.attackerCellDefence = engagementContext.defenderCellDefence = 100;
    LoadEffectSheets();
    mapTileSheet = LoadImageFile("gdata\\map0.gdat");
    const int pictures = HeadlessLivePictureCount();
    KitSrand(3);

    // Both sides' orders given on their screens: side A the great tactic and
    // its second officer the charge, side B the arrow volley.
    Seen seen;
    ScreenScript script;
    script.WaitText("決定")
        .Frames(2)
        .Do([] {
            engagementContext.sideTacticA = kGreatTacticSkill;
            combatants[2].order = orderTactic;
            combatants[2].tactic = kChargeSkill;
        })
        .Click("決定")
        .Frames(3)
        .WaitText("決定")
        .Frames(2)
        .Do([] { engagementContext.sideTacticB = kArrowVolleySkill; })
        .Click("決定")
        .Do([&seen] { HeadlessSetFrameHook(Observe, &seen); });
    const int before = battleUnits[2].slot[0].soldiers + battleUnits[2].slot[1].soldiers;
    RunUnderScript(script, [] { RunEngagement(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();

    EXPECT_LT(battleUnits[2].slot[0].soldiers + battleUnits[2].slot[1].soldiers, before);
    EXPECT_EQ(seen.cries, (std::set<int>{4, 145, 149}));
    for (int skill : {kChargeSkill, kArrowVolleySkill, kGreatTacticSkill}) {
        EXPECT_EQ(seen.names.count(skillNames[skill]), 1u) << "the name window of skill " << skill;
    }
    EXPECT_GT(seen.numbers, 0) << "damage numbers";
    int live = 0;
    for (const SceneObject& o : sceneObjects) live += o.kind != 0;
    EXPECT_EQ(live, 0) << "an empty pool";
    EXPECT_EQ(HeadlessLivePictureCount(), pictures) << "every picture of the scene freed";
    FreeEffectSheets();
    DeleteImage(mapTileSheet);
    mapTileSheet = 0;
}

}  // namespace
