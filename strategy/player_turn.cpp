#include "strategy/player_turn.h"

#include "domestic/trade.h"
#include "kit/kit.h"
#include "personal/dojo.h"
#include "personal/home_and_tea.h"
#include "personal/tavern.h"
#include "personal/visits.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/move_command.h"
#include "strategy/strategy_map.h"
#include "strategy/system_menu.h"
#include "widgets/castle_windows.h"
#include "widgets/panel_fields.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The castle sprite that marks the castle under the pointer, and how far up
// and left of the castle's square it and the rings start, so they sit
// centred on it.
const int kHoverSpriteSrcX = 0, kHoverSpriteSrcY = 0, kHoverSpriteSize = 32;
const int kFullSpriteOffset = 6;
const int kHalfSpriteOffset = 11;
const double kFullHoverScale = 1.0, kHalfHoverScale = 0.5;
const double kFullLocationScale = 1.5, kHalfLocationScale = 0.8;
const double kFullPolicyScale = 1.2, kHalfPolicyScale = 0.6;
const int kLocationRingAlpha = 200;
const int kPolicyRingAlpha = 180;

const int kScreenMiddleX = 320;
const int kPanelShade = 50;

// The hired hand's word by HelperKind.
struct HelperWord {
    int kind;
    const char* word;
};
const HelperWord kHelperWords[] = {
    {10, "浪人"}, {11, "くノ一"}, {12, "豪傑"}, {13, "陰陽師"}, {14, "剣豪"},
};

const char* const kPhaseWords[] = {"政略ターン", "戦術ターン", "個人ターン"};
const char* PhaseWord(int phase) {
    return phase >= phaseStrategy && phase <= phasePersonal ? kPhaseWords[phase] : nullptr;
}

struct CommandLabel {
    int x;
    const char* text;
};
const CommandLabel kStrategyLabels[] = {
    {10, "城コマンド（Ｚ）"}, {100, "方針変更（Ｘ）"}, {190, "地図拡縮（Ｃ）"},
};
const CommandLabel kPersonalLabels[] = {
    {10, "訪問（Ａ）"}, {70, "酒場（Ｓ）"}, {130, "売買（Ｄ）"}, {190, "道場（Ｆ）"},
    {250, "茶会（Ｚ）"}, {310, "移動（Ｘ）"}, {370, "地図拡縮（Ｃ）"},
};
const int kCommandBarY = 460;
// The dark band the bar stands on, from a little above its labels to the
// bottom of the screen: castles near the map's lower edge would otherwise
// show through the white labels and make them unreadable.
const int kCommandBarBandY = 456, kCommandBarBandH = 24, kCommandBarBandAlpha = 160;

bool TurnGoesOn() { return uiState.quitFlag == 0 && uiState.mainState == GameState::strategyTurn; }

// A panel text; nothing for an empty one, such as the name of an id outside its table.
void PanelText(int x, int y, const char* text) {
    if (text != nullptr && text[0] != '\0') DrawTextAt(x, y, text, kPanelShade, kPanelShade, kPanelShade, font14);
}

// An empty post shows the nameless officer's name, a run of dashes.
const char* PostHolderName(int person) { return PersonName(person > 0 ? person : 0); }

const char* HiredHandWord(int kind) {
    if (kind <= 0) return PersonName(0);
    for (const HelperWord& h : kHelperWords) {
        if (h.kind == kind) return h.word;
    }
    return nullptr;
}

void DrawPersonWindow(int person, int d) {
    const Person& p = persons[person];
    DrawWindowFrame(d, 50, 180, 95, 255);
    PanelText(d + 10, 60, PersonName(person));
    PanelText(d + 10, 75, HouseName(p.house));
    const PanelField left[] = {
        {"所在", 90, 0, CastleName(p.location), nullptr},
        {"持金", 105, p.gold, nullptr, nullptr},
        {"兵", 120, p.troops, nullptr, nullptr},
    };
    // A daimyo speaks for his house; he has no voice to weigh in its council.
    const PanelField right[] = {
        {"行動", 105, p.actionPoints, nullptr, nullptr},
        {"発言", 120, p.influence, p.status == statusDaimyo ? "----" : nullptr, nullptr},
    };
    DrawPanelFields(d, 0, 10, 55, left);
    DrawPanelFields(d, 0, 100, 145, right);
}

void DrawCompanionsWindow(int d) {
    DrawWindowFrame(d, 150, 180, 80, 255);
    const PanelField fields[] = {
        {"参謀", 160, 0, PostHolderName(gameHeader.staffOfficer), nullptr},
        {"供１", 175, 0, PostHolderName(gameHeader.attendant1), nullptr},
        {"供２", 190, 0, PostHolderName(gameHeader.attendant2), nullptr},
        {"雇人", 205, 0, PanelWord(HiredHandWord(gameHeader.hiredHelper)), nullptr},
    };
    DrawPanelFields(d, 0, 10, 50, fields);
}

void DrawJobWindow(int d) {
    const int castle = gameHeader.deliveryCastle;
    if (castle <= 0) return;
    DrawWindowFrame(d, 235, 180, 65, 255);
    PanelText(d + 10, 245, "仕事");
    const int slot = gameHeader.deliverySlot;
    if (!IsValidCastleId(castle) || !IsValidCastleRequestSlot(slot)) return;
    const CastleRequest& request = castleRequests[castle][slot];
    if (request.kind != requestDelivery) return;
    PanelText(d + 50, 245, "宅配");
    PanelText(d + 10, 260, "目標");
    PanelText(d + 10, 275, "所在");
    const int addressee = request.target;
    if (!IsValidPersonId(addressee)) return;
    PanelText(d + 50, 260, PersonName(addressee));
    PanelText(d + 50, 275, CastleName(persons[addressee].location));
}

bool IsFullScale() { return uiState.strategyZoom == mapZoomFull; }

// The castle's square on the screen at the current zoom.
struct IconBox {
    int x, y, size;
};
IconBox CastleIconBox(int castle) {
    const Castle& c = castles[castle];
    if (IsFullScale()) return {c.mapX - uiState.strategyScrollX, c.mapY - uiState.strategyScrollY, kMapIconSize};
    return {c.mapX / 2 - uiState.strategyScrollX, c.mapY / 2 - uiState.strategyScrollY, kMapHalfIconSize};
}

bool IsPointerIn(const IconBox& b) {
    return uiState.pointerX >= b.x && uiState.pointerX < b.x + b.size && uiState.pointerY >= b.y &&
           uiState.pointerY < b.y + b.size;
}

// The castles whose delegation policy the actor sets: a daimyo those his
// house rules directly, a corps commander those of his corps; never the one
// he holds as lord, which he runs himself.
bool MayChangePolicy(int actor, int castle) {
    if (!IsValidPersonId(actor) || !IsCastleOnMap(castle)) return false;
    const Person& p = persons[actor];
    const Castle& c = castles[castle];
    if (c.lord == actor || p.house <= 0 || c.house != p.house) return false;
    if (p.status == statusDaimyo) return c.corpsCommander <= 0;
    if (p.status == statusCorpsCommander) return c.corpsCommander == actor;
    return false;
}

// A 32-pixel cell of the interface sheet centred on the castle's square.
void DrawMarkSprite(int kind, const IconBox& b, int srcX, int srcY, int size, int alpha,
                    double fullScale, double halfScale) {
    const bool full = IsFullScale();
    const int offset = full ? kFullSpriteOffset : kHalfSpriteOffset;
    DrawSpritePartRotated(kind, b.x - offset, b.y - offset, srcX, srcY, size, size, alpha, uiSheet, 0,
                          0, full ? fullScale : halfScale);
}

// Draws the rings of every castle; returns the castle under the pointer (the
// last in id order where squares overlap), 0 for none.
int DrawCastleMarks(int actor) {
    const int location = persons[actor].location;
    int hovered = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        const IconBox box = CastleIconBox(c);
        if (IsPointerIn(box)) {
            DrawMarkSprite(spriteTransparent, box, kHoverSpriteSrcX, kHoverSpriteSrcY, kHoverSpriteSize,
                           255, kFullHoverScale, kHalfHoverScale);
            hovered = c;
        }
        if (c == location) {
            DrawMarkSprite(spriteAdditive, box, kMapRingSrcX, kMapRingSrcY, kMapRingSize,
                           kLocationRingAlpha, kFullLocationScale, kHalfLocationScale);
        }
        if (MayChangePolicy(actor, c)) {
            SetDrawTint(105, 105, 255);
            DrawMarkSprite(spriteAdditive, box, kMapRingSrcX, kMapRingSrcY, kMapRingSize,
                           kPolicyRingAlpha, kFullPolicyScale, kHalfPolicyScale);
        }
        SetDrawTint(255, 255, 255);
    }
    SetBlendMode(kBlendNone, 255);
    return hovered;
}

void DrawCommandBar() {
    const CommandLabel* labels = kStrategyLabels;
    int count = static_cast<int>(sizeof kStrategyLabels / sizeof kStrategyLabels[0]);
    if (gameHeader.phase == phasePersonal) {
        labels = kPersonalLabels;
        count = static_cast<int>(sizeof kPersonalLabels / sizeof kPersonalLabels[0]);
    } else if (gameHeader.phase != phaseStrategy && gameHeader.phase != phaseTactics) {
        return;
    }
    DrawBlendBox(0, kCommandBarBandY, 640, kCommandBarBandH, MakeScreenColor(0, 0, 0), 0, kBlendAlpha,
                 kCommandBarBandAlpha);
    SetBlendMode(kBlendNone, 255);
    for (int i = 0; i < count; ++i) {
        DrawTextAt(labels[i].x + 1, kCommandBarY + 1, labels[i].text, 55, 55, 55, font10);
        DrawTextAt(labels[i].x, kCommandBarY, labels[i].text, 255, 255, 255, font10);
    }
}

void CyclePolicy(int castle) {
    int32_t& policy = castles[castle].policy;
    policy = policy >= policyTransport ? policyManual : policy + 1;
}

// The phase's menu for the castle clicked on the map.
void OpenPhaseMenu(int castle) {
    const int clickX = uiState.pointerX, clickY = uiState.pointerY;
    uiState.selectedCastle = castle;
    switch (gameHeader.phase) {
        case phaseStrategy: RunCastleMenu(); break;
        case phaseTactics: RunWarMenu(); break;
        case phasePersonal: RunPersonalMenu(); break;
        default: return;
    }
    if (settings.noMouseWarp == 0) SetMousePosition(clickX, clickY);
}

// The hot keys of the phase. Every command of the personal phase acts where
// the player stands, whatever castle the pointer is on.
void HandleHotKeys(int actor, int hovered) {
    const int location = persons[actor].location;
    const int phase = gameHeader.phase;
    if (phase == phaseStrategy && IsKeyPressed(keyZ, kPressEdge)) {
        uiState.selectedCastle = location;
        RunCastleMenu();
        if (!TurnGoesOn()) return;
    }
    if ((phase == phaseStrategy || phase == phaseTactics) && IsKeyPressed(keyX, kPressEdge)) {
        if (MayChangePolicy(actor, hovered)) CyclePolicy(hovered);
    }
    if (phase == phaseTactics && IsKeyPressed(keyZ, kPressEdge)) {
        uiState.selectedCastle = location;
        RunWarMenu();
        return;
    }
    if (phase != phasePersonal) return;
    struct PersonalKey {
        int key;
        void (*command)();
    };
    const PersonalKey keys[] = {
        {keyA, RunVisitCommand}, {keyS, RunTavern}, {keyD, RunTradeScreen},
        {keyF, RunDojo},         {keyZ, RunTeaParty}, {keyX, RunMoveCommand},
    };
    for (const PersonalKey& k : keys) {
        if (!IsKeyPressed(k.key, kPressEdge)) continue;
        uiState.selectedCastle = persons[actor].location;
        k.command();
        if (!TurnGoesOn()) return;
    }
}

}  // namespace

void RunPlayerTurn() {
    const int actor = uiState.actingPerson;
    // A turn with nobody to play it passes on, like a dead man's.
    if (actor <= 0 || !IsValidPersonId(actor)) {
        uiState.mainState = GameState::nextTurn;
        return;
    }
    CentreViewOnCastle(persons[actor].location);
    if (persons[actor].injury == injuryDead) {
        uiState.mainState = GameState::nextTurn;
        return;
    }
    ClampPersonValues(actor);

    while (true) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawStrategyMap();
        const int hovered = DrawCastleMarks(actor);
        DrawCommandBar();
        if (hovered > 0) DrawCastlePolicyPanel(hovered, -1, -1);
        DrawStatusPanel(0);
        SetBlendMode(kBlendNone, 255);
        DrawMouseCursor();
        PresentScreen();

        if (IsMouseButtonPressed(1, kPressEdge)) RunSystemMenu();
        if (TurnGoesOn() && hovered > 0 && IsMouseButtonPressed(0, kPressEdge)) OpenPhaseMenu(hovered);
        if (TurnGoesOn()) HandleHotKeys(actor, hovered);
        if (TurnGoesOn()) ScrollStrategyMap();
        if (!TurnGoesOn()) return;
    }
}

void DrawStatusPanel(int pinnedLeft) {
    const bool left = pinnedLeft == 1 || uiState.pointerX > kScreenMiddleX;
    const int a = left ? 5 : 370;
    DrawWindowFrame(a, 5, 140, 40, 255);
    DrawNumber(a + 10, 15, gameHeader.year, kPanelShade, kPanelShade, kPanelShade, font20);
    DrawTextAt(a + 50, 15, "年", kPanelShade, kPanelShade, kPanelShade, font20);
    DrawNumber(a + 80, 15, gameHeader.month, kPanelShade, kPanelShade, kPanelShade, font20);
    DrawTextAt(a + 100, 15, "月", kPanelShade, kPanelShade, kPanelShade, font20);
    DrawWindowFrame(a + 145, 5, 120, 40, 255);
    const char* phase = PhaseWord(gameHeader.phase);
    if (phase != nullptr) DrawTextAt(a + 155, 15, phase, kPanelShade, kPanelShade, kPanelShade, font20);

    const int actor = uiState.actingPerson;
    if (actor != gameHeader.playerPerson || !IsValidPersonId(actor)) return;
    const int d = left ? 5 : 455;
    DrawPersonWindow(actor, d);
    DrawCompanionsWindow(d);
    DrawJobWindow(d);
}
