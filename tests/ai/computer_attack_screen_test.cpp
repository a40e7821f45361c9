// A computer house attacks the player's castle on the sample world: the
// player, lord of a border castle, ends his strategy turn from the system
// menu; in the tactics phase the neighbouring daimyo, whose own castle meets
// every gate of a war, marches on him, the attack is announced and the
// defence's sortie screen opens for him.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ScreenScript;

struct Border {
    int daimyo = 0, home = 0;  // the attacker and the castle he rules himself
    int lord = 0, castle = 0;  // the player and his castle across the road
};

int Distance(int a, int b) {
    return std::abs(castles[a].mapX - castles[b].mapX) + std::abs(castles[a].mapY - castles[b].mapY);
}

// A daimyo ruling his home castle directly, with a castle lord's castle of a
// house without treaty across a road, the nearest of that house's castles
// his road reaches; zeros when the scenario has none.
Border FindBorder() {
    for (int h = 1; h <= kLastHouse; ++h) {
        const int d = houses[h].head;
        if (d <= 0 || !IsValidPersonId(d) || persons[d].state != personActive) continue;
        const int a = persons[d].homeCastle;
        if (!IsCastleOnMap(a) || castles[a].lord != d || castles[a].house != h || castles[a].corpsCommander != 0)
            continue;
        for (int p = 1; p <= kLastCastle; ++p) {
            const int owner = castles[p].house;
            const int lord = castles[p].lord;
            if (!IsCastleOnMap(p) || castleLinks[a][p] == 0 || owner <= 0 || owner == h) continue;
            if (houseRelations[h][owner].treaty != treatyNone || !IsValidPersonId(lord)) continue;
            if (persons[lord].status != statusCastleLord || persons[lord].state != personActive) continue;
            bool nearest = true;
            for (int q = 1; q <= kLastCastle; ++q) {
                if (q != p && IsCastleOnMap(q) && castles[q].house == owner && castleLinks[a][q] != 0 &&
                    Distance(a, q) <= Distance(a, p))
                    nearest = false;
            }
            if (nearest) return {d, a, lord, p};
        }
    }
    return {};
}

// The attacker's house is bound by treaty to every house but the player's,
// so his castle is the one it can go for; his castle is strong, rich and
// developed, his ambition and fame the highest, and the strategy phase is
// over but for the player's turn.
void SetUpAttack(const Border& b) {
    const int attacker = castles[b.home].house;
    const int defender = castles[b.castle].house;
    for (int h = 0; h <= kLastHouse; ++h) {
        if (h == attacker || h == defender) continue;
        houseRelations[attacker][h].treaty = treatyAlliance;
        houseRelations[h][attacker].treaty = treatyAlliance;
    }
    houseRelations[attacker][defender].friendship = 0;
    SyncHouseRelation(attacker, defender);
    Castle& home = castles[b.home];
    home.policy = 1;
    home.troops = 20000;
    home.gold = 30000;
    home.reservedGold = 0;
    home.provisions = 40000;
    home.publicOrder = home.popularSupport = 200;
    home.commerce = home.agriculture = home.defense = 3000;
    castles[b.castle].troops = 500;
    Person& daimyo = persons[b.daimyo];
    daimyo.ambition = 10;
    daimyo.fame = 10000;
    daimyo.actionPoints = 200;
    daimyo.location = b.home;

    gameHeader.playerPerson = b.lord;
    gameHeader.turnsElapsed = 1;
    gameHeader.comAttackRate = 2;
    gameHeader.difficulty = difficultyIntermediate;
    gameHeader.phase = phaseStrategy;
    for (int p = 1; p < personLimit; ++p) persons[p].actedThisTurn = p == b.lord ? 0 : 1;
    persons[b.lord].location = persons[b.lord].homeCastle = b.castle;
    uiState.mainState = GameState::nextTurn;
}

TEST(ComputerAttackScreen, TheNeighbourMarchesInTheTacticsPhaseAndThePlayerIsAskedToDefend) {
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const Border b = FindBorder();
    ASSERT_GT(b.daimyo, 0) << "no daimyo of scenario 1 borders a castle lord's castle";
    SetUpAttack(b);
    KitSrand(38);

    const std::string announced =
        std::string(CastleName(b.castle)) + "に" + HouseName(castles[b.home].house) + "の軍勢が攻めて来ました";
    int phaseAtAttack = -1, actorAtAttack = -1;
    ScreenScript script;
    script.WaitText("政略ターン", 2000)
        .Frames(2)
        .ClickAt(100, 400, 1)
        .WaitText("行動終了")
        .Frames(2)
        .Click("行動終了")
        .WaitText("はい")
        .Frames(2)
        .Click("はい")
        .WaitTextContaining(announced, 20000)
        .Do([&] {
            phaseAtAttack = gameHeader.phase;
            actorAtAttack = uiState.actingPerson;
        })
        .Frames(3)
        .PressKey(kReturnScan)
        .WaitText("全自動編成", 2000)
        .CloseWindow();
    testing_support::RunUnderScript(script, [] {
        for (int pass = 0; pass < 1000000 && RunMainLoopPass() == 0; ++pass) {
        }
    });
    EXPECT_EQ(phaseAtAttack, phaseTactics);
    EXPECT_EQ(actorAtAttack, b.daimyo);
    EXPECT_EQ(warState.battleCastle, b.castle);
    EXPECT_EQ(warState.attackerHouse, castles[b.home].house);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "");
}

}  // namespace
