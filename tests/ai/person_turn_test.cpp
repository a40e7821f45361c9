// The computer person's turn: which routine runs for his phase and status,
// the castles he runs, the policies he raises, the end of his turn and the
// progress panel between turns.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/person_turn.h"
#include "ai/personal_phase.h"
#include "ai/war_decision.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

using testing_support::HeadlessGame;
using testing_support::TestWorld;

namespace {

const uint32_t kBarColour = 0x3232C8;  // (50, 50, 200)

// A computer person's turn comes up: main state 1 with him acting.
void StartTurnOf(int person, int phase) {
    KitSrand(7);
    uiState.quitFlag = 0;
    uiState.mainState = GameState::strategyTurn;
    uiState.actingPerson = person;
    gameHeader.phase = phase;
}

// The same, in the middle of a phase: the progress panel is not due, so the
// turn needs no window.
void StartQuietTurnOf(int person, int phase) {
    StartTurnOf(person, phase);
    gameHeader.thinkingPanelCountdown = 5;
}

// No window picture or cursor sprite over the pixels a test reads.
void UsePlainScreen() {
    windowBackgroundPicture = 0;
    windowBorderPicture = 0;
    uiSheet = 0;
}

TEST(AiPersonTurn, PhaseAndStatusChooseTheRoutine) {
    struct Case {
        int phase, status;
        ComputerTurnRoutine routine;
    };
    const Case cases[] = {
        {phaseStrategy, statusDaimyo, RunDaimyoStrategyTurn},
        {phaseStrategy, statusCorpsCommander, RunCommanderStrategyTurn},
        {phaseStrategy, statusCastleLord, RunCastleLordStrategyTurn},
        {phaseStrategy, statusRetainer, RunRetainerStrategyTurn},
        {phaseStrategy, statusMasterless, nullptr},
        {phaseTactics, statusDaimyo, RunDaimyoTacticsTurn},
        {phaseTactics, statusCorpsCommander, RunCommanderTacticsTurn},
        {phaseTactics, statusCastleLord, RunCastleLordTacticsTurn},
        {phaseTactics, statusRetainer, nullptr},
        {phaseTactics, statusMasterless, RunRoninTacticsTurn},
        {phasePersonal, statusDaimyo, RunDaimyoPersonalTurn},
        {phasePersonal, statusCorpsCommander, RunCorpsCommanderPersonalTurn},
        {phasePersonal, statusCastleLord, RunCastleLordPersonalTurn},
        {phasePersonal, statusRetainer, RunRetainerPersonalTurn},
        {phasePersonal, statusMasterless, RunMasterlessPersonalTurn},
        {3, statusDaimyo, nullptr},
        {-1, statusDaimyo, nullptr},
        {phaseStrategy, 5, nullptr},
        {phasePersonal, -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetComputerTurnRoutine(c.phase, c.status), c.routine)
            << "phase " << c.phase << " status " << c.status;
    }
    // No world check after this run: its castles are developed by hand past the room their clamp leaves.
}

TEST(AiPersonTurn, CastlesInChargeAreTheHousesInTheCorpsWithNoOtherLord) {
    TestWorld world;
    const int house = world.AddHouse();
    const int other = world.AddHouse();
    const int direct = world.AddCastle(house);
    const int corps = world.AddCastle(house);
    const int foreign = world.AddCastle(other);
    const int daimyo = world.AddPerson(house, direct, statusDaimyo);
    const int commander = world.AddPerson(house, corps, statusCorpsCommander, {.superior = daimyo});
    world.AssignCorps(corps, commander);
    const int lorded = world.AddCastle(house);
    const int lord = world.AddPerson(house, lorded, statusCastleLord, {.superior = daimyo});
    const int lordless = world.AddCastle(house);
    const int gone = world.AddCastle(house);
    castles[gone].exists = 0;

    struct Case {
        int castle, house, corps, person, expected;
    };
    const Case cases[] = {
        {direct, house, 0, daimyo, 1},        // he is its lord
        {lordless, house, 0, daimyo, 1},      // no lord
        {lorded, house, 0, daimyo, 0},        // a castle lord runs it
        {lorded, house, 0, lord, 1},
        {corps, house, 0, daimyo, 0},         // in a corps, not ruled directly
        {corps, house, commander, commander, 1},
        {direct, house, commander, commander, 0},
        {foreign, house, 0, daimyo, 0},
        {foreign, 0, 0, 0, 0},                // the masterless "house" owns nothing
        {gone, house, 0, daimyo, 0},          // no longer on the map
        {0, house, 0, daimyo, 0},
        {kLastCastle + 1, house, 0, daimyo, 0},
        {-3, house, 0, daimyo, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCastleInPersonsCharge(c.castle, c.house, c.corps, c.person), c.expected)
            << "castle " << c.castle << " corps " << c.corps << " person " << c.person;
    }
    // No world check after this run: its houses hold castles or members without a head.
}

// The turn ends the same way whatever routine ran: he is counted, goes home
// and hands over to the turn engine. A retainer's tactics turn is only that.
TEST(AiPersonTurn, TurnEndsWithActedFlagHomeAndNextTurn) {
    struct Case {
        int phase, status;
    };
    const Case cases[] = {
        {phaseTactics, statusRetainer},     {phaseTactics, statusMasterless},
        {phaseStrategy, statusRetainer},    {phaseStrategy, statusCastleLord},
        {phaseStrategy, statusDaimyo},      {phaseTactics, statusCorpsCommander},
        {phasePersonal, statusDaimyo},      {phasePersonal, statusMasterless},
    };
    for (const Case& c : cases) {
        TestWorld world;
        const int house = c.status == statusMasterless ? 0 : world.AddHouse();
        const int home = world.AddCastle(house);
        const int away = world.AddCastle(0);
        const int person = world.AddPerson(house, home, c.status);
        persons[person].location = away;
        gameHeader.actorsDone = 6;
        StartQuietTurnOf(person, c.phase);

        RunComputerPersonTurn();

        EXPECT_EQ(uiState.mainState, GameState::nextTurn) << c.phase << "/" << c.status;
        EXPECT_EQ(uiState.actingHouse, house) << c.phase << "/" << c.status;
        EXPECT_EQ(persons[person].actedThisTurn, 1) << c.phase << "/" << c.status;
        EXPECT_EQ(persons[person].location, home) << c.phase << "/" << c.status;
        EXPECT_EQ(gameHeader.actorsDone, 7) << c.phase << "/" << c.status;
        EXPECT_EQ(gameHeader.thinkingPanelCountdown, 4) << c.phase << "/" << c.status;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// After a battle that opens the tactics phase nobody is acting yet: the turn
// hands straight back without making the nameless person act.
TEST(AiPersonTurn, NamelessOrUnknownActingPersonHandsStraightBack) {
    HeadlessGame game;
    for (int acting : {kNamelessPerson, -1, kPersonSlots}) {
        TestWorld world;
        const int house = world.AddHouse();
        const int home = world.AddCastle(house);
        const int away = world.AddCastle(house);
        persons[0].state = personActive;
        persons[0].house = house;
        persons[0].status = statusDaimyo;
        persons[0].homeCastle = home;
        persons[0].location = away;
        castles[away].policy = policyManual;
        Person before;
        std::memcpy(&before, &persons[0], sizeof before);
        gameHeader.actorsDone = 4;
        gameHeader.thinkingPanelCountdown = 0;
        const int frames = HeadlessFrameCount();
        StartTurnOf(acting, phaseTactics);

        RunComputerPersonTurn();

        EXPECT_EQ(uiState.mainState, GameState::nextTurn) << acting;
        EXPECT_EQ(std::memcmp(&before, &persons[0], sizeof before), 0) << acting;
        EXPECT_EQ(castles[away].policy, policyManual) << acting;
        EXPECT_EQ(gameHeader.actorsDone, 4) << acting;
        EXPECT_EQ(HeadlessFrameCount(), frames) << acting;
    }
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(AiPersonTurn, QuitFlagLeavesTheTurnAlone) {
    TestWorld world;
    const int house = world.AddHouse();
    const int home = world.AddCastle(house);
    const int away = world.AddCastle(house);
    const int retainer = world.AddPerson(house, home, statusRetainer);
    persons[retainer].location = away;
    StartQuietTurnOf(retainer, phaseTactics);
    uiState.quitFlag = 1;

    RunComputerPersonTurn();
    uiState.quitFlag = 0;

    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(persons[retainer].actedThisTurn, 0);
    EXPECT_EQ(persons[retainer].location, away);
    EXPECT_EQ(gameHeader.actorsDone, 0);
    // No world check after this run: its houses hold castles or members without a head.
}

// The window closed while a castle lord's turn tells the player of the goods
// his castle sends him, its magistrates' budgets still set aside: the game
// ends with that pass of the main loop, and no later state (no other
// person's turn, no month end, no save) reads the castle again.
TEST(AiPersonTurn, AWindowClosedDuringACastlesTurnEndsTheGame) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    const int house = world.AddHouse();
    const int capital = world.AddCastle(house);
    const int home = world.AddCastle(house);
    const int held = world.AddCastle(house);
    const int daimyo = world.AddPerson(house, capital, statusDaimyo);
    const int lord = world.AddPerson(house, home, statusCastleLord, {.superior = daimyo});
    world.SetPlayer(world.AddPerson(house, held, statusCastleLord,
                                    {.superior = daimyo, .familyName = "柳", .givenName = "弥助"}));
    castles[home].policy = policyFree;
    castles[home].gold = 200000;
    castles[held].gold = 0;
    persons[lord].actionPoints = 200;
    StartQuietTurnOf(lord, phaseStrategy);
    const StateHandler saved = GetStateHandler(GameState::strategyTurn);
    SetStateHandler(GameState::strategyTurn, RunComputerPersonTurn);

    testing_support::ScreenScript script;
    script.WaitText("「", 2000).CloseWindow();
    int pass = 0;
    testing_support::RunUnderScript(script, [&] { pass = RunMainLoopPass(); });
    SetStateHandler(GameState::strategyTurn, saved);

    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_GT(castles[home].reservedGold, 0) << "the window closed while budgets were set aside";
    EXPECT_EQ(pass, -1) << "the main loop goes on after the window closed";
    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(RunMainLoopPass(), -1);
    uiState.quitFlag = 0;
    // No world check after this run: the game it belonged to has ended.
}

// Defend and transport included, a daimyo's directly ruled castles are the
// computer's to run; castles the player holds keep the player's policy.
TEST(AiPersonTurn, DaimyoFreesEveryCastleHeRulesDirectly) {
    TestWorld world;
    const int house = world.AddHouse();
    const int other = world.AddHouse();
    const int home = world.AddCastle(house);
    const int defend = world.AddCastle(house);
    const int transport = world.AddCastle(house);
    const int manual = world.AddCastle(house);
    const int players = world.AddCastle(house);
    const int corps = world.AddCastle(house);
    const int foreign = world.AddCastle(other);
    const int daimyo = world.AddPerson(house, home, statusDaimyo);
    const int player = world.AddPerson(house, players, statusCastleLord, {.superior = daimyo});
    const int commander = world.AddPerson(house, corps, statusCorpsCommander, {.superior = daimyo});
    world.AssignCorps(corps, commander);
    world.SetPlayer(player);
    castles[home].policy = policyManual;
    castles[defend].policy = policyDefend;
    castles[transport].policy = policyTransport;
    castles[manual].policy = policyManual;
    castles[players].policy = policyDefend;
    castles[corps].policy = policyManual;
    castles[foreign].policy = policyDefend;
    StartQuietTurnOf(daimyo, phasePersonal);

    RunComputerPersonTurn();

    EXPECT_EQ(castles[home].policy, policyFree);
    EXPECT_EQ(castles[defend].policy, policyFree);
    EXPECT_EQ(castles[transport].policy, policyFree);
    EXPECT_EQ(castles[manual].policy, policyFree);
    EXPECT_EQ(castles[players].policy, policyDefend);
    EXPECT_EQ(castles[corps].policy, policyManual);
    EXPECT_EQ(castles[foreign].policy, policyDefend);
    // No world check after this run: its houses hold castles or members without a head.
}

// A corps commander's castles take the policy of the castle he stands in; a
// manual one there becomes free first.
TEST(AiPersonTurn, CommanderSpreadsHisCastlesPolicyOverHisCorps) {
    struct Case {
        int standing, expected;
    };
    const Case cases[] = {{policyDefend, policyDefend}, {policyManual, policyFree},
                          {policyTransport, policyTransport}};
    for (const Case& c : cases) {
        TestWorld world;
        const int house = world.AddHouse();
        const int capital = world.AddCastle(house);
        const int base = world.AddCastle(house);
        const int second = world.AddCastle(house);
        const int players = world.AddCastle(house);
        const int otherCorps = world.AddCastle(house);
        const int daimyo = world.AddPerson(house, capital, statusDaimyo);
        const int commander = world.AddPerson(house, base, statusCorpsCommander, {.superior = daimyo});
        const int player = world.AddPerson(house, players, statusCastleLord, {.superior = commander});
        const int rival = world.AddPerson(house, otherCorps, statusCorpsCommander, {.superior = daimyo});
        world.AssignCorps(base, commander);
        world.AssignCorps(second, commander);
        world.AssignCorps(players, commander);
        world.AssignCorps(otherCorps, rival);
        world.SetPlayer(player);
        castles[capital].policy = policyManual;
        castles[base].policy = c.standing;
        castles[second].policy = policyFree;
        castles[players].policy = policyManual;
        castles[otherCorps].policy = policyManual;
        StartQuietTurnOf(commander, phasePersonal);

        RunComputerPersonTurn();

        EXPECT_EQ(castles[base].policy, c.expected) << c.standing;
        EXPECT_EQ(castles[second].policy, c.expected) << c.standing;
        EXPECT_EQ(castles[players].policy, policyManual) << c.standing;
        EXPECT_EQ(castles[otherCorps].policy, policyManual) << c.standing;
        EXPECT_EQ(castles[capital].policy, policyManual) << c.standing;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Each castle sequence ends by putting the magistrate budgets held back
// during it into the treasury again, so the castles a lord ran are the ones
// whose gold grew by their reserve.
TEST(AiPersonTurn, StrategyTurnRunsTheCastlesTheLordRunsHimself) {
    TestWorld world;
    const int house = world.AddHouse();
    const int other = world.AddHouse();
    const int capital = world.AddCastle(house);
    const int lordless = world.AddCastle(house);
    const int lorded = world.AddCastle(house);
    const int base = world.AddCastle(house);
    const int corpsLordless = world.AddCastle(house);
    const int corpsLorded = world.AddCastle(house);
    const int foreign = world.AddCastle(other);
    const int daimyo = world.AddPerson(house, capital, statusDaimyo);
    world.AddPerson(house, lorded, statusCastleLord, {.superior = daimyo});
    const int commander = world.AddPerson(house, base, statusCorpsCommander, {.superior = daimyo});
    world.AddPerson(house, corpsLorded, statusCastleLord, {.superior = commander});
    world.AssignCorps(base, commander);
    world.AssignCorps(corpsLordless, commander);
    world.AssignCorps(corpsLorded, commander);
    world.AddPerson(other, foreign, statusDaimyo);
    world.SetPlayer(world.AddPerson(other, foreign, statusRetainer));

    struct Case {
        int person;
        int ran[2];
    };
    const Case cases[] = {{daimyo, {capital, lordless}}, {commander, {base, corpsLordless}}};
    for (const Case& c : cases) {
        for (int castle = 1; castle <= foreign; ++castle) {
            castles[castle].policy = policyFree;
            castles[castle].gold = 1000;
            castles[castle].reservedGold = 200;
        }
        StartQuietTurnOf(c.person, phaseStrategy);

        RunComputerPersonTurn();

        EXPECT_EQ(uiState.mainState, GameState::nextTurn);
        // A castle run sets 1000 aside for a magistrate's budget and gets it
        // back at the end; the others keep the old reserve untouched.
        for (int castle = 1; castle <= foreign; ++castle) {
            const bool ran = castle == c.ran[0] || castle == c.ran[1];
            EXPECT_EQ(castles[castle].gold, 1000) << "person " << c.person << " castle " << castle;
            EXPECT_EQ(castles[castle].reservedGold, ran ? 1000 : 200)
                << "person " << c.person << " castle " << castle;
        }
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// In a game's first month the first war decision ends a lord's tactics turn;
// a daimyo's castles still send their surplus afterwards, a corps
// commander's do not, and neither is counted as done by the turn itself.
TEST(AiPersonTurn, FirstWarDecisionEndsTheTacticsTurnButTheDaimyosGoodsStillMove) {
    struct Case {
        int status;
        bool goodsMove;
    };
    for (const Case& k : {Case{statusDaimyo, true}, Case{statusCorpsCommander, false}}) {
        TestWorld world;
        const int house = world.AddHouse();
        const int capital = world.AddCastle(house);
        const int lordless = world.AddCastle(house);
        const int base = world.AddCastle(house);
        const int corpsLordless = world.AddCastle(house);
        const int daimyo = world.AddPerson(house, capital, statusDaimyo);
        const int commander = world.AddPerson(house, base, statusCorpsCommander, {.superior = daimyo});
        world.AssignCorps(base, commander);
        world.AssignCorps(corpsLordless, commander);
        const int rich = k.status == statusDaimyo ? capital : base;
        const int poor = k.status == statusDaimyo ? lordless : corpsLordless;
        for (int c = capital; c <= corpsLordless; ++c) {
            castles[c].policy = policyFree;
            castles[c].gold = 0;
            castles[c].reservedGold = 0;
        }
        castles[rich].gold = 25000;
        gameHeader.turnsElapsed = 0;
        gameHeader.difficulty = difficultyIntermediate;
        gameHeader.actorsDone = 3;
        const int person = k.status == statusDaimyo ? daimyo : commander;
        StartQuietTurnOf(person, phaseTactics);

        RunComputerPersonTurn();

        EXPECT_EQ(uiState.mainState, GameState::nextTurn) << k.status;
        EXPECT_EQ(persons[person].actedThisTurn, 1) << k.status;
        EXPECT_EQ(gameHeader.actorsDone, 3) << k.status;
        EXPECT_EQ(gameHeader.thinkingPanelCountdown, 5) << k.status;
        // 2500, 2250 and 2025 leave the rich castle for the poor one.
        EXPECT_EQ(castles[rich].gold, k.goodsMove ? 18225 : 25000) << k.status;
        EXPECT_EQ(castles[poor].gold, k.goodsMove ? 6775 : 0) << k.status;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A castle lord whose home castle is left to manual policy only trains there.
TEST(AiPersonTurn, CastleLordRunsHisHomeCastleOnlyWhenDelegated) {
    for (int policy : {policyManual, policyFree, policyDefend}) {
        TestWorld world;
        const int house = world.AddHouse();
        const int capital = world.AddCastle(house);
        const int home = world.AddCastle(house);
        const int daimyo = world.AddPerson(house, capital, statusDaimyo);
        const int lord = world.AddPerson(house, home, statusCastleLord, {.superior = daimyo});
        castles[home].policy = policy;
        castles[home].reservedGold = 300;
        castles[capital].reservedGold = 300;
        StartQuietTurnOf(lord, phaseStrategy);

        RunComputerPersonTurn();

        EXPECT_EQ(castles[home].gold, 1000) << policy;
        EXPECT_EQ(castles[home].reservedGold, policy == policyManual ? 300 : 1000) << policy;
        EXPECT_EQ(castles[capital].gold, 1000) << policy;
        EXPECT_EQ(castles[capital].reservedGold, 300) << policy;
        EXPECT_EQ(castles[home].policy, policy) << policy;
        EXPECT_EQ(persons[lord].actedThisTurn, 1) << policy;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A home castle that is not on the map (an id outside the castle table, or a
// castle gone from the map) gives his castle routine nothing to run: no
// castle record is read or written for it, and his turn ends as every turn.
TEST(AiPersonTurn, AHomeCastleOffTheMapIsLeftAloneAndTheTurnStillEnds) {
    struct Case {
        int phase, status;
    };
    const Case cases[] = {
        {phaseStrategy, statusCastleLord}, {phaseTactics, statusCastleLord}, {phaseStrategy, statusRetainer}};
    for (const Case& c : cases) {
        for (int off : {-1, kCastleSlots, 0}) {
            TestWorld world;
            const int house = world.AddHouse();
            const int capital = world.AddCastle(house);
            const int gone = world.AddCastle(house);
            const int daimyo = world.AddPerson(house, capital, statusDaimyo);
            const int person = world.AddPerson(house, gone, c.status, {.superior = daimyo});
            castles[gone].exists = 0;
            castles[gone].policy = policyFree;
            castles[gone].troops = 0;
            const int home = off == 0 ? gone : off;
            persons[person].homeCastle = home;
            persons[person].location = capital;
            gameHeader.turnsElapsed = 5;
            Castle goneBefore, noneBefore;
            std::memcpy(&goneBefore, &castles[gone], sizeof goneBefore);
            std::memcpy(&noneBefore, &castles[0], sizeof noneBefore);
            StartQuietTurnOf(person, c.phase);

            RunComputerPersonTurn();

            SCOPED_TRACE(testing::Message() << c.phase << "/" << c.status << " home " << home);
            EXPECT_EQ(uiState.mainState, GameState::nextTurn);
            EXPECT_EQ(persons[person].actedThisTurn, 1);
            EXPECT_EQ(std::memcmp(&goneBefore, &castles[gone], sizeof goneBefore), 0);
            EXPECT_EQ(std::memcmp(&noneBefore, &castles[0], sizeof noneBefore), 0);
        }
    }
    // No world check after this run: its persons live in castles off the map.
}

TEST(AiPersonTurn, ProgressPanelShowsThePhaseAndTheShareDone) {
    HeadlessGame game;
    UsePlainScreen();
    const char* const names[] = {"政略ターン", "戦術ターン", "個人ターン"};
    for (int phase = phaseStrategy; phase <= phasePersonal; ++phase) {
        TestWorld world;
        gameHeader.phase = phase;
        gameHeader.personsInPlay = 8;
        gameHeader.actorsDone = 2;  // 25 %: a bar of 50 pixels
        gameHeader.thinkingPanelCountdown = 0;
        const int frames = HeadlessFrameCount();

        ShowComputerProgress();

        EXPECT_EQ(HeadlessFrameCount(), frames + 1);
        EXPECT_EQ(gameHeader.thinkingPanelCountdown, 10);
        const DrawnText* name = HeadlessFindText(names[phase]);
        ASSERT_NE(name, nullptr) << phase;
        EXPECT_EQ(name->x, 20);
        EXPECT_EQ(name->y, 35);
        EXPECT_EQ(name->colour, MakeScreenColor(55, 55, 55));
        EXPECT_EQ(name->font, font14);
        const DrawnText* thinking = HeadlessFindText("COM思考中…");
        ASSERT_NE(thinking, nullptr);
        EXPECT_EQ(thinking->x, 110);
        EXPECT_EQ(thinking->y, 35);
        EXPECT_EQ(thinking->colour, MakeScreenColor(55, 55, 55));
        EXPECT_EQ(HeadlessScreenPixel(15, 15), kBarColour);
        EXPECT_EQ(HeadlessScreenPixel(64, 34), kBarColour);
        EXPECT_NE(HeadlessScreenPixel(65, 25), kBarColour);
        EXPECT_NE(HeadlessScreenPixel(15, 35), kBarColour);
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(AiPersonTurn, ProgressBarPastTheCountAndNoBarWithoutOne) {
    HeadlessGame game;
    UsePlainScreen();
    TestWorld world;
    gameHeader.personsInPlay = 0;
    gameHeader.actorsDone = 3;
    ShowComputerProgress();
    EXPECT_NE(HeadlessScreenPixel(15, 25), kBarColour);
    ASSERT_NE(HeadlessFindText("COM思考中…"), nullptr);

    // Persons who came into play after the count push the bar past 200.
    gameHeader.personsInPlay = 4;
    gameHeader.actorsDone = 5;  // 125 %
    gameHeader.thinkingPanelCountdown = 0;
    ShowComputerProgress();
    EXPECT_EQ(HeadlessScreenPixel(264, 25), kBarColour);
    EXPECT_NE(HeadlessScreenPixel(265, 25), kBarColour);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Between the panel's redraws the turns cost no frame: it shows for the
// 1st, 12th and 23rd computer person of the phase.
TEST(AiPersonTurn, ProgressPanelDrawnForTheFirstAndEveryEleventhPerson) {
    HeadlessGame game;
    UsePlainScreen();
    TestWorld world;
    const int house = world.AddHouse();
    const int home = world.AddCastle(house, scaleMedium, 3000, 1200);
    const int retainer = world.AddPerson(house, home, statusRetainer);
    gameHeader.personsInPlay = 25;
    gameHeader.thinkingPanelCountdown = 0;  // as every phase starts

    int drawn[4] = {};
    int drawnCount = 0;
    for (int turn = 1; turn <= 25; ++turn) {
        persons[retainer].actedThisTurn = 0;
        StartTurnOf(retainer, phaseTactics);
        const int frames = HeadlessFrameCount();
        RunComputerPersonTurn();
        if (HeadlessFrameCount() != frames && drawnCount < 4) drawn[drawnCount++] = turn;
    }
    ASSERT_EQ(drawnCount, 3);
    EXPECT_EQ(drawn[0], 1);
    EXPECT_EQ(drawn[1], 12);
    EXPECT_EQ(drawn[2], 23);
    EXPECT_EQ(gameHeader.actorsDone, 25);
    // No world check after this run: its houses hold castles or members without a head.
}

TEST(AiPersonTurn, ClosedWindowAtTheProgressPanelQuits) {
    HeadlessGame game;
    TestWorld world;
    gameHeader.thinkingPanelCountdown = 0;
    HeadlessRequestClose();
    const int frames = HeadlessFrameCount();

    ShowComputerProgress();

    EXPECT_EQ(uiState.quitFlag, 1);
    EXPECT_EQ(HeadlessFrameCount(), frames);
    uiState.quitFlag = 0;
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

}  // namespace
