// The turn engine: who acts in which order, the phases and their music, the
// action points each phase brings, the view while persons act, and the
// unification test at every phase change.
#include "shell/settings.h"
#include "strategy/turn_engine.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/endings.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;


// Two rival houses, so that no phase change ends the game; music and sound
// effects off, so nothing needs the kit.
class TurnEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.musicOff = 1;
        settings.soundEffectsOff = 1;
        KitSrand(1);
        eastHouse_ = world_.AddHouse();
        westHouse_ = world_.AddHouse();
        eastCastle_ = world_.AddCastle(eastHouse_, scaleMedium, 1000, 600);
        westCastle_ = world_.AddCastle(westHouse_, scaleMedium, 400, 300);
        uiState.mainState = GameState::nextTurn;
    }

    int Add(int house, int castle, int status, int fame) {
        const int id = world_.AddPerson(house, castle, status);
        persons[id].fame = fame;
        return id;
    }

    // Runs the turn engine until the phase changes, ending every turn it
    // hands out at once; returns the persons in the order they got a turn.
    std::vector<int> PlayPhase() {
        std::vector<int> turns;
        const int phase = gameHeader.phase;
        for (int call = 0;
             call < 100 && gameHeader.phase == phase && uiState.mainState == GameState::nextTurn; ++call) {
            AdvanceTurn();
            if (uiState.mainState == GameState::strategyTurn) {
                turns.push_back(uiState.actingPerson);
                persons[uiState.actingPerson].actedThisTurn = 1;
                uiState.mainState = GameState::nextTurn;
            }
        }
        return turns;
    }

    // The shared words go back to a new run's before the world is built.
    struct GlobalsReset {
        GlobalsReset() { testing_support::ResetGameGlobals(); }
    } reset_;
    TestWorld world_;
    int eastHouse_ = 0, westHouse_ = 0;
    int eastCastle_ = 0, westCastle_ = 0;
};

TEST_F(TurnEngineTest, PersonsActByStatusThenFameWithTiesToTheLowerId) {
    const int smallDaimyo = Add(eastHouse_, eastCastle_, statusDaimyo, 100);
    const int greatDaimyo = Add(westHouse_, westCastle_, statusDaimyo, 500);
    const int lord = Add(eastHouse_, eastCastle_, statusCastleLord, 9000);
    const int commander = Add(westHouse_, westCastle_, statusCorpsCommander, 10);
    const int firstRetainer = Add(eastHouse_, eastCastle_, statusRetainer, 50);
    const int secondRetainer = Add(westHouse_, westCastle_, statusRetainer, 50);
    const int famousRetainer = Add(westHouse_, westCastle_, statusRetainer, 60);
    const int ronin = Add(0, eastCastle_, statusMasterless, 10000);

    gameHeader.phase = phaseTactics;
    gameHeader.phaseStep = 2;
    const std::vector<int> expected = {greatDaimyo,    smallDaimyo,   commander, lord,
                                       famousRetainer, firstRetainer, secondRetainer, ronin};
    EXPECT_EQ(PlayPhase(), expected);
    EXPECT_EQ(gameHeader.phase, phasePersonal);
}

TEST_F(TurnEngineTest, TheMasterlessHaveNoStrategyTurnAndActLastInTheOthers) {
    const int daimyo = Add(eastHouse_, eastCastle_, statusDaimyo, 100);
    const int rival = Add(westHouse_, westCastle_, statusDaimyo, 50);
    const int player = Add(0, eastCastle_, statusMasterless, 10000);
    world_.SetPlayer(player);

    // The strategy phase passes him by without a turn or a screen.
    std::vector<int> turns = PlayPhase();
    EXPECT_EQ(turns, (std::vector<int>{daimyo, rival}));
    EXPECT_EQ(gameHeader.phase, phaseTactics);

    // The tactics and personal phases give him his turn, after everybody else.
    turns = PlayPhase();
    EXPECT_EQ(turns, (std::vector<int>{daimyo, rival, player}));
    turns = PlayPhase();
    EXPECT_EQ(turns, (std::vector<int>{daimyo, rival, player}));
}

TEST_F(TurnEngineTest, TheSkippedMasterlessPersonIsMarkedAndTheNextCallGoesOn) {
    Add(eastHouse_, eastCastle_, statusDaimyo, 100);
    Add(westHouse_, westCastle_, statusDaimyo, 50);
    const int ronin = Add(0, eastCastle_, statusMasterless, 0);
    for (int id = 1; id < ronin; ++id) persons[id].actedThisTurn = 1;
    gameHeader.phaseStep = 2;

    AdvanceTurn();
    EXPECT_EQ(uiState.actingPerson, ronin);
    EXPECT_EQ(persons[ronin].actedThisTurn, 1);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(gameHeader.phase, phaseStrategy);  // the phase ends at the next call
    AdvanceTurn();
    EXPECT_EQ(gameHeader.phase, phaseTactics);
    EXPECT_EQ(uiState.actingPerson, 0);
}

TEST_F(TurnEngineTest, APersonPromotedToAnEmptiedLevelWaitsForTheNextPhase) {
    Add(eastHouse_, eastCastle_, statusDaimyo, 100);
    Add(westHouse_, westCastle_, statusDaimyo, 100);
    const int first = Add(eastHouse_, eastCastle_, statusRetainer, 90);
    const int second = Add(eastHouse_, eastCastle_, statusRetainer, 10);
    for (int id = 1; id < first; ++id) persons[id].actedThisTurn = 1;

    // Finding the first retainer marks the commanders' and lords' levels empty.
    EXPECT_EQ(PickNextActingPerson(), first);
    EXPECT_EQ(gameHeader.rankLevelDone[0], 1);
    EXPECT_EQ(gameHeader.rankLevelDone[1], 1);
    EXPECT_EQ(gameHeader.rankLevelDone[2], 1);
    EXPECT_EQ(gameHeader.rankLevelDone[3], 0);
    persons[first].actedThisTurn = 1;

    // Made castle lord during that turn, the second retainer is no longer at
    // the level being searched and his new level is not searched again.
    persons[second].status = statusCastleLord;
    EXPECT_EQ(PickNextActingPerson(), 0);
    EXPECT_EQ(gameHeader.rankLevelDone[3], 1);

    // The next phase searches every level afresh.
    gameHeader.phaseStep = 2;
    AdvanceTurn();
    EXPECT_EQ(gameHeader.phase, phaseTactics);
    for (int32_t flag : gameHeader.rankLevelDone) EXPECT_EQ(flag, 0);
    const std::vector<int> turns = PlayPhase();
    ASSERT_EQ(turns.size(), 4u);
    EXPECT_EQ(turns[2], second);
}

TEST_F(TurnEngineTest, TheDeadChildrenAndPersonsOutOfPlayAreNeverPicked) {
    struct Case {
        const char* name;
        int state;
        int injury;
    };
    const Case cases[] = {
        {"dead of wounds", personActive, injuryDead},
        {"child", personChild, injuryNone},
        {"absent", personAbsent, injuryNone},
        {"dead", personDead, injuryNone},
    };
    const int person = Add(eastHouse_, eastCastle_, statusDaimyo, 100);
    for (const Case& c : cases) {
        for (int32_t& flag : gameHeader.rankLevelDone) flag = 0;
        persons[person].state = c.state;
        persons[person].injury = c.injury;
        EXPECT_EQ(PickNextActingPerson(), 0) << c.name;
    }
    persons[person].state = personActive;
    persons[person].injury = injuryBadlyWounded;  // the wounded still act
    for (int32_t& flag : gameHeader.rankLevelDone) flag = 0;
    EXPECT_EQ(PickNextActingPerson(), person);
}

TEST_F(TurnEngineTest, AComputerTurnShowsAQuarterOfTheScrollCentringThePlayerBeforeAnyLimit) {
    // Near the map's corner the full-scale view would stop at its limit, but
    // the picture alone has no upper limit: its quarter is taken first.
    const int corner = world_.AddCastle(eastHouse_, scaleMedium, 2900, 1100);
    const int player = Add(eastHouse_, corner, statusCastleLord, 0);
    world_.SetPlayer(player);
    const int rival = Add(westHouse_, westCastle_, statusDaimyo, 0);
    AdvanceTurn();
    ASSERT_EQ(uiState.mainState, GameState::strategyTurn);
    ASSERT_EQ(uiState.actingPerson, rival);
    EXPECT_EQ(uiState.strategyZoom, mapZoomPictureOnly);
    EXPECT_EQ(uiState.strategyScrollX, (2900 - 320) / 4);
    // The quarter (215) would run past the picture's lower edge: it stops there.
    EXPECT_EQ(uiState.strategyScrollY, kHalfScrollMaxY);
}

TEST_F(TurnEngineTest, TheTacticsAndPersonalPhasesBringFiftyActionPointsUpTo400) {
    const int a = Add(eastHouse_, eastCastle_, statusDaimyo, 0);
    const int b = Add(westHouse_, westCastle_, statusDaimyo, 0);
    const int c = Add(0, eastCastle_, statusMasterless, 0);
    persons[a].actionPoints = 100;
    persons[b].actionPoints = 380;
    persons[c].actionPoints = 400;
    const int emptySlot = 1500;
    persons[emptySlot].actedThisTurn = 1;

    for (int id : {a, b, c}) persons[id].actedThisTurn = 1;
    gameHeader.actorsDone = 7;
    gameHeader.thinkingPanelCountdown = 3;
    AdvanceTurn();
    EXPECT_EQ(gameHeader.phase, phaseTactics);
    EXPECT_EQ(persons[a].actionPoints, 150);
    EXPECT_EQ(persons[b].actionPoints, 400);
    EXPECT_EQ(persons[c].actionPoints, 400);
    EXPECT_EQ(persons[emptySlot].actionPoints, 50);  // empty slots too
    for (int id : {a, b, c, emptySlot}) EXPECT_EQ(persons[id].actedThisTurn, 0);
    EXPECT_EQ(gameHeader.actorsDone, 0);
    EXPECT_EQ(gameHeader.thinkingPanelCountdown, 0);
    EXPECT_EQ(gameHeader.phaseStep, 0);

    for (int id : {a, b, c}) persons[id].actedThisTurn = 1;
    AdvanceTurn();  // the tactics phase opens and finds nobody left
    EXPECT_EQ(gameHeader.phase, phasePersonal);
    EXPECT_EQ(persons[a].actionPoints, 200);
    EXPECT_EQ(persons[emptySlot].actionPoints, 100);
}

TEST_F(TurnEngineTest, EachPhaseStartsItsMusicOnceWhenItBegins) {
    Add(eastHouse_, eastCastle_, statusDaimyo, 0);
    Add(westHouse_, westCastle_, statusDaimyo, 0);
    const int tracks[] = {kStrategyPhaseTrack, kTacticsPhaseTrack, kPersonalPhaseTrack};
    for (int phase = phaseStrategy; phase <= phasePersonal; ++phase) {
        ASSERT_EQ(gameHeader.phase, phase);
        settings.musicTrack = -1;
        AdvanceTurn();
        EXPECT_EQ(settings.musicTrack, tracks[phase]) << "phase " << phase;
        ASSERT_EQ(uiState.mainState, GameState::strategyTurn);
        persons[uiState.actingPerson].actedThisTurn = 1;
        uiState.mainState = GameState::nextTurn;

        // The second person's turn and the phase's end leave the music alone.
        settings.musicTrack = -1;
        AdvanceTurn();
        persons[uiState.actingPerson].actedThisTurn = 1;
        uiState.mainState = GameState::nextTurn;
        AdvanceTurn();
        EXPECT_EQ(settings.musicTrack, -1) << "phase " << phase;
    }
    EXPECT_EQ(gameHeader.phase, phaseStrategy);  // after the month end
}

TEST_F(TurnEngineTest, AfterTheLastPhaseTheMonthEndsAndTheNextTurnBegins) {
    Add(eastHouse_, eastCastle_, statusDaimyo, 0);
    Add(westHouse_, westCastle_, statusDaimyo, 0);
    gameHeader.month = 5;
    for (int phase = phaseStrategy; phase <= phasePersonal; ++phase) PlayPhase();
    EXPECT_EQ(gameHeader.phase, phaseStrategy);
    EXPECT_EQ(gameHeader.month, 7);
    EXPECT_EQ(gameHeader.turnsElapsed, 1);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
}

TEST_F(TurnEngineTest, TheUnifiedRealmEndsTheGameInsteadOfTheMonthEnd) {
    const int head = Add(eastHouse_, eastCastle_, statusDaimyo, 0);
    const int vassal = Add(westHouse_, westCastle_, statusDaimyo, 0);
    houseRelations[eastHouse_][westHouse_].treaty = treatyVassal;
    houseRelations[westHouse_][eastHouse_].treaty = treatyLiege;
    gameHeader.month = 5;
    gameHeader.phase = phasePersonal;
    gameHeader.phaseStep = 2;
    persons[head].actedThisTurn = persons[vassal].actedThisTurn = 1;

    AdvanceTurn();
    EXPECT_EQ(uiState.mainState, GameState::unificationEnding);
    EXPECT_EQ(gameHeader.month, 5);
    EXPECT_EQ(gameHeader.turnsElapsed, 0);

    // The test runs at the change between the other phases too.
    uiState.mainState = GameState::nextTurn;
    gameHeader.phase = phaseStrategy;
    gameHeader.phaseStep = 2;
    persons[head].actedThisTurn = persons[vassal].actedThisTurn = 1;
    AdvanceTurn();
    EXPECT_EQ(uiState.mainState, GameState::unificationEnding);
    EXPECT_EQ(gameHeader.phase, phaseTactics);
}

TEST_F(TurnEngineTest, TheRealmIsUnifiedWhenEveryCastleIsOwnedAndEveryOtherHouseIsAVassal) {
    Add(eastHouse_, eastCastle_, statusDaimyo, 0);
    Add(westHouse_, westCastle_, statusDaimyo, 0);
    const int thirdHouse = world_.AddHouse();
    const int thirdCastle = world_.AddCastle(thirdHouse);
    Add(thirdHouse, thirdCastle, statusDaimyo, 0);

    EXPECT_EQ(FindUnifyingHouse(), 0);
    houseRelations[eastHouse_][westHouse_].treaty = treatyVassal;
    houseRelations[eastHouse_][thirdHouse].treaty = treatyAlliance;
    EXPECT_EQ(FindUnifyingHouse(), 0) << "an ally is no vassal";
    houseRelations[eastHouse_][thirdHouse].treaty = treatyVassal;
    EXPECT_EQ(FindUnifyingHouse(), eastHouse_);

    const int unowned = world_.AddCastle(0);
    EXPECT_EQ(FindUnifyingHouse(), 0) << "one castle without an owner";
    castles[unowned].exists = 0;
    EXPECT_EQ(FindUnifyingHouse(), eastHouse_);

    // A house that is the only one left rules the realm at once; a house
    // without a head is gone.
    houseRelations[eastHouse_][westHouse_].treaty = treatyNone;
    houses[westHouse_].head = 0;
    houses[thirdHouse].head = 0;
    EXPECT_EQ(FindUnifyingHouse(), eastHouse_);
    houses[eastHouse_].head = 0;
    EXPECT_EQ(FindUnifyingHouse(), 0);
}

// A second of 16-bit stereo silence: enough to be playing right after the start.
std::vector<uint8_t> SilentWav() {
    const uint32_t dataBytes = 44100 * 4;
    std::vector<uint8_t> wav;
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (char ch : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(ch));
    put(36 + dataBytes, 4);
    for (char ch : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(ch));
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    for (char ch : std::string("data")) wav.push_back(static_cast<uint8_t>(ch));
    put(dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    return wav;
}

TEST(TurnEngineOpening, TheTacticsPhaseOpensWithTheUprisingsAndGoesOnAfterTheirBattle) {
    HeadlessGame game;
    TestWorld world;
    HeadlessSetRasterizing(0);
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    KitSrand(1);
    const int east = world.AddHouse();
    const int west = world.AddHouse();
    const int eastCastle = world.AddCastle(east, scaleMedium, 1000, 600);
    const int westCastle = world.AddCastle(west, scaleMedium, 400, 300);
    world.AddPerson(east, eastCastle, statusDaimyo);
    world.AddPerson(west, westCastle, statusDaimyo);
    // A town with no support left and nothing to buy peace with rises in arms.
    Castle& town = castles[eastCastle];
    town.unrestPending = 1;
    town.popularSupport = 0;
    town.gold = 0;
    town.provisions = 0;
    HeadlessSetKey(kReturnScan, 1);  // every message closes after its first frame

    // The strategy phase has no opening: the uprising waits.
    gameHeader.phase = phaseStrategy;
    gameHeader.phaseStep = 0;
    uiState.mainState = GameState::nextTurn;
    AdvanceTurn();
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(town.unrestPending, 1);

    // The tactics phase opens with it, before anybody acts; its battle comes first.
    gameHeader.phase = phaseTactics;
    gameHeader.phaseStep = 0;
    uiState.actingPerson = 0;
    uiState.mainState = GameState::nextTurn;
    AdvanceTurn();
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    EXPECT_EQ(town.unrestPending, 0);
    EXPECT_EQ(gameHeader.phaseStep, 1);
    EXPECT_EQ(uiState.actingPerson, 0);
    EXPECT_EQ(settings.musicTrack, kTacticsPhaseTrack);

    // The battle over, the opening goes on without its music again, and the
    // persons then take their turns.
    settings.musicTrack = 0;
    uiState.mainState = GameState::nextTurn;
    AdvanceTurn();
    EXPECT_EQ(gameHeader.phaseStep, 2);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(settings.musicTrack, 0);
}

TEST(TurnEngineView, ThePlayerSeesHisCastleAtFullScaleAndComputerTurnsThePictureAtAQuarter) {
    HeadlessGame game;
    TestWorld world;
    const std::vector<uint8_t> wav = SilentWav();
    game.WriteFile("se/se107.wav", wav.data(), wav.size());
    seHandles[107] = LoadSoundToHandle("se\\se107.wav");
    ASSERT_GT(seHandles[107], 0);
    settings.musicOff = 1;

    const int east = world.AddHouse();
    const int west = world.AddHouse();
    const int home = world.AddCastle(east, scaleMedium, 1000, 600);
    const int far = world.AddCastle(west, scaleMedium, 2900, 1100);
    const int rival = world.AddPerson(west, far, statusDaimyo);
    const int player = world.AddPerson(east, home, statusDaimyo);
    persons[rival].fame = 100;
    world.SetPlayer(player);
    uiState.mainState = GameState::nextTurn;
    uiState.strategyZoom = mapZoomHalf;

    // The rival acts first: the view stays on the player's castle, as a
    // quarter of its full-scale scroll on the map picture, in silence.
    AdvanceTurn();
    ASSERT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(uiState.actingPerson, rival);
    EXPECT_EQ(uiState.strategyZoom, mapZoomPictureOnly);
    EXPECT_EQ(uiState.strategyScrollX, (1000 - 320) / 4);
    EXPECT_EQ(uiState.strategyScrollY, (600 - 240) / 4);
    EXPECT_EQ(IsSoundHandlePlaying(seHandles[107]), 0);

    persons[rival].actedThisTurn = 1;
    uiState.mainState = GameState::nextTurn;
    AdvanceTurn();
    EXPECT_EQ(uiState.actingPerson, player);
    EXPECT_EQ(uiState.strategyZoom, mapZoomFull);
    EXPECT_EQ(uiState.strategyScrollX, 1000 - 320);
    EXPECT_EQ(uiState.strategyScrollY, 600 - 240);
    EXPECT_EQ(IsSoundHandlePlaying(seHandles[107]), 1);

    // Standing near the map's edge, the view stops at its limit.
    persons[player].location = far;
    persons[player].actedThisTurn = 0;
    uiState.mainState = GameState::nextTurn;
    AdvanceTurn();
    EXPECT_EQ(uiState.strategyScrollX, kFullScrollMaxX);
    EXPECT_EQ(uiState.strategyScrollY, kFullScrollMaxY);
}


TEST(TurnEngineView, AComputerTurnShowsThePictureDownToItsLowerEdgeForAPlayerFarSouth) {
    HeadlessGame game;
    TestWorld world;
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    settings.windowed = 1;  // no game cursor over the pixels
    // The map picture (800 x 320, one pixel per 4 x 4 map units), all grey.
    strategyMapImage = CreateBlankImage(800, 320);
    SetDrawTarget(strategyMapImage);
    DrawRectangle(0, 0, 800, 320, MakeScreenColor(40, 40, 40), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    const int east = world.AddHouse();
    const int west = world.AddHouse();
    const int south = world.AddCastle(east, scaleMedium, 1200, 980);
    const int far = world.AddCastle(west, scaleMedium, 400, 300);
    const int rival = world.AddPerson(west, far, statusDaimyo);
    persons[rival].fame = 100;
    world.SetPlayer(world.AddPerson(east, south, statusDaimyo));
    uiState.mainState = GameState::nextTurn;

    AdvanceTurn();
    ASSERT_EQ(uiState.actingPerson, rival);
    ASSERT_EQ(uiState.strategyZoom, mapZoomPictureOnly);
    // What a visit or an offer of service in the rival's turn shows behind it.
    DrawStrategyMap();
    PresentScreen();
    for (int y : {0, 454, 479}) EXPECT_EQ(HeadlessScreenPixel(320, y), 0x282828u) << "screen row " << y;
    strategyMapImage = 0;
}

}  // namespace
