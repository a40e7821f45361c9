#include "tests/battle/sample_war.h"

#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace testing_support {

SampleAttacker FindSampleAttacker() {
    for (int h = 1; h <= kLastHouse; ++h) {
        const int d = houses[h].head;
        if (d <= 0 || !IsValidPersonId(d) || persons[d].state != personActive) continue;
        const int c = persons[d].location;
        if (!IsCastleOnMap(c) || castles[c].lord != d || castles[c].house != h || castles[c].corpsCommander != 0)
            continue;
        if (castles[c].gold < 1000 || castles[c].troops < 600) continue;
        for (int e = 1; e <= kLastCastle; ++e) {
            const int owner = castles[e].house;
            if (IsCastleOnMap(e) && castleLinks[c][e] > 0 && owner > 0 && owner != h &&
                houseRelations[h][owner].treaty == treatyNone) {
                return {d, c, e};
            }
        }
    }
    return {};
}

bool LaunchFromWarMenu(const SampleAttacker& a) {
    gameHeader.playerPerson = a.daimyo;
    gameHeader.phase = phaseTactics;
    persons[a.daimyo].actionPoints = 400;
    uiState.actingPerson = a.daimyo;
    uiState.selectedCastle = a.castle;
    uiState.mainState = GameState::strategyTurn;
    uiState.sceneKind = kSceneStrategyMap;
    uiState.strategyZoom = mapZoomFull;
    CentreViewOnCastle(a.target);
    const int iconX = castles[a.target].mapX - uiState.strategyScrollX + 10;
    const int iconY = castles[a.target].mapY - uiState.strategyScrollY + 10;
    ScreenScript script;
    script.WaitText("合戦")
        .Frames(2)
        .Click("合戦")
        .WaitText("全自動編成")
        .Frames(2)
        .Click("全自動編成")
        .Frames(3)
        .Click("目標")
        .WaitText("一覧表示（Ｘ）")
        .MoveTo(iconX, iconY)
        .Frames(2)
        .ClickAt(iconX, iconY)
        .WaitText(castleNames[a.target])
        .Frames(2)
        .Click("出陣");
    RunUnderScript(script, RunWarMenu);
    return script.Finished();
}

}  // namespace testing_support
