/*
 * Carries the title screen into a new game. ChooseScenario lists the scenarios and hands a pick to
 * SetUpNewGame. SetUpNewGame loads the world or runs the random scenario settings, presets the
 * rules, asks for a protagonist and runs the rule screen. It then starts the game as that person
 * and moves the main state to nextTurn. The rule screen is table-driven: each RuleButton holds a
 * GameHeader member pointer with its range and words, so drawing, stepping and wrapping treat
 * every rule alike. Each screen draws a whole frame, then acts on what was hovered during it.
 */
#include "frontend/new_game_screen.h"

#include <cstdint>

#include "frontend/random_scenario_screen.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "talk/screen_wipes.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// number is what SetUpNewGame receives; label is the row's text.
struct ScenarioEntry {
    int number;
    const char* label;
};

// Rows are drawn in this order, 20 px apart from y 102, so the fourteenth lands at 102 + 13 × 20 =
// 362, inside the window that ends at 92 + 295 = 387.
const ScenarioEntry kScenarios[] = {
    {1, "1551年　～乱世の幕開け～　守護の威光が衰え、国人が自立を図る"},
    {2, "1560年　～東海の激突～　大軍が西へ上り、小勢の家が迎え撃つ"},
    {3, "1570年　～包囲の網～　都を押さえた覇者を諸家が取り囲む"},
    {4, "1582年　～覇者の急死～　天下を目前にした覇者が倒れ、後継を争う"},
    {5, "1590年　～統一前夜～　最後の大名たちが天下の兵に抗う"},
    {6, "1600年　～東西決戦～　天下を二分する大戦が迫る"},
    {7, "1614年　～落日の城～　旧き主家が最後の籠城に臨む"},
    {8, "1600年　～群雄割拠～　全国の城に新たな主が立つ"},
    {20, "????年　～エディットシナリオ１～"},
    {21, "????年　～エディットシナリオ２～"},
    {22, "????年　～エディットシナリオ３～"},
    {23, "????年　～エディットシナリオ４～"},
    {24, "????年　～エディットシナリオ５～"},
    {kRandomScenario, "????年　～ランダムシナリオ～"},
};
const int kScenarioRows = sizeof kScenarios / sizeof kScenarios[0];

// One button of the rule screen: the header word it steps, the values it
// runs through and the words they show.
struct RuleButton {
    const char* label;
    int32_t GameHeader::*field;
    int x, y;
    int lowest, wrapBound;
    // Indexed by the raw value, not value - lowest, so word tables go only with rules whose lowest
    // is 0.
    const char* const* words;  // nullptr: the value itself is shown
};

// Each table holds wrapBound + 1 words for the buttons that use it; kRates, for example, has five
// words for 0..4.
const char* const kNormalWide[] = {"通常", "全城"};
const char* const kNormalForbidden[] = {"通常", "禁止"};
const char* const kWithWithout[] = {"有り", "無し"};
const char* const kNormalSameDay[] = {"通常", "即日"};
const char* const kNormalNone[] = {"通常", "無し"};
const char* const kNormalDirect[] = {"通常", "直接"};
const char* const kDifficulty[] = {"初級", "中級", "上級"};
const char* const kRates[] = {"通常", "0%", "低い", "高い", "100%"};
const char* const kComRates[] = {"通常", "低い", "高い"};
const char* const kBirths[] = {"通常", "男子", "女子", "無し"};
const char* const kSorties[] = {"2", "4", "1", "0"};
const char* const kNameless[] = {"通常", "+1", "+2", "+3"};
const char* const kFictional[] = {"配置", "無し"};

// Kept apart from kRuleButtons: it is drawn with its value at kDifficultyValueX and is never
// locked.
const RuleButton kDifficultyButton = {"難度", &GameHeader::difficulty, 85, 157, 0, 2, kDifficulty};

// Four columns at x 95, 215, 335 and 455, with rows 20 px apart from y 207.
const RuleButton kRuleButtons[] = {
    {"寿命死", &GameHeader::noOldAgeDeath, 95, 207, 0, 1, kWithWithout},
    {"戦死率", &GameHeader::battleDeathRate, 215, 207, 0, 4, kRates},
    {"捕縛率", &GameHeader::captureRate, 335, 207, 0, 4, kRates},
    {"捕登用率", &GameHeader::captiveRecruitRate, 455, 207, 0, 4, kRates},
    {"大名外交", &GameHeader::daimyoDiplomacyForbidden, 95, 227, 0, 1, kNormalForbidden},
    {"諸勢外交", &GameHeader::powerDiplomacyForbidden, 215, 227, 0, 1, kNormalForbidden},
    {"諸外範囲", &GameHeader::powerDiplomacyRange, 335, 227, 0, 1, kNormalWide},
    {"計略", &GameHeader::plotsForbidden, 95, 247, 0, 1, kNormalForbidden},
    {"計略範囲", &GameHeader::plotRange, 215, 247, 0, 1, kNormalWide},
    {"登用範囲", &GameHeader::recruitRange, 335, 247, 0, 1, kNormalWide},
    {"移動範囲", &GameHeader::moveRange, 455, 247, 0, 1, kNormalWide},
    {"援軍", &GameHeader::noReinforcements, 95, 267, 0, 1, kWithWithout},
    {"援軍数", &GameHeader::reinforcementCount, 215, 267, 1, 10, nullptr},
    {"援軍到着", &GameHeader::reinforcementArrival, 335, 267, 0, 1, kNormalSameDay},
    {"援軍範囲", &GameHeader::reinforcementRange, 455, 267, 0, 1, kNormalWide},
    {"COM戦闘率", &GameHeader::comAttackRate, 95, 287, 0, 2, kComRates},
    {"戦可能城", &GameHeader::warCapableCastles, 215, 287, 0, 1, kNormalDirect},
    {"再出撃数", &GameHeader::resortieRule, 335, 287, 0, 3, kSorties},
    {"何某能力", &GameHeader::namelessAbility, 455, 287, 0, 3, kNameless},
    {"出生", &GameHeader::births, 95, 307, 0, 3, kBirths},
    {"女区別", &GameHeader::noSexDistinction, 215, 307, 0, 1, kNormalNone},
    {"歴史事件", &GameHeader::noHistoricalEvents, 335, 307, 0, 1, kWithWithout},
    {"架空人物", &GameHeader::noFictionalPersons, 455, 307, 0, 1, kFictional},
};
// A rule's value stands 70 px right of its button; "難度"'s closer, at x 125.
const int kValueOffset = 70;
const int kDifficultyValueX = 125;

// False when WaitForFrame reports nonzero, which ends the calling screen; otherwise input is
// polled and the back screen readied with the menu font and colour.
bool BeginSetUpFrame() {
    if (WaitForFrame(5) != 0) return false;
    UpdatePlayClock();
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    return true;
}

// Clears the whole 640 × 480 back screen with blending off.
void FillBlack() {
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
}

void EndSetUpFrame() {
    DrawMouseCursor();
    PresentScreen();
}

// 寿命死 is locked for the all-persons and random scenarios, 架空人物 for the random one only; a locked
// button is drawn without hover, so its value can't be stepped here.
bool IsRuleLocked(const RuleButton& rule, int scenario) {
    if (rule.field == &GameHeader::noOldAgeDeath) {
        return scenario == kAllPersonsScenario || scenario == kRandomScenario;
    }
    if (rule.field == &GameHeader::noFictionalPersons) return scenario == kRandomScenario;
    return false;
}

// The button, then its value at valueX; 1 while the pointer is on an active
// button.
int DrawRuleButton(const RuleButton& rule, bool locked, int valueX) {
    int hovered = 0;
    if (locked) {
        DrawTextAt(rule.x, rule.y, rule.label, 100, 100, 100, font14);
    } else {
        hovered = DrawTextButton(rule.x, rule.y, rule.label, 55, 55, 55, font14);
    }
    const int value = gameHeader.*rule.field;
    // A value outside the word table draws no word; a rule with no table shows its number as it
    // is, for example 援軍数 from 1 to 10.
    const int words = rule.wrapBound - rule.lowest + 1;
    if (rule.words == nullptr) {
        DrawNumber(valueX, rule.y, value, 55, 55, 55, font14);
    } else if (value >= 0 && value < words) {
        DrawTextAt(valueX, rule.y, rule.words[value], 55, 55, 55, font14);
    }
    return hovered;
}

// A value above its bound (or below its lowest, from a file) starts again.
void WrapRule(const RuleButton& rule) {
    SetGameRule(rule.field, gameHeader.*rule.field, rule.lowest, rule.wrapBound);
}

enum RuleScreenAction { ruleNone, ruleProtagonist, ruleStep, ruleConfirm, ruleCancel };

// The rule screen: 1 when the player confirmed, 0 when he went back.
int RunRuleScreen(int scenario, int* protagonist) {
    // The button hovered last in drawing order sets the frame's action, which is carried out only
    // if the mouse is pressed after the frame is shown.
    while (true) {
        if (!BeginSetUpFrame()) return 0;
        FillBlack();
        DrawWindowFrame(75, 97, 490, 285, 255);
        RuleScreenAction action = ruleNone;
        const RuleButton* stepped = nullptr;
        if (DrawTextButton(85, 107, "主人公", 55, 55, 55, font14)) action = ruleProtagonist;
        // The name appears only once the id is a valid person.
        if (IsValidPersonId(*protagonist)) {
            DrawTextAt(145, 107, fullNames[*protagonist], 55, 55, 55, font14);
        }
        DrawTextAt(85, 127, "年代", 55, 55, 55, font14);
        DrawNumber(125, 127, gameHeader.year, 55, 55, 55, font14);
        DrawTextAt(160, 127, "年", 55, 55, 55, font14);
        DrawNumber(185, 127, gameHeader.month, 55, 55, 55, font14);
        DrawTextAt(205, 127, "月", 55, 55, 55, font14);
        if (DrawRuleButton(kDifficultyButton, false, kDifficultyValueX)) {
            action = ruleStep;
            stepped = &kDifficultyButton;
        }
        DrawTextAt(85, 187, "ルール設定", 55, 55, 55, font14);
        for (const RuleButton& rule : kRuleButtons) {
            if (DrawRuleButton(rule, IsRuleLocked(rule, scenario), rule.x + kValueOffset)) {
                action = ruleStep;
                stepped = &rule;
            }
        }
        if (DrawTextButton(475, 357, "決定", 55, 55, 55, font14)) action = ruleConfirm;
        if (DrawTextButton(525, 357, "中止", 55, 55, 55, font14)) action = ruleCancel;
        EndSetUpFrame();

        // A right click anywhere backs out with 0.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        switch (action) {
            case ruleProtagonist: {
                const int chosen = ChooseProtagonist();
                // Leaving the protagonist list without a pick keeps the previous choice.
                if (chosen > 0) *protagonist = chosen;
                break;
            }
            case ruleStep:
                // One step up, with the rule's range passed so that a value past wrapBound starts
                // again.
                SetGameRule(stepped->field, gameHeader.*stepped->field + 1, stepped->lowest, stepped->wrapBound);
                break;
            case ruleConfirm:
                return 1;
            case ruleCancel:
                return 0;
            case ruleNone:
                break;
        }
        // After a click, every rule passes through SetGameRule again, which also brings values
        // read from a scenario into range.
        WrapRule(kDifficultyButton);
        for (const RuleButton& rule : kRuleButtons) WrapRule(rule);
        // The screen closes when the game quits or the main state has moved off the title screen.
        if (uiState.quitFlag != 0 || uiState.mainState != GameState::titleScreen) return 0;
    }
}

}  // namespace

void ChooseScenario() {
    // A successful SetUpNewGame moves the main state to nextTurn, which ends this loop; after a
    // failed or abandoned one the list shows again.
    while (uiState.mainState == GameState::titleScreen) {
        if (!BeginSetUpFrame()) return;
        FillBlack();
        DrawWindowFrame(20, 92, 600, 295, 255);
        // Stays 0 when no row is hovered; every scenario number is nonzero, so 0 can mean none.
        int picked = 0;
        for (int row = 0; row < kScenarioRows; ++row) {
            if (DrawMenuItem(30, 102 + 20 * row, kScenarios[row].label, 0)) {
                picked = kScenarios[row].number;
            }
        }
        EndSetUpFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && picked != 0) {
            SetUpNewGame(picked);
            if (uiState.quitFlag != 0) return;
        }
    }
}

void SetUpNewGame(int scenario) {
    // The random scenario builds its world through its settings screen, which must return 1; any
    // other number is loaded, and a nonzero result stops here.
    if (scenario == kRandomScenario) {
        if (ShowRandomScenarioSettings() != 1) return;
    } else if (LoadScenario(scenario) != 0) {
        // The message has been shown; a half-read world is not played.
        return;
    }
    if (uiState.quitFlag != 0) return;
    // The protagonist's sheet already shows an ageless world's ages as such.
    PresetNewGameRules(scenario == kAllPersonsScenario || scenario == kRandomScenario ? 1 : 0);
    // 0 when the player backed out, which returns to the scenario list.
    int protagonist = ChooseProtagonist();
    if (protagonist == 0) return;
    if (RunRuleScreen(scenario, &protagonist) != 1) return;
    // A world whose protagonist would never be given a turn is not started:
    // the computer would play it on alone.
    if (IsPlayablePerson(protagonist) != 1) {
        ShowMessage("記録を読み込めませんでした。");
        return;
    }

    // The screen is wiped before the world starts and the main loop is pointed at the next turn.
    WipeOutScreen();
    StartGameAs(protagonist);
    uiState.mainState = GameState::nextTurn;
}

// Lists every active person who isn't dead, sorted by status. Each pick opens the person's sheet
// and asks for confirmation; No returns to the list after a short pause. Backing out, an
// out-of-range pick or the quit flag gives 0.
int ChooseProtagonist() {
    ListRow rows[kPersonListRows];
    for (ListRow& row : rows) row = ListRow{};
    int count = 0;
    for (int p = 0; p < personLimit; ++p) {
        if (persons[p].state != personActive || persons[p].injury == injuryDead) continue;
        rows[count++].id = p;
    }
    SortPersonList(rows, personSortStatus);
    // The last page is counted from the rows actually filled.
    ListPage page = {0, LastListPage(CountListRows(rows, kPersonListRows))};
    PersonListView view = {personColumnsBasic, 0};
    while (true) {
        const int picked = ShowPersonList(rows, &page, &view, 1, 1);
        if (picked <= 0 || uiState.quitFlag != 0) return 0;
        if (picked >= personLimit) return 0;
        ShowPersonSheet(picked);
        if (uiState.quitFlag != 0) return 0;
        if (AskYesNo("この人物でよろしいですか？") == 1) return picked;
        if (uiState.quitFlag != 0) return 0;
        Sleep(30);
    }
}
