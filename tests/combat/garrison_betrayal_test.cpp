// A castle attack that incites its garrison: which units inside face the
// test of their loyalty, when the inciting skill's bonus tips an officer
// over, and what goes over to the besiegers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "combat/skill_use.h"
#include "kit/kit.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace garrison_betrayal_test {

using testing_support::TestWorld;

const int kInciteSkill = 114;
const int kFireSkill = 113;
const int kFireEffect = 98;
const int kOtherInciteSkill = 140;  // another skill of the inciting effect
const int kInciteEffect = 114;
const int kCastleCell = 200;
const int kOtherCastleCell = 260;
const int kBesiegerCell = 199;
const int kUntouched = 4242;  // a scripted draw nothing should reach

// 鷹森 (21 castles, ten times the soldiers) besieges 椎名's only castle.
// Unit 1 is the besiegers' commander beside the castle, unit 2 the holders'
// commander inside; unit 3 a garrison unit inside, led by an ambitious
// retainer who thinks little of his lord.
class GarrisonBetrayalTest : public ::testing::Test {
public:
    void SetUp() override {
        world_ = TestWorld();
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(&engagementContext, 0, sizeof engagementContext);
        std::memset(combatants, 0, sizeof combatants);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        warState = WarState{};
        warState.background = 1;
        warState.daysElapsed = 3;
        warState.attackerSoldiers = 1000;
        warState.defenderSoldiers = 100;
        MakeOpenFieldMap(0);
        besieger_ = world_.AddHouse("鷹森");
        holder_ = world_.AddHouse("椎名");
        camp_ = world_.AddCastle(besieger_, scaleLarge, 800, 200);
        keep_ = world_.AddCastle(holder_, scaleLarge, 200, 200);
        houses[besieger_].castleCount = 21;
        houses[holder_].castleCount = 1;
        besiegerLord_ = world_.AddPerson(besieger_, camp_, statusDaimyo);
        holderLord_ = world_.AddPerson(holder_, keep_, statusDaimyo);
        warState.attackerLord = besiegerLord_;
        warState.defenderLord = holderLord_;
        for (int cell : {kCastleCell, kOtherCastleCell}) {
            battleMap[cell].terrain = terrainCastle;
            battleMap[cell].castle = keep_;
            battleMap[cell].castleDefence = battleMap[cell].castleDefenceMax = 500;
        }
        Seat(1, 0, sideAttacker, besiegerLord_, kBesiegerCell, slotOnField);
        Seat(2, 0, sideDefender, holderLord_, kCastleCell, slotInBase);
        warState.attackerCommanderUnit = 1;
        warState.defenderCommanderUnit = 2;
        traitor_ = Tempted();
        Seat(3, 0, sideDefender, traitor_, kCastleCell, slotInBase);
        skillDefs[kInciteSkill].effect1 = kInciteEffect;
        skillDefs[kOtherInciteSkill].effect1 = kInciteEffect;
        skillDefs[kFireSkill].effect1 = kFireEffect;
        for (int e : {kInciteEffect, kFireEffect}) {
            effectDefs[e].percent = 100;
            effectDefs[e].power = 100;
        }
        KitScriptRand(nullptr, 0);
    }
    void TearDown() override { KitScriptRand(nullptr, 0); }

    // A retainer of the holding lord whose score reaches the cap of 50.
    int Tempted() {
        const int p = world_.AddPerson(holder_, keep_, statusRetainer, {.superior = holderLord_, .politics = 80});
        persons[p].ambition = 10;
        persons[p].fidelity = 1;
        persons[p].rewardBias = 1;
        affinity[p][holderLord_] = 0;
        return p;
    }
    // Steady enough that only the inciting skill's bonus moves him.
    void SteadyButNotProof(int p) {
        persons[p].fidelity = 10;
        affinity[p][holderLord_] = 50;
    }
    OfficerSlot& Seat(int unit, int slot, int side, int officer, int cell, int status) {
        OfficerSlot& s = testing_support::SeatOfficer(unit, slot, officer, side,
                                                      side == sideAttacker ? besieger_ : holder_, cell, 300);
        s.cell = cell;
        s.status = status;
        s.originCastle = side == sideAttacker ? camp_ : keep_;
        // The garrison stands inside: the cell's occupant is whoever holds it.
        if (slot == 0 && status == slotInBase) battleMap[cell].occupant = 0;
        return s;
    }
    // Every draw of the check comes out at 0: a score above 0 always wins.
    void DrawsAlwaysLow() {
        draws_.assign(400, 0);
        draws_.push_back(kUntouched);
        KitScriptRand(draws_.data(), static_cast<int>(draws_.size()));
    }
    bool WentOver(int unit, int slot) const { return battleUnits[unit].slot[slot].side == sideAttacker; }

    TestWorld world_;
    int besieger_ = 0, holder_ = 0, camp_ = 0, keep_ = 0, besiegerLord_ = 0, holderLord_ = 0, traitor_ = 0;
    std::vector<int> draws_;
};

TEST_F(GarrisonBetrayalTest, WhoInTheGarrisonIsTestedAndWhoGoesOver) {
    enum Outcome { kStays, kLeaderTakesTheUnit, kMemberLeaves };
    struct Case {
        const char* what;
        int skill;
        std::function<void(GarrisonBetrayalTest&)> set;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"incited, a tempted leader", kInciteSkill, [](GarrisonBetrayalTest&) {}, kLeaderTakesTheUnit},
        {"a steady leader, incited", kInciteSkill,
         [](GarrisonBetrayalTest& t) { t.SteadyButNotProof(t.traitor_); }, kLeaderTakesTheUnit},
        {"a steady leader, the same effect under another skill", kOtherInciteSkill,
         [](GarrisonBetrayalTest& t) { t.SteadyButNotProof(t.traitor_); }, kStays},
        {"a steady leader, another castle skill", kFireSkill,
         [](GarrisonBetrayalTest& t) { t.SteadyButNotProof(t.traitor_); }, kStays},
        {"a unit that already changed sides", kInciteSkill,
         [](GarrisonBetrayalTest& t) {
             battleUnits[3].slot[0].defected = 1;
             t.Seat(3, 1, sideDefender, t.Tempted(), kCastleCell, slotInBase);
         },
         kStays},
        {"the holders' commander unit", kInciteSkill, [](GarrisonBetrayalTest&) { warState.defenderCommanderUnit = 3; },
         kStays},
        {"the besiegers' commander unit", kInciteSkill,
         [](GarrisonBetrayalTest&) { warState.attackerCommanderUnit = 3; }, kStays},
        {"a castle lord leads, a tempted member follows him", kInciteSkill,
         [](GarrisonBetrayalTest& t) {
             persons[t.traitor_].status = statusCastleLord;
             t.Seat(3, 1, sideDefender, t.Tempted(), kCastleCell, slotInBase);
         },
         kMemberLeaves},
    };
    for (const Case& c : cases) {
        SetUp();
        c.set(*this);
        const int member = battleUnits[3].slot[1].officer;
        engagementContext.skill = c.skill;
        DrawsAlwaysLow();
        RunGarrisonBetrayalChecks(3);
        switch (c.outcome) {
            case kStays:
                EXPECT_FALSE(WentOver(3, 0)) << c.what;
                EXPECT_EQ(persons[traitor_].house, holder_) << c.what;
                EXPECT_EQ(battleUnits[3].slot[1].officer, member) << c.what;
                EXPECT_EQ(battleUnits[4].slot[0].status, slotEmpty) << c.what;
                // Nobody was even tested: not one draw was taken.
                EXPECT_EQ(KitRand(), 0) << c.what;
                break;
            case kLeaderTakesTheUnit:
                EXPECT_TRUE(WentOver(3, 0)) << c.what;
                EXPECT_EQ(battleUnits[3].slot[0].house, besieger_) << c.what;
                EXPECT_EQ(battleUnits[3].slot[0].defected, 1) << c.what;
                EXPECT_EQ(persons[traitor_].house, besieger_) << c.what;
                EXPECT_EQ(persons[traitor_].superior, besiegerLord_) << c.what;
                // He leaves the castle for the field beside it.
                EXPECT_EQ(battleUnits[3].slot[0].status, slotOnField) << c.what;
                break;
            case kMemberLeaves:
                EXPECT_FALSE(WentOver(3, 0)) << c.what;
                EXPECT_EQ(battleUnits[3].slot[1].status, slotEmpty) << c.what;
                EXPECT_EQ(battleUnits[4].slot[0].officer, member) << c.what;
                EXPECT_TRUE(WentOver(4, 0)) << c.what;
                EXPECT_EQ(persons[member].house, besieger_) << c.what;
                break;
        }
    }
}

// The inciting skill on the castle cell: the garrison inside is tested, the
// unit that holds the cell against the attack and a garrison elsewhere are
// not; a skill of another effect tests no one.
TEST_F(GarrisonBetrayalTest, OnlyTheGarrisonOfTheStruckCellBesidesItsHolderIsTested) {
    struct Case {
        int skill;
        bool garrisonTurns;
    } cases[] = {{kInciteSkill, true}, {kOtherInciteSkill, true}, {kFireSkill, false}, {0, false}};
    for (const Case& c : cases) {
        SetUp();
        const int holderOfCell = Tempted();
        Seat(4, 0, sideDefender, holderOfCell, kCastleCell, slotInBase);
        const int elsewhere = Tempted();
        Seat(5, 0, sideDefender, elsewhere, kOtherCastleCell, slotInBase);
        engagementContext.attackerUnit = 1;
        engagementContext.defenderUnit = 4;
        engagementContext.skill = c.skill;
        engagementContext.targetCell = kCastleCell;
        SetUpSkillUseCombatants();
        DrawsAlwaysLow();
        ResolveSkillOnCastle();
        EXPECT_EQ(WentOver(3, 0), c.garrisonTurns) << "skill " << c.skill;
        EXPECT_EQ(persons[traitor_].house, c.garrisonTurns ? besieger_ : holder_) << "skill " << c.skill;
        EXPECT_FALSE(WentOver(4, 0)) << "skill " << c.skill;
        EXPECT_FALSE(WentOver(5, 0)) << "skill " << c.skill;
        EXPECT_EQ(persons[holderOfCell].house, holder_) << "skill " << c.skill;
        EXPECT_EQ(persons[elsewhere].house, holder_) << "skill " << c.skill;
        EXPECT_FALSE(WentOver(2, 0)) << "skill " << c.skill;
        EXPECT_LT(battleMap[kCastleCell].castleDefence, 500) << "skill " << c.skill;
    }
}

}  // namespace garrison_betrayal_test
