/*
 * Runs the player's diplomacy command screen. RunDiplomacyScreen loops frame by frame over a
 * DiplomacyOrder kept on its stack. It draws the order and lets the player set the envoy, the
 * target house or castle, and either gold and rice or a groom and bride. A changed order that is
 * complete asks the staff officer for a forecast. "決定" checks the order again, takes the acting
 * person's voice and hands the order to ExecuteDiplomacyMission. The file also holds the choosers
 * those items open and the window in which the player answers another house's proposal, which
 * reads the proposing and target houses from uiState.
 */
#include "diplomacy/diplomacy.h"
#include "shell/int_math.h"
#include "world/world_queries.h"


#include "domestic/command_window.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/castle_windows.h"
#include "widgets/house_lists.h"
#include "widgets/house_window.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/scene_tables.h"
#include "world/task_persons.h"

namespace {

const int kStaffStyle = 2;

// Speech lines built after this can name the house through the message context.
void SetHouseContext(int house) { uiState.messageContext[contextHouse] = house; }

}  // namespace

// --- the proposal put to the player ---------------------------------------------

namespace {

const int kInk = 50;
const int kProposalX = 110, kProposalY = 150, kProposalW = 190, kProposalH = 220;
// Line spacing shared by the proposal window, the command column and the side windows.
const int kRow = 20;

void Text(int x, int y, const char* text) { DrawTextAt(x, y, text, kInk, kInk, kInk, font14); }

// Indexed by kind 0 to 5 only; DrawProposal checks the range, so a pact break or power request
// shows no word.
const char* const kProposalKindWords[] = {"贈り物", "対等同盟", "従属願い", "勧告", "婚姻", "援助願い"};

// Shows the relation as the proposing house holds it towards the player's house. An aid request
// always shows both amounts, even at 0. Other kinds show a gift only when it is above 0, and the
// couple only when both groom and bride are set.
void DrawProposal(const DiplomacyOrder& order, int kind) {
    const int from = HouseOrNone(uiState.actingHouse);
    const int to = HouseOrNone(uiState.missionTarget);
    const HouseRelation& r = houseRelations[from][to];
    const int x = kProposalX, y = kProposalY;
    DrawCastlePanel(CastleOrNone(order.targetCastle), 300, 120, 1);
    DrawWindowFrame(x, y, kProposalW, kProposalH, 255);
    Text(x + 10, y + 10, "相手");
    Text(x + 50, y + 10, HouseName(from));
    Text(x + 10, y + 30, "関係");
    const char* treaty = TreatyWord(r.treaty);
    if (treaty != nullptr) Text(x + 60, y + 30, treaty);
    DrawCommandValue(x + 110, y + 30, 40, "友好", r.friendship);
    Text(x + 10, y + 60, "内容");
    if (kind >= diplomacyGift && kind <= diplomacyAid) Text(x + 60, y + 60, kProposalKindWords[kind]);
    if (kind == diplomacyAid) {
        DrawCommandValue(x + 10, y + 80, 50, "金", order.gold);
        DrawCommandValue(x + 10, y + 100, 50, "兵糧", order.rice);
    } else {
        if (order.gold > 0) DrawCommandValue(x + 10, y + 80, 50, "贈金", order.gold);
        if (order.rice > 0) DrawCommandValue(x + 10, y + 100, 50, "贈糧", order.rice);
        const int groom = PersonOrNobody(order.groom), bride = PersonOrNobody(order.bride);
        if (groom > 0 && bride > 0) {
            Text(x + 10, y + 140, "婚姻婿");
            Text(x + 70, y + 140, fullNames[groom]);
            Text(x + 10, y + 160, "婚姻姫");
            Text(x + 70, y + 160, fullNames[bride]);
        }
    }
}

}  // namespace

// Waits until a left-click edge lands on one of the two buttons. The pointer is first moved near
// the buttons, which sit at about (130, 340) and (180, 340).
int ShowProposalToPlayer(const DiplomacyOrder& order, int kind) {
    WarpPointer(160, 330);
    while (BeginCommandFrame()) {
        DrawProposal(order, kind);
        const int accept = DrawTextButton(kProposalX + 20, kProposalY + 190, "受諾", kInk, kInk, kInk, font14);
        const int refuse = DrawTextButton(kProposalX + 70, kProposalY + 190, "拒否", kInk, kInk, kInk, font14);
        EndCommandFrame();
        // The envoy waits for an answer: a right click is none.
        if (IsMouseButtonPressed(0, kPressEdge) && (accept || refuse)) {
            WaitFrames(1);
            return accept ? 1 : 0;
        }
    }
    // When BeginCommandFrame ends the loop without an answer, the proposal counts as refused.
    return 0;
}

// --- the choices of the screen --------------------------------------------------

namespace {

const int kEnvoyEffects[] = {kEffectDiplomacy, kEffectOratory, kEffectWinningWays, kEffectEtiquette};

// Gives 0 to 4: one for each of the four effects the person has any source for (FindEffectSource
// above 0).
int CountEnvoyEffects(int person) {
    int n = 0;
    for (int effect : kEnvoyEffects)
        if (FindEffectSource(person, effect) > 0) ++n;
    return n;
}

// The couple are shown on the basic columns; an envoy by his abilities,
// politics tinted.
const PersonListView kCoupleView{personColumnsBasic, 0};
const PersonListView kEnvoyView{personColumnsAbilities, 5};

// The list opens on page 0. PersonOrNobody turns the pick into 0 when nobody was taken.
int PickPerson(ListRow* rows, int lastPage, PersonListView view) {
    ListPage page{0, lastPage};
    const int picked = PickPersonFromList(rows, &page, &view);
    return PersonOrNobody(picked);
}

}  // namespace

// Scans person ids upward from 1 and stops once kPersonListRows rows are filled, so later
// qualifying persons are not offered. Rows with fewer than 50 action points are marked with state
// 1 and can still be shown. Picking one of them yields 0, because a mission costs the envoy 50
// points. flagged marks a person already on a duty.
int ListEnvoyCandidates() {
    ListRow rows[kPersonListRows] = {};
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int castle = uiState.selectedCastle;
    const int house = uiState.actingHouse;
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        if (!IsEnvoyCandidate(id, castle, house, acting)) continue;
        ListRow& row = rows[count++];
        row.id = id;
        row.state = persons[id].actionPoints < 50 ? 1 : 0;
        SetPersonRowRelations(row, acting);
        row.flagged = persons[id].duty != dutyNone ? 1 : 0;
        row.skillCount = CountEnvoyEffects(id);
    }
    const int picked = PickPerson(rows, LastListPage(count), kEnvoyView);
    // With 45 points the pick gives 0; with 50 it gives the person.
    return picked > 0 && persons[picked].actionPoints >= 50 ? picked : 0;
}

// The true outcome comes from ComputeDiplomacySuccessScore, which draws nothing and changes no
// table. IsStaffPredictionCorrect(2) then decides whether the staff officer tells it truly.
// Without a staff officer nothing is said.
void ShowStaffDiplomacyForecast(const DiplomacyOrder& order, int kind) {
    const int staff = PersonOrNobody(gameHeader.staffOfficer);
    if (staff == 0) return;
    const bool succeeds = ComputeDiplomacySuccessScore(order, kind) > 0;
    uiState.messageContext[contextListener] = uiState.actingPerson;
    uiState.messageContext[contextOtherPerson] = PersonOrNobody(order.envoy);
    const bool right = IsStaffPredictionCorrect(2) == 1;
    // When the staff is wrong the line flips. A succeeding order with a wrong staff hears
    // lineForecastTalksFail; a failing order with a wrong staff hears lineForecastTalksSucceed.
    BuildSpeechLine(textLine, staff, succeeds == right ? lineForecastTalksSucceed : lineForecastTalksFail);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
}

// Returns 1 at once when no voice is asked. Otherwise the player must agree to the price. Two
// lines follow: the acting person asks the proposee, and the proposee grants. The voice is paid
// only after both lines, and before the caller sends the mission.
int ConfirmVoiceCost(int kind, int target) {
    if (IsVoiceAsked(kind) == 0) return 1;
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int cost = ComputeVoiceCost(kind, target);
    if (AskInfluencePrice(acting, cost, "発言力が足りません。この提案には発言力が", "この提案に発言力が",
                          "必要です。提案しますか？(現発言力") != 1)
        return 0;
    const int house = HouseOrNone(persons[acting].house);
    const int proposee =
        kind == diplomacyAid ? PersonOrNobody(persons[acting].superior) : PersonOrNobody(houses[house].head);
    uiState.messageContext[contextListener] = proposee;
    SetHouseContext(target);
    BuildSpeechLine(textLine, acting,
                    kind == diplomacyPowerRequest ? lineSuggestEnvoyToPower : lineAskToSendEnvoy);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
    // For the reply the acting person becomes the listener, and the proposee speaks.
    uiState.messageContext[contextListener] = acting;
    SetHouseContext(target);
    BuildSpeechLine(textLine, proposee, lineGrantRequest);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
    PayVoiceCost(kind, target);
    return 1;
}

void FillMissionHouseRow(ListRow& row, int ownHouse, int h) {
    row.id = h;
    const HouseRelation& r = houseRelations[ownHouse][h];
    HouseRowTreaty(row) = ownHouse > 0 ? r.treaty : kHouseRowNoValue;
    HouseRowMarried(row) = ownHouse > 0 ? r.married : kHouseRowNoValue;
    HouseRowFriendship(row) = ownHouse > 0 ? r.friendship : kHouseRowNoValue;
}

// Lists each house with a head, other than the own house, up to kHouseListRows rows; the fourth
// value column shows debt. Greyed rows (state 1) cannot be taken. An alliance greys houses with
// any treaty above none. A vassalage request greys those already at treatyLiege. A marriage or
// pact break greys houses with no treaty. Gift, submission and aid grey none.
int ChooseDiplomacyTargetHouse(int ownHouse, int kind) {
    ListRow rows[kHouseListRows];
    for (ListRow& row : rows) row = ListRow{};
    ownHouse = HouseOrNone(ownHouse);
    int count = 0;
    for (int h = 1; h <= kLastHouse && count < kHouseListRows; ++h) {
        if (h == ownHouse || PersonOrNobody(houses[h].head) == 0) continue;
        ListRow& row = rows[count++];
        FillMissionHouseRow(row, ownHouse, h);
        const HouseRelation& r = houseRelations[ownHouse][h];
        row.values[3] = ownHouse > 0 ? r.debt : kHouseRowNoValue;
        bool greyed = false;
        if (kind == diplomacyAlliance) greyed = r.treaty > treatyNone;
        if (kind == diplomacyVassalage) greyed = r.treaty == treatyLiege;
        if (kind == diplomacyMarriage || kind == diplomacyBreakPact) greyed = r.treaty == treatyNone;
        row.state = greyed ? 1 : 0;
    }
    ListPage page{0, LastListPage(count)};
    int32_t view = houseColumnsRelations;
    // Picking a greyed row keeps the list open. Picking no house, or ListScreensGoOn ending the
    // loop, returns 0.
    while (ListScreensGoOn()) {
        const int picked = ShowHouseList(rows, &page, &view);
        if (HouseOrNone(picked) == 0) return 0;
        for (int i = 0; i < count; ++i)
            if (rows[i].id == picked && rows[i].state == 0) return picked;
    }
    return 0;
}

// Offers castles held by another house with which the own house has a treaty other than none.
int ChooseAidCastle(int ownHouse, int) {
    ListRow rows[kCastleListRows];
    ownHouse = HouseOrNone(ownHouse);
    const int count = FillCastleChoice(rows, [ownHouse](int c) {
        const int owner = HouseOrNone(castles[c].house);
        return owner > 0 && owner != ownHouse && houseRelations[ownHouse][owner].treaty != treatyNone;
    });
    return CastleOrNone(ChooseCastleOnMapFirst(rows, count));
}

// The groom comes from the target house's kin, and the bride from the own house's kin.
int ChooseGroom(int targetHouse) {
    ListRow rows[kPersonListRows] = {};
    const int lastPage = ListMarriageCandidates(targetHouse, rows, sexMale);
    return PickPerson(rows, lastPage, kCoupleView);
}

int ChooseBride(int ownHouse) {
    ListRow rows[kPersonListRows] = {};
    const int lastPage = ListMarriageCandidates(ownHouse, rows, sexFemale);
    return PickPerson(rows, lastPage, kCoupleView);
}

// --- the screen -----------------------------------------------------------------

namespace {

const int kStepPad = 1;
// Upper bounds for typed amounts. Gifts are clamped again each frame to the castle's stores.
const int kMostGold = 10000, kMostRice = 100000;
const int kActorX = 100, kActorY = 320, kActorW = 155, kActorH = 55;
const int kStoreX = 100, kStoreY = 380;
const int kMenuX = 260, kMenuY = 320, kMenuW = 110, kMenuH = 145;
const int kEnvoyX = 375, kEnvoyY = 320, kEnvoyW = 155, kEnvoyH = 70;
const int kCoupleX = 375, kCoupleY = 395, kCoupleW = 175, kCoupleH = 50;
const int kHomeX = 270, kHomeY = 330;

// Hover codes of the command column; chooseNothing means no item is under the pointer. The two
// amount codes serve as groom and bride for a marriage.
enum DiplomacyChoice {
    chooseNothing = 0,
    chooseEnvoy,
    envoySheet,
    chooseTarget,
    chooseFirstAmount,   // gold, or the groom of a marriage
    chooseSecondAmount,  // rice, or the bride
    decide,
    cancel,
};

int DrawAmountItem(int hovered, int y, const char* label, int value, int code) {
    hovered = HoverCommandItem(hovered, kMenuX + 10, y, label, 0, code);
    DrawCommandNumber(kMenuX + 60, y, value);
    return hovered;
}

// Returns the hover code of the item under the pointer. "担当" is greyed for a pact break. "情報" is
// greyed until an envoy is set. Kinds 0 to 2 offer gold and rice. A marriage greys the groom until
// a target is chosen. An aid request asks for gold and rice. A submission demand and a pact break
// have no third and fourth rows. "決定" is greyed while the order is incomplete.
int DrawDiplomacyScreen(const DiplomacyOrder& order, int kind) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int target = HouseOrNone(order.targetHouse);
    if (target > 0) DrawHousePanel(target, 60, 170);
    if (CastleOrNone(order.targetCastle) > 0) DrawCastlePanel(order.targetCastle, 330, 25, 0);

    DrawMissionSideWindows(acting, uiState.selectedCastle, order.envoy);

    DrawWindowFrame(kMenuX, kMenuY, kMenuW, kMenuH, 255);
    const int x = kMenuX + 10, first = kMenuY + 10;
    int hovered = chooseNothing;
    hovered = HoverCommandItem(hovered, x, first, "担当", kind == diplomacyBreakPact ? 1 : 0, chooseEnvoy);
    hovered = HoverCommandItem(hovered, kMenuX + 60, first, "情報", order.envoy > 0 ? 0 : 1, envoySheet);
    hovered = HoverCommandItem(hovered, x, first + kRow, "対象", 0, chooseTarget);
    const int y1 = first + 2 * kRow, y2 = first + 3 * kRow;
    if (kind <= diplomacyVassalage) {
        hovered = DrawAmountItem(hovered, y1, "贈金", order.gold, chooseFirstAmount);
        hovered = DrawAmountItem(hovered, y2, "贈米", order.rice, chooseSecondAmount);
    } else if (kind == diplomacyMarriage) {
        hovered = HoverCommandItem(hovered, x, y1, "縁組婿", target > 0 ? 0 : 1, chooseFirstAmount);
        hovered = HoverCommandItem(hovered, x, y2, "縁組姫", 0, chooseSecondAmount);
    } else if (kind == diplomacyAid) {
        hovered = DrawAmountItem(hovered, y1, "貰金", order.gold, chooseFirstAmount);
        hovered = DrawAmountItem(hovered, y2, "貰米", order.rice, chooseSecondAmount);
    }
    hovered = HoverCommandItem(hovered, x, kMenuY + 120, "決定", IsDiplomacyOrderIncomplete(order, kind), decide);
    hovered = HoverCommandItem(hovered, kMenuX + 60, kMenuY + 120, "中止", 0, cancel);

    if (kind == diplomacyMarriage) {
        DrawWindowFrame(kCoupleX, kCoupleY, kCoupleW, kCoupleH, 255);
        Text(kCoupleX + 10, kCoupleY + 10, "婿");
        if (PersonOrNobody(order.groom) > 0) Text(kCoupleX + 40, kCoupleY + 10, fullNames[order.groom]);
        Text(kCoupleX + 10, kCoupleY + 10 + kRow, "姫");
        if (PersonOrNobody(order.bride) > 0) Text(kCoupleX + 40, kCoupleY + 10 + kRow, fullNames[order.bride]);
    }
    return hovered;
}

// For aid the castle is picked first and the house is its owner. For the other kinds the house is
// picked and the castle is derived from it. Groom and bride are cleared on every pick, even when
// the same house is picked again, since the groom was chosen from the earlier target's kin.
void ChooseTarget(DiplomacyOrder& order, int kind) {
    if (kind == diplomacyAid) {
        order.targetCastle = ChooseAidCastle(uiState.actingHouse, kind);
        order.targetHouse = HouseOrNone(castles[order.targetCastle].house);
    } else {
        order.targetHouse = ChooseDiplomacyTargetHouse(uiState.actingHouse, kind);
        order.targetCastle = GetDiplomacyTargetCastle(order.targetHouse);
    }
    order.groom = order.bride = 0;
}

// What the player writes down.
void ChooseItem(DiplomacyOrder& order, int kind, int item) {
    switch (item) {
        // The result is assigned directly, so cancelling the list, or picking someone too tired,
        // clears an envoy already chosen.
        case chooseEnvoy: order.envoy = ListEnvoyCandidates(); break;
        case envoySheet: ShowPersonSheet(order.envoy); break;
        case chooseTarget: ChooseTarget(order, kind); break;
        case chooseFirstAmount:
            if (kind == diplomacyMarriage)
                order.groom = ChooseGroom(order.targetHouse);
            else
                order.gold = Clamp(InputNumber(kStepPad, order.gold), 0, kMostGold);
            break;
        case chooseSecondAmount:
            if (kind == diplomacyMarriage)
                order.bride = ChooseBride(order.ownHouse);
            else
                order.rice = Clamp(InputNumber(kStepPad, order.rice), 0, kMostRice);
            break;
        default: break;
    }
}

// envoyCastle and ownHouse are left out: the screen fixes them once at its start.
bool OrderChanged(const DiplomacyOrder& was, const DiplomacyOrder& is) {
    return was.envoy != is.envoy || was.targetHouse != is.targetHouse ||
           was.targetCastle != is.targetCastle || was.gold != is.gold || was.rice != is.rice ||
           was.groom != is.groom || was.bride != is.bride;
}

// The acting person needs 10 action points to stay when AtSelectedCastle holds for him, otherwise
// 20. This is checked every frame, so a mission that drains him closes the screen.
bool TooTiredToGoOn() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    return persons[acting].actionPoints < (AtSelectedCastle(acting) ? 10 : 20);
}

}  // namespace

void DrawMissionSideWindows(int acting, int castle, int envoy) {
    acting = PersonOrNobody(acting);
    DrawWindowFrame(kActorX, kActorY, kActorW, kActorH, 255);
    Text(kActorX + 10, kActorY + 10, fullNames[acting]);
    DrawCommandValue(kActorX + 10, kActorY + 10 + kRow, 50, "行動", persons[acting].actionPoints);
    // The store window shows the castle given, after CastleOrNone.
    const Castle& store = castles[CastleOrNone(castle)];
    DrawWindowFrame(kStoreX, kStoreY, kActorW, kActorH, 255);
    DrawCommandValue(kStoreX + 10, kStoreY + 10, 50, "金", store.gold);
    DrawCommandValue(kStoreX + 10, kStoreY + 10 + kRow, 50, "兵糧", store.provisions);
    DrawWindowFrame(kEnvoyX, kEnvoyY, kEnvoyW, kEnvoyH, 255);
    envoy = PersonOrNobody(envoy);
    if (envoy > 0) {
        Text(kEnvoyX + 10, kEnvoyY + 10, fullNames[envoy]);
        DrawCommandValue(kEnvoyX + 10, kEnvoyY + 10 + kRow, 50, "政治", persons[envoy].politics);
        DrawCommandValue(kEnvoyX + 10, kEnvoyY + 10 + 2 * kRow, 50, "行動", persons[envoy].actionPoints);
    } else {
        Text(kEnvoyX + 10, kEnvoyY + 10, "何某");
    }
}

// Returns at once without an acting person or a selected castle, or for a kind outside 0 to 6, so
// a power request has no screen. The screen closes on a right click, on "中止", when the acting
// person is too tired, on quit, on the player-death ending, or when the frame loop stops. After
// "決定" it stays open on the order as ExecuteDiplomacyMission left it.
void RunDiplomacyScreen(int kind) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int castle = CastleOrNone(uiState.selectedCastle);
    if (acting == 0 || castle == 0 || kind < diplomacyGift || kind > diplomacyBreakPact) return;
    DiplomacyOrder order{};
    order.envoyCastle = castle;
    order.ownHouse = HouseOrNone(persons[acting].house);
    // The choosers read the acting house from uiState, so it must be set before any item is
    // chosen.
    uiState.actingHouse = order.ownHouse;
    WarpPointer(kHomeX, kHomeY);
    while (BeginCommandFrame()) {
        // A gift is what the castle holds at most; an aid request may ask for more.
        if (kind != diplomacyAid) {
            // A castle holding 3000 gold turns a typed 5000 into 3000 on the next frame.
            order.gold = Clamp(order.gold, 0, castles[castle].gold);
            order.rice = Clamp(order.rice, 0, castles[castle].provisions);
        }
        const int hovered = DrawDiplomacyScreen(order, kind);
        EndCommandFrame();
        // A right click closes the screen, and the order is dropped.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != chooseNothing) {
            if (hovered == cancel) return;
            if (hovered == decide) {
                // The order is checked again before the voice is asked, so voice is spent only on
                // an order that may go. Declining leaves the order unsent and the screen open.
                if (IsDiplomacyOrderIncomplete(order, kind) == 0 && ConfirmVoiceCost(kind, order.targetHouse) == 1)
                    ExecuteDiplomacyMission(order, kind);
            } else {
                const DiplomacyOrder was = order;
                ChooseItem(order, kind, hovered);
                // The forecast was told for these choices: only a changed one
                // asks for another, so it cannot be drawn again and again.
                if (OrderChanged(was, order) && kind != diplomacyBreakPact &&
                    IsDiplomacyOrderIncomplete(order, kind) == 0)
                    ShowStaffDiplomacyForecast(order, kind);
            }
            // After any click on an item the pointer returns to its home spot in the column.
            WarpPointer(kHomeX, kHomeY);
        }
        if (TooTiredToGoOn()) return;
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return;
    }
}
