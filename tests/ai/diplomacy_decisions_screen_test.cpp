// A computer daimyo's proposals reach the player, a daimyo of the sample
// world, through the proposal window: his answer decides, and a refusal is
// not put to him again in the same turn.
#include <gtest/gtest.h>

#include <functional>

#include "ai/diplomacy_decisions.h"
#include "diplomacy/diplomacy.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;

// The player heads his sample-world house; the first computer house whose
// castles border his (N) is made to like him and nobody else, its daimyo
// rested and its treasury full.
class ProposalFromComputerTest : public testing_support::CheckedWorldTest {
protected:
    // Builds the scene in a fixed order: the player is placed first because the neighbour search
    // needs his house; the chosen house's relations are then wiped, and finally the neighbour's
    // head is made the acting person, standing in his rested and rich home castle.
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        player_ = testing_support::PlayAsSampleDaimyo(phaseStrategy);
        ASSERT_GT(player_, 0);
        gameHeader.daimyoDiplomacyForbidden = 0;
        playerHouse_ = persons[player_].house;
        playerSeat_ = persons[player_].location;
        // The neighbour table is rebuilt for each candidate, and the loop stops at the first house
        // that borders the player's. So table_ ends up holding the chosen neighbour's table, which
        // the tests pass on to ChooseDiplomaticProposal.
        for (int h = 1; h <= kLastHouse && neighbour_ == 0; ++h) {
            const int head = houses[h].head;
            if (h == playerHouse_ || head <= 0 || head >= personLimit || persons[head].house != h) continue;
            if (!IsCastleOnMap(persons[head].homeCastle)) continue;
            BuildHouseNeighbourTable(table_, h);
            if (table_.entries[playerHouse_].neighbour) neighbour_ = h;
        }
        ASSERT_GT(neighbour_, 0) << "no computer house borders the player's";
        head_ = houses[neighbour_].head;
        seat_ = persons[head_].homeCastle;
        // Clears every relation either house has with any house, slot 0 included, in both
        // directions. No third house's treaty, friendship, cooldown or marriage is left to sway
        // the computer's choice.
        for (int h = 0; h <= kLastHouse; ++h) {
            for (HouseRelation* r : {&houseRelations[neighbour_][h], &houseRelations[h][neighbour_],
                                     &houseRelations[playerHouse_][h], &houseRelations[h][playerHouse_]}) {
                r->treaty = treatyNone;
                r->friendship = 0;
                r->refusalCooldown = 0;
                r->married = 0;
            }
        }
        // Only the pair's own friendship is raised to 150; every other relation of theirs stays at
        // 0.
        Both([](HouseRelation& r) { r.friendship = 150; });
        houses[neighbour_].targetHouse = 0;
        houses[playerHouse_].targetHouse = 0;
        houses[neighbour_].castleCount = houses[playerHouse_].castleCount = 1;
        for (int a : {player_, head_}) {
            persons[a].grudgeTarget = 0;
            persons[a].notoriety = 0;
        }
        affinity[player_][head_] = affinity[head_][player_] = 100;
        castles[seat_].gold = 50000;
        castles[seat_].provisions = 1000000;
        Person& d = persons[head_];
        d.actionPoints = 400;
        d.duty = dutyNone;
        d.location = seat_;
        uiState.actingPerson = head_;
        uiState.actingHouse = neighbour_;
        uiState.selectedCastle = seat_;
    }

    // Applies one change to both directions of the relation between the neighbour and the player's
    // house, keeping the two halves alike.
    void Both(const std::function<void(HouseRelation&)>& change) {
        change(houseRelations[neighbour_][playerHouse_]);
        change(houseRelations[playerHouse_][neighbour_]);
    }

    // The computer turn, answered once with the button; every window the
    // player sees afterwards fails the test through the script's end.
    void Answer(const char* button, const std::function<void()>& turn) {
        // The same text is waited for for up to 3000 frames and then clicked. Each case's button
        // must therefore be a label that the proposal window really shows.
        ScreenScript script;
        script.WaitText(button, 3000).Frames(2).Click(button);
        RunUnderScript(script, turn);
        // A non-zero quit flag means the script ended on an unexpected window; the shown texts are
        // printed to tell which one.
        EXPECT_EQ(uiState.quitFlag, 0) << DescribeShownTexts();
    }

    HeadlessGame game_;
    HouseNeighbourTable table_{};
    int player_ = 0, playerHouse_ = 0, playerSeat_ = 0;
    int neighbour_ = 0, head_ = 0, seat_ = 0;
};

TEST_F(ProposalFromComputerTest, AnAllianceAcceptedIsMirroredAndARefusalCoolsTheProposer) {
    const struct {
        const char* button;
        int treaty, cooldown;
    } cases[] = {{"受諾", treatyAlliance, 0}, {"拒否", treatyNone, 2}};
    // The relation and the head's points are reset before each case, so the refusal case does not
    // inherit the alliance made by the acceptance.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Both([](HouseRelation& r) {
            r.treaty = treatyNone;
            r.refusalCooldown = 0;
        });
        persons[head_].actionPoints = 400;
        Answer(c.button, [this] { ChooseDiplomaticProposal(table_, diplomacyAlliance); });
        // An accepted alliance must appear from both sides. A refusal leaves no treaty and puts a
        // cooldown of 2 on the proposer's side only.
        EXPECT_EQ(houseRelations[neighbour_][playerHouse_].treaty, c.treaty);
        EXPECT_EQ(houseRelations[playerHouse_][neighbour_].treaty, c.treaty);
        EXPECT_EQ(houseRelations[neighbour_][playerHouse_].refusalCooldown, c.cooldown);
    }
}

// The player's house is tiny and obscure beside the neighbour's.
TEST_F(ProposalFromComputerTest, ASubmissionDemandAcceptedMakesHisHouseAVassal) {
    const struct {
        const char* button;
        int treaty, cooldown;
    } cases[] = {{"拒否", treatyNone, 2}, {"受諾", treatyVassal, 0}};
    // The sizes, fames and cooldown are reset in every case, because the refusal comes first and
    // the acceptance must start from a cooldown of 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        houses[neighbour_].castleCount = 20;
        houses[playerHouse_].castleCount = 1;
        houses[neighbour_].fame = 10000;
        houses[playerHouse_].fame = 0;
        persons[player_].ambition = 1;
        Both([](HouseRelation& r) { r.refusalCooldown = 0; });
        persons[head_].actionPoints = 400;
        Answer(c.button, [this] { ChooseDiplomaticProposal(table_, diplomacySubmission); });
        // The vassal treaty is checked only from the neighbour's side.
        EXPECT_EQ(houseRelations[neighbour_][playerHouse_].treaty, c.treaty);
        EXPECT_EQ(houseRelations[neighbour_][playerHouse_].refusalCooldown, c.cooldown);
    }
}

// The neighbour's home castle is short of gold; the player's castle is his
// house's only rich one, and the two houses are allies.
TEST_F(ProposalFromComputerTest, AnAidRequestAcceptedMovesHisGold) {
    const struct {
        const char* button;
        int given, cooldown;
    } cases[] = {{"拒否", 0, 2}, {"受諾", 3000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case restores the alliance at friendship 150 with no debt.
        Both([](HouseRelation& r) {
            r.treaty = treatyAlliance;
            r.friendship = 150;
            r.refusalCooldown = 0;
            r.debt = 0;
        });
        // Every castle of the player's house is emptied of gold, and then only his seat gets
        // 50000, so the aid can come only from there. An acceptance leaves 50000 - 3000 = 47000; a
        // refusal leaves 50000.
        for (int k = 1; k <= kLastCastle; ++k)
            if (castles[k].house == playerHouse_) castles[k].gold = 0;
        castles[playerSeat_].gold = 50000;
        castles[playerSeat_].provisions = 1000000;
        // The neighbour's seat is held at 1000 gold, which makes it the weak castle that asks for
        // aid.
        castles[seat_].gold = 1000;
        persons[head_].actionPoints = 400;
        Answer(c.button, [] { RequestAidWhenWeak(); });
        EXPECT_EQ(castles[playerSeat_].gold, 50000 - c.given);
        EXPECT_EQ(houseRelations[neighbour_][playerHouse_].refusalCooldown, c.cooldown);
    }
}

}  // namespace
