// A launched war fought through the main loop: the armies deploy from their
// launch, a day passes with every unit only waiting, the forces are counted,
// and the end of battle leaves the strategy map as it found it.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/army_launch.h"
#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scene_tables.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::LaunchFormFrom;
using testing_support::SetFormRow;
using testing_support::TestWorld;

// Every unit only waits.
void PassTurn() {
    battleUnits[uiState.actingUnit].slot[0].actedToday = 1;
    uiState.mainState = GameState::battleSchedule;
}
int outcomes = 0;
void CountOutcome() {
    ++outcomes;
    uiState.mainState = GameState::strategyTurn;
}
void Stop() { uiState.quitFlag = 1; }

// 鷲尾 attacks 葛城城 from 600 map units due east with 600 men in two units;
// 葛城 meets it in the field with 500.
TEST(BattleFlow, ALaunchedWarDeploysCountsADayAndEndsAsTheMapWas) {
    HeadlessGame game;
    game.LinkSampleWorld({"gdata", "mdata", "music", "se"});
    TestWorld world;
    const int own = world.AddHouse("鷲尾"), rival = world.AddHouse("葛城");
    const int home = world.AddCastle(own, scaleLarge, 800, 200, "鷲尾城");
    const int target = world.AddCastle(rival, scaleLarge, 200, 200, "葛城城");
    for (int c : {home, target}) {
        castles[c].troops = 5000;
        castles[c].provisions = 10000;
        castles[c].gold = 5000;
    }
    const int daimyo = world.AddPerson(own, home, statusDaimyo);
    const int aide = world.AddPerson(own, home, statusRetainer, {.superior = daimyo});
    const int rivalHead = world.AddPerson(rival, target, statusDaimyo);
    for (int p : {daimyo, aide, rivalHead}) {
        persons[p].troops = 300;
        persons[p].actionPoints = 100;
    }
    persons[rivalHead].troops = 500;

    world.SetPlayer(daimyo);  // a battle the player takes part in is shown
    FormationBlock attack{}, defence{};
    SetFormRow(attack, 0, 0, daimyo, 300);
    SetFormRow(attack, 1, 0, aide, 300);
    ASSERT_EQ(LaunchFormFrom(attack, home, daimyo, sortieAttack, sideAttacker, own, target), 1);
    SetFormRow(defence, 0, 0, rivalHead, 500);
    ASSERT_EQ(LaunchFormFrom(defence, target, rivalHead, sortieDefence, sideDefender, rival), 1);
    warState.fieldBattle = 1;
    warState.background = 0;

    // The strategy map as the battle finds it.
    settings.musicOff = 0;
    LoadStrategyMapPicture();
    PlayMusic(1, 0);
    StartMusic(0);
    SetMusicFrequency(30000, 0);
    settings.musicFrequency = 30000;
    effectPictures[0] = LoadImageFile("gdata\\g01\\efe000.gdat");
    effectPictureLoaded[0] = 1;
    int mapW = 0, mapH = 0;
    ASSERT_EQ(GetImageSize(strategyMapImage, &mapW, &mapH), 0);
    int picturesBefore[kEffectPictureSlots], loadedBefore[kEffectPictureSlots];
    std::memcpy(picturesBefore, effectPictures, sizeof picturesBefore);
    std::memcpy(loadedBefore, effectPictureLoaded, sizeof loadedBefore);
    const int tileSheetBefore = mapTileSheet;
    const int livePictures = HeadlessLivePictureCount();

    SetStateHandler(GameState::unitAction, PassTurn);
    SetStateHandler(GameState::warOutcome, CountOutcome);
    SetStateHandler(GameState::strategyTurn, Stop);
    uiState.mainState = GameState::battleSetup;
    int firstDay = -1;
    for (int pass = 0; pass < 200 && (firstDay < 0 || warState.battleDay == firstDay); ++pass) {
        ASSERT_EQ(RunMainLoopPass(), 0);
        if (firstDay < 0) {
            firstDay = warState.battleDay;
            // Entering from due east: right entry facing left, the field
            // defenders on the left entry facing right.
            EXPECT_EQ(warState.attackerBaseCell, kEntryRight);
            EXPECT_EQ(warState.defenderBaseCell, kEntryLeft);
            EXPECT_EQ(battleUnits[warState.attackerCommanderUnit].slot[0].facing, facingLeft);
            EXPECT_EQ(battleUnits[warState.defenderCommanderUnit].slot[0].facing, facingRight);
            EXPECT_EQ(uiState.sceneKind, kSceneBattleMap);
            EXPECT_NE(settings.musicTrack, 1);
        }
    }
    ASSERT_EQ(warState.battleDay, firstDay + 1);
    ASSERT_EQ(warState.result, resultRunning);
    ASSERT_NE(uiState.mainState, GameState::battleEnd);

    // After the day the counts are those of the launch.
    CountBattleForces();
    EXPECT_EQ(warState.attackerUnitCount, 2);
    EXPECT_EQ(warState.attackerSoldiers, 600);
    EXPECT_EQ(warState.defenderUnitCount, 1);
    EXPECT_EQ(warState.defenderSoldiers, 500);
    EXPECT_EQ(battleUnits[warState.defenderCommanderUnit].slot[0].totalSoldiers, 500);
    CheckBattleEnd();
    EXPECT_EQ(warState.result, resultRunning);

    // The attacking commander is taken: the battle ends through the loop
    // and everything of the strategy map is back as it was.
    battleUnits[warState.attackerCommanderUnit].slot[0].status = slotGone;
    uiState.mainState = GameState::battleSchedule;
    for (int pass = 0; pass < 50 && uiState.quitFlag == 0; ++pass) RunMainLoopPass();
    uiState.quitFlag = 0;
    EXPECT_EQ(outcomes, 1);
    EXPECT_EQ(warState.result, resultDefenderWon);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
    EXPECT_EQ(settings.musicTrack, 1);
    EXPECT_EQ(settings.musicFrequency, 30000);
    EXPECT_EQ(musicLoaded[0], 1);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(strategyMapImage, &w, &h), 0);
    EXPECT_EQ(w, mapW);
    EXPECT_EQ(h, mapH);
    EXPECT_EQ(std::memcmp(picturesBefore, effectPictures, sizeof picturesBefore), 0);
    EXPECT_EQ(std::memcmp(loadedBefore, effectPictureLoaded, sizeof loadedBefore), 0);
    EXPECT_EQ(mapTileSheet, tileSheetBefore);
    EXPECT_EQ(HeadlessLivePictureCount(), livePictures);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "");
}

}  // namespace
