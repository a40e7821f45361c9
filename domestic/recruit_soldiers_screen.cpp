/*
 * Runs the screen for raising soldiers at the selected castle. A town below
 * kRecruitLeastPopulation, or a full garrison when a lord of the house is acting, closes the
 * screen at once. The kind decides who is in charge and who pays. Each frame CanRecruit decides
 * whether decide is available, and DrawWindows draws the figures and reports the hovered item. A
 * click picks the recruiter through BuildRecruiterList, sets the gold, or calls RecruitSoldiers
 * and then RecountCastlePersonnel. BuildRecruiterList also serves other tasks through its purpose
 * argument.
 */
#include "domestic/recruit_soldiers.h"

#include "domestic/command_window.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Starting gold for the personal kinds. The cost item is disabled for those kinds, so the gold
// stays at this amount.
const int kPersonalGold = 300;
// The acting person leaves the screen with less than this.
const int kLeastActingPoints = 10;

// Skills the recruiter list counts beside each name, by RecruiterPurpose.
const int kPurposeEffects[3][3] = {{kEffectMusterMaster, kEffectAccounting, kEffectEtiquette},
                                   {kEffectDrillMaster, kEffectAccounting, 0},
                                   {kEffectMusterMaster, kEffectAccounting, kEffectGuarding}};
// Shaded ability columns: valor and politics, leadership and valor, none.
const int kPurposeShading[3] = {12, 13, 0};

const int kChargeX = 200, kChargeY = 160;
const int kCostX = 200, kCostY = 180;
const int kDecideX = 200, kDecideY = 277;

enum Hover { hoverNone, hoverCharge, hoverCost, hoverDecide };

// Gold of whoever pays for the kind: the castle, the recruiter's purse, or for recruitPersonal the
// acting person's purse.
int PayerGold(int kind, int recruiter, int castle, int acting) {
    switch (kind) {
        case recruitCastle: return castles[castle].gold;
        case recruitOwnTroops: return persons[recruiter].gold;
        default: return persons[acting].gold;
    }
}

// Castle recruiting may go ahead with the nameless officer (recruiter 0). The other kinds need a
// named recruiter whose troops are below his grade's cap. Every kind needs the payer's gold and
// the acting person's share of the action points.
bool CanRecruit(int kind, int recruiter, int gold, int castle, int acting) {
    if (PayerGold(kind, recruiter, castle, acting) < gold) return false;
    if (persons[acting].actionPoints < GetActingPersonShare(recruiter, castle, kRecruitActionPoints)) {
        return false;
    }
    if (kind == recruitCastle) return true;
    return recruiter > 0 && persons[recruiter].troops < ClassLimit(persons[recruiter].grade);
}

// The charge item is disabled for recruitOwnTroops, whose recruiter is always the acting person,
// and the cost item is disabled for every kind except recruitCastle.
int DrawWindows(int kind, int recruiter, int gold, int castle, int acting, bool decidable) {
    const Castle& c = castles[castle];
    int hover = hoverNone;
    DrawWindowFrame(190, 90, 155, 55, 255);
    DrawCommandText(200, 100, PersonName(acting));
    DrawCommandText(200, 120, "行動");
    DrawCommandNumber(250, 120, persons[acting].actionPoints);

    DrawWindowFrame(190, 150, 260, 60, 255);
    if (DrawMenuItem(kChargeX, kChargeY, "担当", kind == recruitOwnTroops ? 1 : 0)) hover = hoverCharge;
    DrawCommandText(250, kChargeY, recruiter > 0 ? PersonName(recruiter) : "何某");
    if (DrawMenuItem(kCostX, kCostY, "費用", kind == recruitCastle ? 0 : 1)) hover = hoverCost;
    DrawCommandNumber(250, kCostY, gold);

    DrawWindowFrame(190, 210, 260, 55, 255);
    const Person& r = persons[recruiter];
    const bool forCastle = kind == recruitCastle;
    DrawCommandText(200, 220, forCastle ? "城兵" : "兵");
    DrawCommandNumber(250, 220, forCastle ? c.troops : r.troops);
    DrawCommandText(320, 220, "人口");
    DrawCommandNumber(370, 220, c.population);
    DrawCommandText(200, 240, "金");
    DrawCommandNumber(250, 240, forCastle ? c.gold : persons[acting].gold);
    DrawCommandText(320, 240, forCastle ? "兵糧" : "知行");
    DrawCommandNumber(370, 240, forCastle ? c.provisions : r.fief);

    DrawWindowFrame(190, 265, 60, 40, 255);
    if (DrawMenuItem(kDecideX, kDecideY, "決定", decidable ? 0 : 1)) hover = hoverDecide;
    return hover;
}

}  // namespace

void RunRecruitSoldiersScreen(int kind) {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || acting <= 0 || acting >= personLimit) return;
    const Castle& c = castles[castle];
    const Person& a = persons[acting];
    if (c.population < kRecruitLeastPopulation) {
        ShowMessage("人口が少ないため募兵は行えません");
        return;
    }
    // The garrison's room is checked only when a person of castle lord rank or higher of the
    // castle's own house is acting.
    if (c.house == a.house && a.status >= statusCastleLord && GetCastleSoldierRoom(castle) <= 0) {
        ShowMessage("この城ではこれ以上兵を増やせません");
        return;
    }

    int recruiter = 0;
    int gold = kRecruitLeastGold;
    // For example, someone below castle lord who opens this from the castle menu recruits for a
    // person of his own instead. The gold is 300 and decide stays unavailable until he picks a
    // recruiter with room.
    if (kind == recruitCastle && a.status < statusCastleLord) {
        kind = recruitPersonal;
        gold = kPersonalGold;
    }
    if (kind == recruitOwnTroops) {
        recruiter = acting;
        gold = kPersonalGold;
    }
    WarpPointer(kChargeX, kChargeY);

    while (BeginCommandFrame()) {
        const bool decidable = CanRecruit(kind, recruiter, gold, castle, acting);
        const int hover = DrawWindows(kind, recruiter, gold, castle, acting, decidable);
        EndCommandFrame();

        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hover != hoverNone) {
            const int x = uiState.pointerX;
            const int y = uiState.pointerY;
            if (hover == hoverCharge) {
                // A cancelled list gives 0, the nameless officer.
                recruiter = BuildRecruiterList(recruiterForRecruiting);
            } else if (hover == hoverCost) {
                // An entry of 500 becomes 1000, and one of 20000 becomes 10000.
                gold = InputNumber(1, gold);
                if (gold < kRecruitLeastGold) gold = kRecruitLeastGold;
                if (gold > kRecruitMostGold) gold = kRecruitMostGold;
            } else {
                RecruitSoldiers(recruiter, gold, kind);
                RecountCastlePersonnel();
                // Once the garrison is full the screen closes, because a further castle recruiting
                // would have no room.
                if (GetCastleSoldierRoom(castle) <= 0) return;
            }
            if (uiState.quitFlag != 0) return;
            WarpPointer(x, y);
        }
        // a refers to the record itself, so the points RecruitSoldiers just spent are seen here.
        if (a.actionPoints < kLeastActingPoints) return;
        // A recruiter left without 50 points is dropped, and the nameless officer takes over.
        if (persons[recruiter].actionPoints < kRecruitActionPoints) recruiter = 0;
    }
}

// Returns 0 for a purpose outside RecruiterPurpose. If the acting person is castle lord or higher,
// the candidates are the castle lord and his men; otherwise they are the acting person and his own
// men. In both cases they must be alive, present and of the castle's house.
int BuildRecruiterList(int purpose) {
    ListRow rows[kPersonListRows];
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return 0;
    if (purpose < recruiterForRecruiting || purpose > recruiterForPatrol) return 0;
    const Castle& c = castles[castle];
    const bool lordly = persons[acting].status >= statusCastleLord;
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state <= 0 || p.location != castle || p.house != c.house || p.injury == injuryDead) continue;
        const int head = lordly ? c.lord : acting;
        if (id != head && p.superior != head) continue;
        ListRow& row = rows[count++];
        row.id = id;
        row.state = p.actionPoints < kRecruitActionPoints ? 1 : 0;
        row.flagged = p.duty > 0 ? 1 : 0;
        for (int effect : kPurposeEffects[purpose]) {
            if (effect > 0 && FindEffectSource(id, effect) > 0) ++row.skillCount;
        }
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, kPurposeShading[purpose]};
    const int picked = ShowPersonList(rows, &page, &view, 1, 1);
    // Any result below 0 or at personLimit or above becomes 0.
    return picked < 0 || picked >= personLimit ? 0 : picked;
}
