/*
 * Runs the player's screen for offering service to a person of another house. Each frame
 * DrawRecruitScreen draws the offer and reports which menu item is under the pointer. A left click
 * on an item opens the chooser for the recruiter, the target or the fief, shows a person sheet, or
 * hands the offer to ExecuteRecruitPerson. After each change of recruiter, target or fief, the
 * house's staff officer forecasts the answer. The screen closes on a right click, on cancel, when
 * the acting person runs too low on action points, or when the game is quitting or ends in the
 * player's death.
 */
#include "domestic/recruit_person.h"

#include "domestic/command_window.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

namespace {

// Grey level given to all three colour channels by Text.
const int kInk = 50;
const int kStepPad = 1;
// An entered fief below kLeastFief becomes 0, meaning no fief, and one above kLargestFief is cut
// to it.
const int kLeastFief = 100, kLargestFief = 10000;
const int kStaffStyle = 2;
// Action points the acting person needs before he may decide with the nameless officer: 20 at the
// selected castle, 30 anywhere else.
const int kRecruitCostHere = 20, kRecruitCostAway = 30;
// The screen closes once the acting person falls below these: 10 at the selected castle, 20
// elsewhere.
const int kStayHere = 10, kStayAway = 20;

const int kPageX = 220, kPageY = 85;
const int kActorX = 100, kActorY = 265, kActorW = 155, kActorH = 55;
const int kMenuX = 260, kMenuY = 265, kMenuW = 110, kMenuH = 105;
const int kRecruiterX = 375, kRecruiterY = 265, kRecruiterW = 155, kRecruiterH = 70;
const int kRow = 20;

// Ids of the menu items that DrawRecruitScreen reports; recruitChooseNothing (0) means the pointer
// is over no item.
enum RecruitChoice {
    recruitChooseNothing = 0,
    recruitChooseRecruiter,
    recruitRecruiterSheet,
    recruitChooseTarget,
    recruitTargetSheet,
    recruitChooseFief,
    recruitDecide,
    recruitCancel,
};

void Text(int x, int y, const char* text) { DrawTextAt(x, y, text, kInk, kInk, kInk, font14); }

// Lists the active, living members of the castle's house who are at the selected castle. If the
// acting person is castle lord or higher, the list holds the castle lord and his men; otherwise it
// holds the acting person and his own men. The list stops at kPersonListRows rows.
int ChooseRecruiter() {
    const int acting = uiState.actingPerson;
    const int castle = uiState.selectedCastle;
    const int house = castles[castle].house;
    const int lord = castles[castle].lord;
    const bool ofRank = persons[acting].status >= statusCastleLord;
    ListRow rows[kPersonListRows] = {};
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.injury == injuryDead || p.location != castle || p.house != house) continue;
        // At a castle without a lord, those who serve nobody there: the head.
        const bool allowed = ofRank ? (id == lord || p.superior == lord) : (id == acting || p.superior == acting);
        if (!allowed) continue;
        ListRow& row = rows[count++];
        row.id = id;
        // Rows below 50 action points are marked but still listed. Picking one gives 0 at the
        // return below.
        row.state = p.actionPoints < 50 ? 1 : 0;
        row.flagged = p.duty > 0 ? 1 : 0;
        row.skillCount = CountRecruitingEffects(id);
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    // The abilities, with politics tinted: a recruiter persuades.
    PersonListView view{personColumnsAbilities, 5};
    const int picked = PickPersonFromList(rows, &page, &view);
    // A cancel, an id out of range or a pick with fewer than 50 points gives 0, which leaves the
    // nameless officer as recruiter.
    return picked > 0 && picked < personLimit && persons[picked].actionPoints >= 50 ? picked : 0;
}

// Lists the persons the acting person can see at castle who are not of the offering house and are
// below daimyo. The offering house is the selected castle's house.
int ChooseTargetInCastle(int castle) {
    const int house = castles[uiState.selectedCastle].house;
    ListRow rows[kPersonListRows];
    const int count = FillVisiblePersonRows(rows, uiState.actingPerson, 0, [castle, house](int, const Person& p) {
        return p.location == castle && p.house != house && p.status < statusDaimyo;
    });
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsBasic, 0};
    return PickPersonFromList(rows, &page, &view);
}

// When the offer already has a target, this starts at his castle and skips the castle choice.
// Otherwise it first shows the castles within recruiting range of the selected castle. Returns 0
// when the castle choice is cancelled or the list screens stop.
int ChooseRecruitTarget(const ServiceOffer& offer) {
    const int from = uiState.selectedCastle;
    int castle = offer.target > 0 ? persons[offer.target].location : 0;
    // Backing out of a castle's persons brings the castle choice back as the
    // player left it: its order, page, columns and map or list.
    ListRow rows[kCastleListRows];
    const int count = FillCastleChoice(rows, [from](int c) { return IsCastleInRecruitRange(from, c) == 1; });
    ListPage page{0, LastListPage(count)};
    CastleListView view{castleColumnsForces, 1};
    while (ListScreensGoOn()) {
        if (castle == 0) {
            const int picked = PickCastleInListOrMap(rows, &page, &view);
            if (picked <= 0) return 0;
            // A pick that fails the range test shows the castle choice again.
            if (IsCastleInRecruitRange(from, picked) != 1) continue;
            castle = picked;
        }
        const int person = ChooseTargetInCastle(castle);
        if (person > 0 && person < personLimit) return person;
        castle = 0;
    }
    return 0;
}

// The officer speaks only when the house has one and a target is set. He says the target accepts
// when accepts == right. For example, if the target would refuse and the prediction comes out
// wrong, both are false, so the officer wrongly says he accepts.
void ForecastRecruitment(const ServiceOffer& offer) {
    if (gameHeader.staffOfficer <= 0 || offer.target <= 0) return;
    const bool accepts = ComputeRecruitAcceptance(offer) > 0;
    const bool right = IsStaffPredictionCorrect(2) == 1;
    uiState.messageContext[contextListener] = uiState.actingPerson;
    uiState.messageContext[contextOtherPerson] = offer.recruiter;
    BuildSpeechLine(textLine, gameHeader.staffOfficer,
                    accepts == right ? lineForecastRecruitAccepts : lineForecastRecruitRefuses);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
}

// A named recruiter is enough, since ChooseRecruiter only returns persons with at least 50 points.
// With the nameless officer, the acting person pays: 20 points at the selected castle or 30 away.
bool CanDecide(const ServiceOffer& offer) {
    if (offer.target <= 0) return false;
    if (offer.recruiter > 0) return true;
    const int acting = uiState.actingPerson;
    return persons[acting].actionPoints >= (AtSelectedCastle(acting) ? kRecruitCostHere : kRecruitCostAway);
}

// Each HoverCommandItem call gets the id found so far and passes on its own id when the pointer is
// over it. The fifth argument is 1 for the info items while nobody is chosen and for decide while
// CanDecide fails.
int DrawRecruitScreen(const ServiceOffer& offer) {
    const int acting = uiState.actingPerson;
    if (offer.target > 0) DrawPersonBasicPage(offer.target, kPageX, kPageY);
    DrawWindowFrame(kActorX, kActorY, kActorW, kActorH, 255);
    Text(kActorX + 10, kActorY + 10, fullNames[acting]);
    DrawCommandValue(kActorX + 10, kActorY + 10 + kRow, 50, "行動", persons[acting].actionPoints);

    DrawWindowFrame(kMenuX, kMenuY, kMenuW, kMenuH, 255);
    int hovered = recruitChooseNothing;
    const int x = kMenuX + 10, info = kMenuX + 60;
    hovered = HoverCommandItem(hovered, x, kMenuY + 10, "担当", 0, recruitChooseRecruiter);
    hovered = HoverCommandItem(hovered, info, kMenuY + 10, "情報", offer.recruiter > 0 ? 0 : 1, recruitRecruiterSheet);
    hovered = HoverCommandItem(hovered, x, kMenuY + 10 + kRow, "対象", 0, recruitChooseTarget);
    hovered = HoverCommandItem(hovered, info, kMenuY + 10 + kRow, "情報", offer.target > 0 ? 0 : 1, recruitTargetSheet);
    hovered = HoverCommandItem(hovered, x, kMenuY + 10 + 2 * kRow, "知行", 0, recruitChooseFief);
    DrawCommandNumber(info, kMenuY + 10 + 2 * kRow, offer.fief);
    hovered = HoverCommandItem(hovered, x, kMenuY + 10 + 3 * kRow, "決定", CanDecide(offer) ? 0 : 1, recruitDecide);
    hovered = HoverCommandItem(hovered, info, kMenuY + 10 + 3 * kRow, "中止", 0, recruitCancel);

    DrawWindowFrame(kRecruiterX, kRecruiterY, kRecruiterW, kRecruiterH, 255);
    const int r = offer.recruiter;
    Text(kRecruiterX + 10, kRecruiterY + 10, r > 0 ? fullNames[r] : "何某");
    DrawCommandValue(kRecruiterX + 10, kRecruiterY + 10 + kRow, 50, "政治", persons[r].politics);
    DrawCommandValue(kRecruiterX + 10, kRecruiterY + 10 + 2 * kRow, 50, "行動", persons[r].actionPoints);
    return hovered;
}

// Uses the same here-or-away test as CanDecide, with the lower thresholds kStayHere and kStayAway.
bool TooTiredToGoOn() {
    const int acting = uiState.actingPerson;
    return persons[acting].actionPoints < (AtSelectedCastle(acting) ? kStayHere : kStayAway);
}

}  // namespace

void RunRecruitPersonScreen() {
    const int acting = uiState.actingPerson;
    const int castle = uiState.selectedCastle;
    if (acting <= 0 || acting >= personLimit || !IsCastleOnMap(castle)) return;
    // The offer starts with the nameless officer, no target, the least fief and grade 0. Its
    // castle and house are the selected castle's, and the acting person is the new superior.
    ServiceOffer offer{0, 0, kLeastFief, 0, castle, castles[castle].house, acting};
    WarpPointer(kMenuX, kMenuY);
    while (BeginCommandFrame()) {
        const int hovered = DrawRecruitScreen(offer);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != recruitChooseNothing) {
            // The pointer position is kept so the pointer can return to the clicked item after any
            // sub-screen.
            const int x = uiState.pointerX, y = uiState.pointerY;
            bool forecast = false;
            switch (hovered) {
                case recruitCancel: return;
                case recruitChooseRecruiter:
                    // Cancelling the recruiter choice resets it to the nameless officer, while a
                    // cancelled target choice keeps the earlier target.
                    offer.recruiter = ChooseRecruiter();
                    forecast = true;
                    break;
                case recruitChooseTarget: {
                    const int picked = ChooseRecruitTarget(offer);
                    if (picked > 0) offer.target = picked;
                    forecast = true;
                    break;
                }
                case recruitChooseFief: {
                    int fief = InputNumber(kStepPad, offer.fief);
                    // For example, 50 becomes 0, 500 stays 500, and 20000 becomes 10000.
                    if (fief < kLeastFief) fief = 0;
                    if (fief > kLargestFief) fief = kLargestFief;
                    offer.fief = fief;
                    forecast = true;
                    break;
                }
                case recruitRecruiterSheet: ShowPersonSheet(offer.recruiter); break;
                case recruitTargetSheet: ShowPersonSheet(offer.target); break;
                // JoinHouse clears the offer's target, fief and grade, so after a join decide
                // stays unavailable until a new target is chosen.
                case recruitDecide: ExecuteRecruitPerson(offer); break;
                default: break;
            }
            // Sheets and decide bring no forecast; only a new recruiter, target or fief does.
            if (forecast && offer.target > 0) ForecastRecruitment(offer);
            WarpPointer(x, y);
        }
        // Checked every frame, so the points spent by a decide can end the screen.
        if (TooTiredToGoOn()) return;
        if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return;
    }
}

// Its signature matches ServiceOfferQuestion, so it can be installed with SetServiceOfferQuestion.
// It returns AskYesNo's answer.
int AskToServeHouse(int house) {
    ConcatTextLong(textLine, HouseName(house), "の仕官の誘いを受けますか？");
    return AskYesNo(textLine);
}
