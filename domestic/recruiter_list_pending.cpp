#include "domestic/recruit_soldiers.h"

#include "shell/ui_state.h"
#include "strategy/list_screen.h"
#include "strategy/person_list.h"
#include "world/castle.h"
#include "world/effect_lookup.h"
#include "world/person.h"

namespace {

// A person in charge needs this many action points for any of these tasks.
const int kTaskPoints = 50;
const int kPurposeCount = 3;
const int kEffectsPerPurpose = 3;
// The effects that help each task; 0 fills an unused place.
const int kTaskEffects[kPurposeCount][kEffectsPerPurpose] = {
    {53, 128, 146},  // recruiting
    {54, 128, 0},    // training
    {53, 128, 55},   // patrol
};
// The ability columns tinted for each task: valor and politics, leadership
// and valor, martial arts.
const int kTaskHighlights[kPurposeCount] = {12, 13, 6};

bool IsCandidate(int id, int castle, int acting) {
    const Person& p = persons[id];
    const Castle& c = castles[castle];
    if (p.state != personActive || p.injury == injuryDead) return false;
    if (p.location != castle || p.house != c.house) return false;
    // A lord gives the task to the castle lord's men (in a castle without a
    // lord, to whoever serves nobody: the head himself); anyone else to his own.
    if (persons[acting].status >= statusCastleLord) return id == c.lord || p.superior == c.lord;
    return id == acting || p.superior == acting;
}

}  // namespace

int BuildRecruiterList(int purpose) {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return 0;
    if (purpose < 0 || purpose >= kPurposeCount) purpose = 0;
    ListRow rows[kPersonListRows] = {};
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        if (!IsCandidate(id, castle, acting)) continue;
        ListRow& row = rows[count++];
        row.id = id;
        row.state = persons[id].actionPoints < kTaskPoints ? 1 : 0;
        const int duty = persons[id].duty;
        row.flagged = duty >= dutyAgriculture && duty <= dutyIronShipMaking ? 1 : 0;
        for (int effect : kTaskEffects[purpose]) {
            if (effect > 0 && FindEffectSource(id, effect) > 0) ++row.skillCount;
        }
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, kTaskHighlights[purpose]};
    const int picked = PickPersonFromList(rows, &page, &view);
    return picked < 0 || picked >= personLimit ? 0 : picked;
}
