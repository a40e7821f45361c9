// The fixture of the engagement scene's tests: units 1 and 2 of two rival
// houses facing each other on an open field, the fight's records, master
// tables and the pool cleared, and a duel of one officer a side with an
// eager nameless officer beside side A's.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/engagement.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/scene_object.h"

namespace testing_support {

class EngagementDuelTest : public ::testing::Test {
public:
    static const int kCellA = 100;
    static const int kCellB = 101;

    void SetUp() override { Reset(); }
    void TearDown() override { KitScriptRand(nullptr, 0); }

    // The definitions a fight reads, empty: each test defines its own.
    static void ClearFightDefinitions() {
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(formationDefs, 0, sizeof formationDefs);
        std::memset(animFrames, 0, sizeof animFrames);
    }

    void Reset() {
        world_ = TestWorld();
        std::memset(battleUnits, 0, sizeof battleUnits);
        ClearFightDefinitions();
        ClearEngagementRecords();
        ClearSceneObjects();
        warState = WarState{};
        warState.background = 1;
        gameHeader.difficulty = difficultyAdvanced;
        MakeOpenFieldMap(0);
        own_ = world_.AddHouse("鷺沼");
        rival_ = world_.AddHouse("榊原");
        ownCastle_ = world_.AddCastle(own_);
        rivalCastle_ = world_.AddCastle(rival_);
        engagementContext.mode = engagementScene;
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 2;
        engagementContext.attackerCellDefence = 100;
        engagementContext.defenderCellDefence = 100;
        uiState.sceneScrollX = uiState.sceneScrollY = 160;
        KitScriptRand(nullptr, 0);
        KitSrand(4);
    }
    OfficerSlot& Seat(int unit, int slot, int soldiers) {
        const int side = unit == 1 ? sideA : sideB;
        const int officer = world_.AddPerson(side == sideA ? own_ : rival_,
                                             side == sideA ? ownCastle_ : rivalCastle_, statusRetainer);
        return SeatOfficer(unit, slot, officer, side, side == sideA ? own_ : rival_,
                           unit == 1 ? kCellA : kCellB, soldiers);
    }
    // Two units of one officer each, with a nameless second officer on side A
    // eager to join in (morale 200: half the draws let him), set up for the
    // scene with their figures.
    void SeatDuel() {
        Seat(1, 0, 1000);
        Seat(2, 0, 1000);
        OfficerSlot& eager = Seat(1, 1, 600);
        eager.officer = 0;
        eager.morale = 200;
        eager.moraleCap = 250;
        formationDefs[1].slots[1].column = 1;
        SetUpEngagementCombatants();
    }
    // Every later draw (count of them) gives 0: the rules' draws then come
    // out the same however many draws the animation spends.
    void ScriptZeros(int count = 20000) {
        zeros_.assign(count, 0);
        KitScriptRand(zeros_.data(), static_cast<int>(zeros_.size()));
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, rival_ = 0, ownCastle_ = 0, rivalCastle_ = 0;
    std::vector<int> zeros_;
};

}  // namespace testing_support
