/*
 * Lets the acting person ask a local power for a favour. The screen builds one PowerRequestOrder
 * from a menu of power, second target, envoy, request kind and gift. Each frame
 * DrawPowerRequestScreen draws the order and returns the item under the pointer.
 * RunPowerRequestScreen acts on a left click by calling a list picker, ChooseKind or
 * ChooseSecondTarget, each of which writes straight into the order. When a change bears on the
 * outcome, the staff officer forecasts it, and 決定 hands the order to ExecutePowerRequest once
 * Decidable passes and the voice cost is confirmed.
 */
#include "diplomacy/power_requests.h"
#include "world/world_queries.h"

#include "diplomacy/diplomacy.h"
#include "domestic/command_window.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/house_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/task_persons.h"

namespace {

// Style passed to ShowStyledMessage for the staff officer's forecast.
const int kStaffStyle = 2;

}  // namespace

// Nothing is said when the house has no staff officer.
void ForecastPowerRequest(const PowerRequestOrder& order) {
    const int staff = PersonOrNobody(gameHeader.staffOfficer);
    if (staff == 0) return;
    // Success means a request score above 0.
    const bool succeeds = ComputePowerRequestScore(order) > 0;
    // Listener and other person are set before the line is built, so the forecast can name the
    // acting person and the envoy.
    uiState.messageContext[contextListener] = uiState.actingPerson;
    uiState.messageContext[contextOtherPerson] = PersonOrNobody(order.envoy);
    const bool right = IsStaffPredictionCorrect(2) == 1;
    // The line matches the real outcome only when IsStaffPredictionCorrect(2) returns 1; otherwise
    // it is flipped. So a request that would succeed, with a wrong prediction, is forecast to
    // fail.
    BuildSpeechLine(textLine, staff, succeeds == right ? lineForecastTalksSucceed : lineForecastTalksFail);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
}

// --- the choices ------------------------------------------------------------------

int ListPowersForRequest() {
    // The rows are cleared first because the sort and the list routine receive the whole array
    // with no count.
    ListRow rows[kLocalPowerListRows];
    for (ListRow& row : rows) row = ListRow{};
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int house = HouseOrNone(persons[acting].house);
    const int castle = CastleOrNone(uiState.selectedCastle);
    int count = 0;
    // Each existing power (kind above powerNone) gets a row until the table is full. Friendship
    // and contribution are the acting person's house's figures, or the no-value marker when he has
    // no house; state 1 marks a power out of range of the selected castle.
    for (int p = 1; p <= kLastPower && count < kLocalPowerListRows; ++p) {
        if (localPowers[p].kind <= powerNone) continue;
        ListRow& row = rows[count++];
        row.id = p;
        PowerRowFriendship(row) = house > 0 ? powerRelations[house][p].friendship : kPowerRowNoValue;
        PowerRowContribution(row) = house > 0 ? powerRelations[house][p].contribution : kPowerRowNoValue;
        row.state = IsPowerWithinRange(p, castle, house) ? 0 : 1;
    }
    // Sorted twice: by kind, then by state.
    SortLocalPowerList(rows, powerSortKind);
    SortLocalPowerList(rows, powerSortState);
    ListPage page{0, LastListPage(count)};
    int32_t view = 0;
    // The list stays up until a row with state 0 is picked. Picking an out-of-range power or an id
    // not among the rows shows the list again; picking no power returns 0, as does ListScreensGoOn
    // saying stop.
    while (ListScreensGoOn()) {
        const int picked = ShowLocalPowerList(rows, &page, &view);
        if (PowerOrNone(picked) == 0) return 0;
        for (int i = 0; i < count; ++i)
            if (rows[i].id == picked && rows[i].state == 0) return picked;
    }
    return 0;
}

// Offers every house other than the acting house that has a head. Mode 0 greys houses
// IsMediationTarget rejects, and any other mode leaves all open; the fourth value column holds
// houseRelations[h][own].debt.
int ListHousesForPowerRequest(int mode) {
    ListRow rows[kHouseListRows];
    for (ListRow& row : rows) row = ListRow{};
    const int own = HouseOrNone(uiState.actingHouse);
    int count = 0;
    for (int h = 1; h <= kLastHouse && count < kHouseListRows; ++h) {
        if (h == own || PersonOrNobody(houses[h].head) == 0) continue;
        ListRow& row = rows[count++];
        FillMissionHouseRow(row, own, h);
        row.values[3] = own > 0 ? houseRelations[h][own].debt : kHouseRowNoValue;
        row.state = mode == 0 && !IsMediationTarget(own, h) ? 1 : 0;
    }
    ListPage page{0, LastListPage(count)};
    // The list opens on the relations columns.
    int32_t view = houseColumnsRelations;
    while (ListScreensGoOn()) {
        const int picked = ShowHouseList(rows, &page, &view);
        if (HouseOrNone(picked) == 0) return 0;
        for (int i = 0; i < count; ++i)
            if (rows[i].id == picked && rows[i].state == 0) return picked;
    }
    return 0;
}

// Only castles where IsPowerTargetCastle returns 1 for the order's power, own house and kind are
// offered. The pick is checked again, and 0 comes back for no castle or one that fails.
int PickPowerRequestCastle(const PowerRequestOrder& order) {
    ListRow rows[kCastleListRows];
    const int power = PowerOrNone(order.power), house = HouseOrNone(order.ownHouse), kind = order.requestKind;
    const int count = FillCastleChoice(rows, [&](int c) { return IsPowerTargetCastle(power, c, house, kind) == 1; });
    ListPage page{0, LastListPage(count)};
    CastleListView view{0, 1};
    const int picked = PickCastleOnMap(rows, &page, &view);
    if (CastleOrNone(picked) == 0) return 0;
    return IsPowerTargetCastle(power, picked, house, kind) ? picked : 0;
}

// --- the screen -------------------------------------------------------------------

namespace {

const int kInk = 50;
const int kRow = 20;
const int kStepPad = 1;
// A typed gift is clamped to these bounds, and Decidable refuses a gift under kLeastGift.
const int kLeastGift = 1000, kMostGift = 10000;
const int kTargetX = 215, kTargetY = 210, kTargetW = 210, kTargetH = 105;
const int kMenuX = 260, kMenuY = 320, kMenuW = 110, kMenuH = 145;
// The home point lies on the 対象１ item: 215 + 10 and 210 + 10.
const int kHomeX = 225, kHomeY = 220;

// Labels indexed by request kind, shown beside 内容 and used as the popup entries in ChooseKind.
const char* const kRequestWords[kPowerRequestKinds] = {"贈物", "調停", "", "宣伝", "貿易",
                                                       "攻撃", "物資", "調略", "悪評", "略奪"};

// DrawPowerRequestScreen returns one of these for the item under the pointer, and the screen loop
// acts on it; chooseNothing (0) means no item.
enum PowerChoice {
    chooseNothing = 0,
    chooseEnvoy,
    envoySheet,
    choosePower,
    chooseSecond,
    chooseKind,
    chooseGift,
    decide,
    cancel,
};

void Text(int x, int y, const char* text) { DrawTextAt(x, y, text, kInk, kInk, kInk, font14); }

// Mediation and defamation name a house; other kinds that need a second target name a castle. The
// result is nullptr when none is set, so nothing is drawn.
const char* SecondTargetName(const PowerRequestOrder& order) {
    const int kind = order.requestKind;
    if (kind == powerRequestMediation || kind == powerRequestDefamation) {
        const int h = HouseOrNone(order.secondTarget);
        return h > 0 ? houseNames[h] : nullptr;
    }
    const int c = CastleOrNone(order.secondTarget);
    return NeedsSecondTarget(kind) && c > 0 ? castleNames[c] : nullptr;
}

// 1 when 決定 may be pressed. It needs a chosen power, a gift of at least 1000 and a second target
// where needed. The acting person must hold kPowerRequestActionPoints, or 50 if he goes as envoy
// himself; with no envoy he needs 20 at the selected castle or 30 elsewhere. A trade also needs
// the fee in the envoy castle.
int Decidable(const PowerRequestOrder& order) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int ap = persons[acting].actionPoints;
    const int kind = order.requestKind;
    if (PowerOrNone(order.power) == 0) return 0;
    if (kind == powerRequestGift && order.gold < kLeastGift) return 0;
    if (NeedsSecondTarget(kind) && order.secondTarget <= 0) return 0;
    if (ap < kPowerRequestActionPoints) return 0;
    if (order.envoy == acting && acting > 0 && ap < 50) return 0;
    if (kind == powerRequestTrade && castles[CastleOrNone(order.envoyCastle)].gold < kTradeVoyageFee) return 0;
    if (order.envoy == 0 && ap < (AtSelectedCastle(acting) ? 20 : 30)) return 0;
    return 1;
}

// hovered passes through every HoverCommandItem call in turn, each with its own choice id, and the
// value left after the last call is returned. The fifth argument is 0 for an open item and 1 for a
// closed one.
int DrawPowerRequestScreen(const PowerRequestOrder& order) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int power = PowerOrNone(order.power);
    const int house = HouseOrNone(order.ownHouse);
    const int kind = order.requestKind;
    int hovered = chooseNothing;

    DrawWindowFrame(kTargetX, kTargetY, kTargetW, kTargetH, 255);
    const int tx = kTargetX + 10;
    hovered = HoverCommandItem(hovered, tx, kTargetY + 10, "対象１", 0, choosePower);
    if (power > 0) Text(tx + 60, kTargetY + 10, powerNames[power]);
    // The figures stand from the start; until a power is chosen they read the empty record.
    DrawCommandValue(tx, kTargetY + 10 + kRow, 40, "友好", powerRelations[house][power].friendship);
    DrawCommandValue(tx + 100, kTargetY + 10 + kRow, 40, "貢献", powerRelations[house][power].contribution);
    DrawCommandValue(tx, kTargetY + 10 + 2 * kRow, 40, "規模", localPowers[power].scale);
    DrawCommandValue(tx + 100, kTargetY + 10 + 2 * kRow, 40, "兵力", localPowers[power].troops);
    const bool secondOpen =
        kind == powerRequestMediation || kind == powerRequestAttack || kind == powerRequestPlot;
    // 対象２ opens for mediation, attack and plot only.
    hovered = HoverCommandItem(hovered, tx, kTargetY + 10 + 3 * kRow, "対象２", secondOpen ? 0 : 1, chooseSecond);
    const char* second = SecondTargetName(order);
    if (second != nullptr) Text(tx + 60, kTargetY + 10 + 3 * kRow, second);

    DrawMissionSideWindows(acting, order.envoyCastle, order.envoy);

    DrawWindowFrame(kMenuX, kMenuY, kMenuW, kMenuH, 255);
    const int x = kMenuX + 10, first = kMenuY + 10;
    hovered = HoverCommandItem(hovered, x, first, "担当", 0, chooseEnvoy);
    // 情報 opens once an envoy is set, and 内容 once a power is chosen.
    hovered = HoverCommandItem(hovered, kMenuX + 60, first, "情報", order.envoy > 0 ? 0 : 1, envoySheet);
    hovered = HoverCommandItem(hovered, x, first + kRow, "内容", power > 0 ? 0 : 1, chooseKind);
    if (IsPowerRequestKind(kind)) Text(kMenuX + 60, first + kRow, kRequestWords[kind]);
    // A gift shows an editable sum; a trade shows a fixed cost line that has no choice id.
    if (kind == powerRequestGift) {
        hovered = HoverCommandItem(hovered, x, first + 2 * kRow, "贈金", 0, chooseGift);
        DrawCommandNumber(kMenuX + 60, first + 2 * kRow, order.gold);
    } else if (kind == powerRequestTrade) {
        DrawMenuItem(x, first + 2 * kRow, "費用", -1);
        Text(kMenuX + 60, first + 2 * kRow, "10000");
    }
    // 決定 is closed whenever Decidable fails, and the same check is made again on the click.
    hovered = HoverCommandItem(hovered, x, kMenuY + 120, "決定", Decidable(order) ? 0 : 1, decide);
    hovered = HoverCommandItem(hovered, kMenuX + 60, kMenuY + 120, "中止", 0, cancel);

    return hovered;
}

// Mediation picks a house in mode 0 and defamation in mode 1; attack, plot and plunder pick a
// castle. Any other kind leaves the second target as it is.
void ChooseSecondTarget(PowerRequestOrder& order) {
    switch (order.requestKind) {
        case powerRequestMediation: order.secondTarget = ListHousesForPowerRequest(0); break;
        case powerRequestDefamation: order.secondTarget = ListHousesForPowerRequest(1); break;
        case powerRequestAttack:
        case powerRequestPlot:
        case powerRequestPlunder: order.secondTarget = PickPowerRequestCastle(order); break;
        default: break;
    }
}

// The kinds the power takes, each at its own position; the others absent.
void ChooseKind(PowerRequestOrder& order) {
    const char* labels[11];  // position k + 1 holds kind k
    for (const char*& l : labels) l = "0";
    // ListOfferedRequests fills up to five kinds for the power's kind; every other label stays
    // "0".
    int32_t kinds[5];
    const int n = ListOfferedRequests(localPowers[PowerOrNone(order.power)].kind, kinds);
    for (int i = 0; i < n; ++i) labels[kinds[i]] = kRequestWords[kinds[i]];
    const int chosen = ShowPopupMenu(labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], labels[6],
                                     labels[7], labels[8], labels[9], labels[10]);
    // A popup result of 0 falls back to a gift and drops the second target.
    int kind = powerRequestGift;
    if (chosen > 0) {
        // An absent position names no kind: the choice stands as it was.
        kind = chosen - 1;
        if (!IsPowerRequestKind(kind) || !IsRequestOffered(localPowers[order.power].kind, kind)) return;
    }
    // A changed kind drops the second target, and any kind but a gift drops the gold. A kind that
    // needs a second target and has none opens its picker at once.
    if (kind != order.requestKind) order.secondTarget = 0;
    if (chosen == 0) order.secondTarget = 0;
    order.requestKind = kind;
    if (kind != powerRequestGift) order.gold = 0;
    if (NeedsSecondTarget(kind) && order.secondTarget == 0) ChooseSecondTarget(order);
}

// True while a gift has no sum or a needed second target is missing; the forecast waits until
// neither holds.
bool IsIncomplete(const PowerRequestOrder& order) {
    return (order.requestKind == powerRequestGift && order.gold == 0) ||
           (NeedsSecondTarget(order.requestKind) && order.secondTarget == 0);
}

// To go on, the acting person needs 10 action points at the selected castle and 20 elsewhere.
bool TooTiredToGoOn() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    return persons[acting].actionPoints < (AtSelectedCastle(acting) ? 10 : 20);
}

// Puts the pointer back on 対象１ after every handled click.
void Home() {
    WarpPointer(kHomeX, kHomeY);
}

}  // namespace

// Needs a selected castle. The order starts with that castle as the envoy's castle and the acting
// person's house as its own house. That house is also set as uiState.actingHouse, which the house
// list reads to leave it out.
void RunPowerRequestScreen() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int castle = CastleOrNone(uiState.selectedCastle);
    if (castle == 0) return;
    PowerRequestOrder order{};
    order.envoyCastle = castle;
    order.ownHouse = HouseOrNone(persons[acting].house);
    uiState.actingHouse = order.ownHouse;
    Home();
    while (BeginCommandFrame()) {
        // Each frame the gift is cut to the castle's gold, or to 0 when that is negative. With 800
        // gold, a gift of 5000 drops to 800, which Decidable then refuses as under 1000.
        if (order.gold > castles[castle].gold) order.gold = castles[castle].gold < 0 ? 0 : castles[castle].gold;
        const int hovered = DrawPowerRequestScreen(order);
        EndCommandFrame();
        // A right click leaves at once, before any left click is read.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        const bool clicked = IsMouseButtonPressed(0, kPressEdge);
        if (clicked && hovered != chooseNothing) {
            if (hovered == cancel) return;
            bool forecast = false;
            switch (hovered) {
                case chooseEnvoy:
                    order.envoy = ListEnvoyCandidates();
                    forecast = true;
                    break;
                case envoySheet: ShowPersonSheet(order.envoy); break;
                case choosePower:
                    order.power = ListPowersForRequest();
                    // A new power resets the kind to gift and drops the second target, since the
                    // new power may not offer the old ones.
                    order.requestKind = powerRequestGift;
                    order.secondTarget = 0;
                    forecast = true;
                    break;
                case chooseGift:
                    // The typed sum is clamped to 1000..10000, so 500 becomes 1000.
                    order.gold = Clamp(InputNumber(kStepPad, order.gold), kLeastGift, kMostGift);
                    forecast = true;
                    break;
                case chooseKind:
                    ChooseKind(order);
                    forecast = true;
                    break;
                case chooseSecond: ChooseSecondTarget(order); break;
                case decide:
                    // The request is carried out only after ConfirmVoiceCost returns 1, and the
                    // screen stays open afterwards.
                    if (Decidable(order) && ConfirmVoiceCost(diplomacyPowerRequest, order.power) == 1)
                        ExecutePowerRequest(order);
                    break;
                default: break;
            }
            // Only changes of envoy, power, gift or kind bring a forecast, and only for a complete
            // order.
            if (forecast && !IsIncomplete(order)) ForecastPowerRequest(order);
            Home();
        }
        // A tired lord may still open the screen and look; his first click ends it.
        if (clicked && TooTiredToGoOn()) return;
        // The screen also closes on quit or on the player's death ending.
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return;
    }
}
