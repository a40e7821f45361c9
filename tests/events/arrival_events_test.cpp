// The events waiting at a castle: when the sword tournament is held, whom
// each bout sets against the player, what the prizes are, how the delivery
// ambush ends, and the tournament played through on the headless backend.
#include "events/arrival_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/world_invariants.h"
#include "tests/events/tournament_ready.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/storehouse.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::HandThePartyToTheComputer;
using testing_support::ScreenScript;

// Fixture for the arrival events, built on PersonalLifeTest: each test starts with an empty
// storehouse, a player retainer readied for the tournament, four prize and gear items made plain
// grade-1 items, names for items 104 and 142, and a fixed random seed. After each test, TearDown
// checks the world's invariants unless the test has set partialWorld_.
class ArrivalEventsTest : public testing_support::PersonalLifeTest {
protected:
    // The world after each test's run of the rules.
    void TearDown() override {
        // An empty report from the checker is a pass; any text it returns names what broke and
        // fails the test.
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    // The base SetUp runs first. Then the storehouse is cleared, so prize checks can expect a
    // count of exactly 1 for the item won.
    void SetUp() override {
        PersonalLifeTest::SetUp();
        std::memset(storehouse, 0, sizeof storehouse);
        player_ = AddRetainer({.familyName = "柳", .givenName = "弥助"});
        world_.SetPlayer(player_);
        // This comes after SetPlayer because the readying works on player_.
        ReadyForTheTournament();
        for (int item : {25, 104, 141, 142}) {
            itemDefs[item].kind = itemOther;
            itemDefs[item].grade = 1;
        }
        // These names match the award messages the screen tests wait for: 鬼丸 for the runner-up and
        // 雷切 for the champion.
        std::strcpy(itemNames[104], "鬼丸");
        std::strcpy(itemNames[142], "雷切");
        // The fixed seed makes bouts, prize draws and the ambush fight run the same way on every
        // run.
        KitSrand(5);
    }

    void ReadyForTheTournament() { testing_support::ReadyForTheTournament(player_); }

    // A person standing in for one of the tournament's models, outside the house.
    void PlaceModel(int id, const char* given, int state) {
        // Base martial arts of 70 and base stamina of 250 let the tests tell the model's own
        // record apart from the strengthened copy made of him. The full name is set to the given
        // name alone.
        persons[id].state = state;
        persons[id].birthYear = 1530;
        persons[id].baseMartialArts = 70;
        persons[id].baseStamina = 250;
        std::strcpy(familyNames[id], "塚原");
        std::strcpy(givenNames[id], given);
        std::strcpy(fullNames[id], given);
    }

    // The player holds the delivery of the castle's slot to the addressee, an ambush waiting.
    CastleRequest& HoldDelivery(int castle, int slot, int addressee) {
        // The game header points at the castle and request slot of the delivery the player holds;
        // the ambush check reads the request through these two values.
        gameHeader.deliveryCastle = castle;
        gameHeader.deliverySlot = slot;
        CastleRequest& r = castleRequests[castle][slot];
        r.kind = requestDelivery;
        r.target = addressee;
        // target2 of 1 marks the ambush as still to be fought. The "fought already" case and a won
        // ambush both leave 0.
        r.target2 = 1;
        return r;
    }

    void MakeStrong(int person) {
        // Current and base values are set together, so the fight uses the raised numbers at once.
        persons[person].martialArts = persons[person].baseMartialArts = 200;
        persons[person].stamina = persons[person].baseStamina = persons[person].currentStamina = 700;
    }

    int player_ = 0;
};

// --- when it is held ---

TEST_F(ArrivalEventsTest, TheTournamentIsHeldOnlyForThePlayerAtItsCastleInItsMonthAndPhase) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int other = AddRetainer();
    // Each case starts from a freshly readied world and makes one change to it. Only the unchanged
    // world holds the tournament.
    struct Case {
        const char* what;
        std::function<void()> change;
        int held;
    } cases[] = {
        {"all in place", [] {}, 1},
        {"the tale untold", [] { progressFlags[kDojoTaleToldFlag] = 0; }, 0},
        {"castle renamed", [] { std::strcpy(castleNames[kTournamentCastle], "鷹取城"); }, 0},
        {"elsewhere", [this] { persons[player_].location = castle_; }, 0},
        {"another month", [] { gameHeader.month = 8; }, 0},
        {"strategy phase", [] { gameHeader.phase = phaseStrategy; }, 0},
        {"someone else acting", [other] { uiState.actingPerson = other; persons[other].location = kTournamentCastle; }, 0},
    };
    for (const Case& c : cases) {
        ReadyForTheTournament();
        c.change();
        EXPECT_EQ(IsSwordTournamentHeld(), c.held) << c.what;
    }
}

// --- the opponents ---

TEST_F(ArrivalEventsTest, EarlyBoutsFightAQualifyingSwordsmanElseAMadeStandIn) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    // Expected values for the first three bouts when no real swordsman qualifies. A skill of -1
    // means that skill is not checked.
    struct Case {
        int bout, martialArts, stamina, item1, item2, skill1, skill2;
    } cases[] = {
        {0, 83, 280, 79, 85, -1, -1},
        {1, 86, 300, 81, 86, 11, -1},
        {2, 90, 320, 1, 87, 11, 215},
    };
    for (const Case& c : cases) {
        const int o = MakeTournamentOpponent(c.bout);
        // A made opponent takes a temporary person slot. ClearTemporaryPersons frees it again
        // before the next case.
        ASSERT_GE(o, kFirstTemporaryPerson) << c.bout;
        EXPECT_EQ(persons[o].baseMartialArts, c.martialArts) << c.bout;
        EXPECT_EQ(persons[o].baseStamina, c.stamina) << c.bout;
        EXPECT_EQ(persons[o].currentStamina, persons[o].stamina) << c.bout;
        EXPECT_EQ(persons[o].house, 0) << c.bout;
        EXPECT_EQ(persons[o].location, kTournamentCastle) << c.bout;
        EXPECT_EQ(personItems[o].held[0], c.item1) << c.bout;
        EXPECT_EQ(personItems[o].held[1], c.item2) << c.bout;
        if (c.skill1 > 0) {
            EXPECT_EQ(personSkills[o].skill[0], c.skill1) << c.bout;
        }
        if (c.skill2 > 0) {
            EXPECT_EQ(personSkills[o].skill[1], c.skill2) << c.bout;
        }
        EXPECT_EQ(personSkills[o].secretArt[0], 18) << c.bout;
        ClearTemporaryPersons();
    }
    // A plain fighter of 80 in play is fought as himself in the first bout.
    const int fighter = AddRetainer({.martialArts = 80});
    EXPECT_EQ(MakeTournamentOpponent(0), fighter);
}

TEST_F(ArrivalEventsTest, TheSemiFinalFallsBackOnAStrengthenedCopyOfItsSwordsman) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    // The model is tried both in play and absent. Either way bout 3 gets a temporary copy, raised
    // from the model's stamina of 250 to 300.
    for (int state : {personActive, personAbsent}) {
        PlaceModel(589, "上総", state);
        const int o = MakeTournamentOpponent(3);
        ASSERT_GE(o, kFirstTemporaryPerson) << state;
        EXPECT_EQ(persons[o].state, personActive) << state;
        EXPECT_EQ(persons[o].baseStamina, 300) << state;
        EXPECT_EQ(persons[o].currentStamina, persons[o].stamina) << state;
        EXPECT_EQ(personItems[o].held[0], 25);
        EXPECT_EQ(personItems[o].held[1], 104);
        EXPECT_EQ(personItems[o].held[2], 126);
        EXPECT_EQ(personSkills[o].skill[4], 238);
        EXPECT_EQ(std::string(familyNames[o]), std::string("塚原"));
        // Only a model who has left the world fights under the tournament's name for him.
        EXPECT_EQ(std::string(givenNames[o]) == "上総", state == personActive) << state;
        // Strengthening changes only the copy, never the model's own record.
        EXPECT_EQ(persons[589].baseStamina, 250);
        ClearTemporaryPersons();
    }
}

TEST_F(ArrivalEventsTest, TheFinalsModelIsTheFirstOfItsSwordsmenInPlay) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    // The final's model is the first of persons 187, 1146 and 1225 in that order who is still in
    // play. When none is, the copy is named 信房.
    struct Case {
        int inPlay187, inPlay1146, inPlay1225;
        const char* model;
    } cases[] = {
        {1, 1, 1, "一"}, {0, 1, 1, "二"}, {0, 0, 1, "三"}, {0, 0, 0, "信房"},
    };
    for (const Case& c : cases) {
        PlaceModel(187, "一", c.inPlay187 ? personActive : personDead);
        PlaceModel(1146, "二", c.inPlay1146 ? personActive : personAbsent);
        PlaceModel(1225, "三", c.inPlay1225 ? personActive : personAbsent);
        // Only person 187 knows the player. The copy is expected to know him when 187 is the
        // model, and also when no model is in play at all.
        acquaintance[187][player_] = acquaintance[player_][187] = 1;
        const int o = MakeTournamentOpponent(kTournamentFinal);
        ASSERT_GE(o, kFirstTemporaryPerson) << c.model;
        EXPECT_EQ(std::string(givenNames[o]), std::string(c.model));
        EXPECT_EQ(persons[o].baseMartialArts, 115);
        EXPECT_EQ(persons[o].baseStamina, 400);
        const int items[5] = {25, 104, 136, 127, 127}, skills[5] = {13, 146, 160, 238, 229},
                  arts[5] = {223, 241, 239, 223, 229};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(personItems[o].held[k], items[k]);
            EXPECT_EQ(personSkills[o].skill[k], skills[k]);
            EXPECT_EQ(personSkills[o].secretArt[k], arts[k]);
        }
        // With 1146 or 1225 as the model, the acquaintance with the player is not carried over.
        EXPECT_EQ(acquaintance[o][player_], (c.inPlay187 || (!c.inPlay1146 && !c.inPlay1225)) ? 1 : 0) << c.model;
        ClearTemporaryPersons();
    }
}

TEST_F(ArrivalEventsTest, NoOpponentIsMadeWhenEveryTemporarySlotIsTaken) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    PlaceModel(589, "上総", personActive);
    PlaceModel(187, "一", personActive);
    // Every temporary slot is made active, so there is nowhere to put a made opponent.
    for (int t = kFirstTemporaryPerson; t <= kLastTemporaryPerson; ++t) PlaceModel(t, "客", personActive);
    // Every bout gives 0, even though the models for bouts 3 and the final are in play.
    for (int bout = 0; bout < kTournamentBouts; ++bout) EXPECT_EQ(MakeTournamentOpponent(bout), 0) << bout;
}

// --- the prizes and the ambush ---

TEST_F(ArrivalEventsTest, PrizesGoToThoseWhoLackThemAndPayFameAndMerit) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    struct Case {
        const char* what;
        // The prize rules traced in these cases: the champion gets 142 unless he already holds it,
        // and then 141. When he holds both, a draw below 50 gives 142 and 50 or more gives 141.
        // The runner-up gets 104, else 25, and 104 again on a draw of 10 when he holds both. The
        // champion gains 500 fame and 1000 merit, the runner-up 250 and 500, and result 0 gets
        // nothing.
        int result, stored, carried, draw;  // draw: the next draw % 100, -1 none taken
        int item, fame, merit;
    } cases[] = {
        {"champion", 1, 0, 0, -1, 142, 500, 1000},
        {"champion storing 142", 1, 142, 0, -1, 141, 500, 1000},
        {"champion carrying 142", 1, 0, 142, -1, 141, 500, 1000},
        {"champion holding both, low draw", 1, 142, 141, 49, 142, 500, 1000},
        {"champion holding both, high draw", 1, 141, 142, 50, 141, 500, 1000},
        {"runner-up", 2, 0, 0, -1, 104, 250, 500},
        {"runner-up holding 104", 2, 104, 0, -1, 25, 250, 500},
        {"runner-up holding both", 2, 104, 25, 10, 104, 250, 500},
        {"no prize for a quit", 0, 0, 0, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(storehouse, 0, sizeof storehouse);
        std::memset(personItems[player_].held, 0, sizeof personItems[player_].held);
        // A stored item sits in the storehouse and a carried item in held slot 3. Both count as
        // already held.
        if (c.stored) storehouse[c.stored] = 1;
        if (c.carried) personItems[player_].held[3] = c.carried;
        persons[player_].fame = 100;
        persons[player_].martialMerit = 0;
        // Makes the next draw modulo 100 come out as c.draw.
        if (c.draw >= 0) testing_support::SeedNextDraw(100, c.draw);
        const int item = PickTournamentPrize(player_, c.result);
        EXPECT_EQ(item, c.item) << c.what;
        AwardTournamentPrize(player_, c.result, item);
        EXPECT_EQ(persons[player_].fame, 100 + c.fame) << c.what;
        EXPECT_EQ(persons[player_].martialMerit, c.merit) << c.what;
        if (c.item) {
            // The prize goes to the storehouse, so an item that was already stored ends with a
            // count of 2.
            EXPECT_EQ(storehouse[c.item], c.item == c.stored ? 2 : 1) << c.what;
        }
    }
}

TEST_F(ArrivalEventsTest, TheAmbushWaitsOnlyWhereTheHeldDeliverysAddresseeStands) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const int addressee = AddRetainer();
    // The delivery starts from a separate castle, while the player's selected castle is castle_.
    // The ambush waits only where the addressee stands at the selected castle.
    const int origin = world_.AddCastle(house_, scaleSmall, 100, 100, "葦原城");
    CastleRequest& r = HoldDelivery(origin, 1, addressee);
    uiState.selectedCastle = castle_;
    struct Case {
        const char* what;
        // Fields: the header's castle and slot, the request kind, the target2 flag, the
        // addressee's location, and whether an ambush is expected.
        int castle, slot, kind, flag, at, waiting;
    } cases[] = {
        {"waiting", origin, 1, requestDelivery, 1, castle_, 1},
        {"fought already", origin, 1, requestDelivery, 0, castle_, 0},
        {"addressee elsewhere", origin, 1, requestDelivery, 1, origin, 0},
        {"not a delivery", origin, 1, requestSearch, 1, castle_, 0},
        {"no delivery held", 0, 1, requestDelivery, 1, castle_, 0},
        {"saved slot out of range", origin, 6, requestDelivery, 1, castle_, 0},
        {"saved castle out of range", kCastleSlots, 1, requestDelivery, 1, castle_, 0},
    };
    for (const Case& c : cases) {
        gameHeader.deliveryCastle = c.castle;
        gameHeader.deliverySlot = c.slot;
        r.kind = c.kind;
        r.target2 = c.flag;
        persons[addressee].location = c.at;
        EXPECT_EQ(IsDeliveryAmbushWaiting(), c.waiting) << c.what;
    }
}

// --- on the headless backend ---

// The opponents of the running bout fall at the first blow.
void WeakenOpponents() {
    // Combatant slots 6 to 9 are the ones weakened here; empty slots, with person 0, are skipped.
    for (int k = 6; k <= 9; ++k)
        if (combatants[k].person > 0) combatants[k].hp = 1;
}

// The player enters and fights bout after bout through the command window,
// where his martial arts give him the first turn, until the bout lost
// (lostBout, 5 for none): there he is left to the computer with one hit
// point against an opponent who cannot miss him.
void EnterAndFight(ScreenScript& script, int lostBout, int playerId) {
    // Accepts the entry offer.
    script.WaitText("はい", 2000).Frames(3).Click("はい");
    // Bouts run up to and including lostBout. A lostBout at or past kTournamentBouts means every
    // bout is won.
    for (int bout = 0; bout < kTournamentBouts && bout <= lostBout; ++bout) {
        script.WaitText("体力", 3000);
        if (bout == lostBout) {
            // The setup for the losing bout runs once the bout's screen shows 体力, before the first
            // command is chosen.
            script.Do([playerId] {
                combatants[1].hp = 1;
                persons[playerId].martialArts = 1;
                HandThePartyToTheComputer();
            });
        } else {
            script.Do(WeakenOpponents);
        }
        // The fight and the announcer's word on it are over before the next bout opens.
        script.WaitText("攻撃", 400).Frames(3).Click("攻撃").Frames(150);
    }
}

// Fields: gold, fame and merit are the gains over 1000, 100 and 0. prize is the one item expected
// in the storehouse, 0 for none. lastMessage, when not null, is waited for and dismissed with
// Return.
struct TournamentCase {
    const char* name;
    bool enters;
    int lostBout;  // 5: champion
    int gold, fame, merit, prize;
    const char* lastMessage;
    bool slotsFull = false;  // no room to make an opponent
};

class TournamentScreenTest : public ArrivalEventsTest, public ::testing::WithParamInterface<TournamentCase> {};

// Runs the tournament offer through the screen, then checks the prizes and the clean-up, and that
// a second arrival brings nothing.
TEST_P(TournamentScreenTest, TheYearsOfferEndsInTheEntryPrizeOrTheFinalsPrize) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const TournamentCase& c = GetParam();
    MakeStrong(player_);
    persons[player_].fame = 100;
    persons[player_].martialMerit = 0;
    persons[player_].gold = 1000;
    // With 589 absent and 187 active, the semi-final and the final each fight a temporary copy.
    PlaceModel(589, "上総", personAbsent);
    PlaceModel(187, "一", personActive);
    uiState.sceneKind = kSceneStrategyMap;
    // With every slot taken, entering still pays the 500-gold entry prize but no bout opens, so
    // the script only answers yes.
    if (c.slotsFull)
        for (int t = kFirstTemporaryPerson; t <= kLastTemporaryPerson; ++t) PlaceModel(t, "客", personActive);
    ScreenScript script;
    if (c.slotsFull) {
        script.WaitText("はい", 2000).Frames(3).Click("はい");
    } else if (c.enters) {
        EnterAndFight(script, c.lostBout, player_);
    } else {
        script.WaitText("いいえ", 2000).Frames(3).Click("いいえ");
    }
    if (c.lastMessage != nullptr) script.WaitText(c.lastMessage, 6000).PressKey(kReturnScan);
    script.Start(6000);
    // The arrival events run while the script drives the screen. Finished reports whether every
    // scripted step was reached before the time limit.
    RunCastleArrivalEvents();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    script.Stop();
    EXPECT_EQ(progressFlags[kTournamentOfferedFlag], 1);
    EXPECT_EQ(persons[player_].gold, 1000 + c.gold);
    EXPECT_EQ(persons[player_].fame, 100 + c.fame);
    EXPECT_EQ(persons[player_].martialMerit, c.merit);
    // Only the prize item may be in the storehouse; every other item count stays 0.
    for (int item = 1; item < kItemSlots; ++item) EXPECT_EQ(storehouse[item], item == c.prize ? 1 : 0) << item;
    // Even a lost bout leaves the player uninjured.
    EXPECT_EQ(persons[player_].injury, injuryNone);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
    // After the event, every temporary person it made is set absent again. Slots the test filled
    // itself stay active.
    for (int t = kFirstTemporaryPerson; t <= kLastTemporaryPerson; ++t)
        EXPECT_EQ(persons[t].state, c.slotsFull ? personActive : personAbsent) << t;
    // Offered once a year: arriving again brings nothing.
    ScreenScript again;
    // Just a few idle frames: a second offer would block on its prompt and leave the gold or the
    // storehouse changed.
    again.Frames(5);
    again.Start(50);
    RunCastleArrivalEvents();
    again.Stop();
    EXPECT_EQ(persons[player_].gold, 1000 + c.gold);
}

// The case names also serve as the test names.
INSTANTIATE_TEST_SUITE_P(
    Tournament, TournamentScreenTest,
    ::testing::Values(TournamentCase{"Declined", false, 5, 0, 0, 0, 0, nullptr},
                      TournamentCase{"LostFirstBout", true, 0, 500, 0, 0, 0, "参加賞の金５００を貰いました。"},
                      TournamentCase{"LostFinal", true, 4, 0, 250, 500, 104, "賞品として鬼丸が下賜されました。"},
                      TournamentCase{"Champion", true, 5, 0, 500, 1000, 142, "賞品として雷切が下賜されました。"},
                      TournamentCase{"NoRoomForAnOpponent", true, 0, 500, 0, 0, 0, "参加賞の金５００を貰いました。", true}),
    [](const ::testing::TestParamInfo<TournamentCase>& info) { return info.param.name; });

// flag is the expected target2 after the run, and mainState the game state expected after the
// event.
struct AmbushCase {
    const char* name;
    bool wins, slotsFull;
    int flag, mainState;
};

class AmbushScreenTest : public ArrivalEventsTest, public ::testing::WithParamInterface<AmbushCase> {};

TEST_P(AmbushScreenTest, TheBearerFightsTheAssassinAtTheAddresseesCastle) {
    partialWorld_ = true;  // the fixture's houses hold castles or members without a head
    const AmbushCase& c = GetParam();
    // Marks the tournament as already offered, so only the ambush fires on arrival.
    progressFlags[kTournamentOfferedFlag] = 1;
    const int origin = world_.AddCastle(house_, scaleSmall, 100, 100, "葦原城");
    CastleRequest& r = HoldDelivery(origin, 2, AddRetainer());
    uiState.selectedCastle = persons[player_].location = castle_;
    uiState.sceneKind = kSceneStrategyMap;
    if (c.wins) {
        MakeStrong(player_);
    } else {
        persons[player_].martialArts = 1;
        persons[player_].stamina = persons[player_].currentStamina = 1;
    }
    // With no room for the assassin, no fight opens: the flag stays 1 and the turn goes on.
    if (c.slotsFull)
        for (int t = kFirstTemporaryPerson; t <= kLastTemporaryPerson; ++t) PlaceModel(t, "客", personActive);
    ScreenScript script;
    if (!c.slotsFull) {
        script.WaitText("体力", 3000);
        if (c.wins) script.Do(WeakenOpponents).WaitText("攻撃", 400).Frames(3).Click("攻撃");
        else script.Do(HandThePartyToTheComputer);
    }
    script.Start(3000);
    RunCastleArrivalEvents();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    script.Stop();
    // A won fight clears the flag to 0. A lost fight, or one that never happened, leaves it at 1.
    EXPECT_EQ(r.target2, c.flag);
    EXPECT_EQ(uiState.mainState, c.mainState);
    if (!c.slotsFull) {
        // A fight that took place leaves no temporary person active.
        for (int t = kFirstTemporaryPerson; t <= kLastTemporaryPerson; ++t) EXPECT_NE(persons[t].state, personActive) << t;
    }
}

// Losing the ambush ends the game through the player's death; winning returns to the strategy
// turn.
INSTANTIATE_TEST_SUITE_P(
    Ambush, AmbushScreenTest,
    ::testing::Values(AmbushCase{"Won", true, false, 0, GameState::strategyTurn},
                      AmbushCase{"Lost", false, false, 1, GameState::playerDeathEnding},
                      AmbushCase{"NoRoomForTheAssassin", true, true, 1, GameState::strategyTurn}),
    [](const ::testing::TestParamInfo<AmbushCase>& info) { return info.param.name; });

}  // namespace
