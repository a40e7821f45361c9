/*
 * Moves a person and his whole chain of subordinates to a chosen castle, and runs the tea party. A
 * party is checked by CheckTeaPartyHost and filled from the host's acquaintances. HoldTeaParty
 * then picks a main guest, plays the scene when the player takes part, applies TeaWithGuest to
 * each ticked guest and charges the host. ComputeTeaBase gives the base b that every gain starts
 * from, and TeaGain shrinks it as affinity grows.
 */
#include "personal/home_and_tea.h"

#include <algorithm>
#include <cstring>

#include "ai/personal_phase.h"
#include "domestic/command_window.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

const int kTeaBackground = 1;
const int kTeaSound = 44;
// The tea ceremony: a host who has it grows in it unless his main guest masters it already.
const int kTeaCeremonyProgress = 5;
// Effects that make a better host; the tea ceremony's counts four times.
const int kHostEffects[3] = {kEffectOratory, kEffectEtiquette, kEffectConversation};

// Who has been moved by the running SetHomeCastleRecursive, and who waits.
uint8_t homeMoved[kPersonSlots];
// Used as an explicit stack so the walk needs no recursion; homeMoved is set as each person is
// pushed, so nobody is pushed twice.
int32_t homeWaiting[kPersonSlots];

bool Ticked(const ListRow& row) { return row.ticked == 1 && row.id > 0 && row.id < personLimit; }

// v from the relation's band, at least 2.
int TeaGain(int b, int affinityNow, bool withHost) {
    // For example, with b = 8, an affinity of 120 with the host gives 8 / 2 = 4, the same 120
    // between guests also gives 4, and 160 gives 2. With b = 3, a guest's 3 / 2 = 1 is raised to
    // 2.
    int v = withHost ? (affinityNow < 100 ? b : (affinityNow < 150 ? b / 2 : b / 4))
                     : (affinityNow < 150 ? b / 2 : b / 4);
    return std::max(v, 2);
}

}  // namespace

void SetHomeCastleRecursive(int p) {
    const int castle = uiState.selectedCastle;
    if (!IsValidPersonId(p) || !IsValidCastleId(castle)) return;
    std::memset(homeMoved, 0, sizeof homeMoved);
    int waiting = 0;
    homeWaiting[waiting++] = p;
    homeMoved[p] = 1;
    while (waiting > 0) {
        const int x = homeWaiting[--waiting];
        persons[x].location = castle;
        persons[x].homeCastle = castle;
        if (x == 0) continue;  // superior 0 means "no superior", not person 0
        // Scans every person for the direct subordinates of x; a circle of superiors ends because
        // homeMoved is set before a person is pushed.
        for (int y = personLimit - 1; y >= 1; --y) {
            if (homeMoved[y] || persons[y].superior != x) continue;
            homeMoved[y] = 1;
            homeWaiting[waiting++] = y;
        }
    }
}

const char* CheckTeaPartyHost(int host) {
    if (!IsValidPersonId(host)) return "茶器を所持していません。";
    if (HasItemOfKind(host, itemTeaUtensil) == 0) return "茶器を所持していません。";
    if (persons[host].gold < kTeaPartyFee) return "金が足りません";
    if (persons[host].actionPoints < kTeaPartyActionPoints) return "行動力が足りません。";
    return nullptr;
}

int GatherTeaPartyCandidates(ListRow* rows, int host) {
    if (!IsValidPersonId(host)) host = 0;
    return FillPersonChoice(rows, host, [host](int x) {
        const Person& p = persons[x];
        return host > 0 && x != host && p.state > 0 && acquaintance[host][x] == 1 && p.injury != injuryDead &&
               p.grudgeTarget != host;
    });
}

int TeaUtensilGrade(int host) {
    int best = 0;
    for (int item : personItems[host].held) {
        if (item <= 0 || !IsValidItemId(item) || itemDefs[item].kind != itemTeaUtensil) continue;
        best = std::max(best, itemDefs[item].grade);
    }
    return best;
}

// For example, oratory and etiquette (+2), the tea ceremony (+4) and a utensil of grade 3 give 3 +
// 2 + 4 + 3 = 12.
int ComputeTeaBase(int host) {
    int b = 3;
    for (int effect : kHostEffects)
        if (FindEffectSource(host, effect) > 0) b += 1;
    if (FindEffectSource(host, kEffectTeaCeremony) > 0) b += 4;
    return b + TeaUtensilGrade(host);
}

void TeaWithGuest(int g, const ListRow* rows) {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a) || g <= 0 || g >= personLimit) return;
    const int b = ComputeTeaBase(a);
    const int v = TeaGain(b, affinity[a][g], true);
    affinity[a][g] += v;
    SyncPersonRelation(a, g);
    // When the guest is the host's superior, the host's influence also grows by the same gain.
    if (persons[a].superior == g) persons[a].influence += v;
    for (int i = 0; i < kPersonListRows && rows[i].id > 0; ++i) {
        const int m = rows[i].id;
        if (!Ticked(rows[i]) || m == g) continue;
        // Only the guest's side of each pair changes here; the other guest's own call adds his
        // side, so each ticked pair is raised from both ends.
        affinity[g][m] += TeaGain(b, affinity[g][m], false);
        acquaintance[g][m] = 1;
        SyncPersonRelation(g, m);
        // A grudge ends only at a party hosted by a player person, once the guest's affinity
        // toward the one he resents reaches 125.
        if (affinity[g][m] >= 125 && persons[g].grudgeTarget == m && IsPlayerPerson(a)) {
            uiState.messageContext[contextOtherPerson] = m;
            // The reconciled guest stands on the right and speaks to his host.
            PlayCloseDialogue(a, g, -1, lineGrudgeEnds, kTeaBackground, 0);
            persons[g].grudgeTarget = 0;
        }
    }
    ClampPersonValues(a);
}

int HoldTeaParty(const ListRow* rows) {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return 0;
    int main = 0;
    // A ticked player person becomes main guest at once and ends the search. Otherwise the first
    // ticked row takes the place, and each later one replaces it on a roll of 50 in 100.
    for (int i = 0; i < kPersonListRows && rows[i].id > 0; ++i) {
        if (!Ticked(rows[i])) continue;
        if (IsPlayerPerson(rows[i].id)) {
            main = rows[i].id;
            ShowSpokenLine(a, main, lineInviteToTea);
            break;
        }
        if (main == 0 || KitRand() % 100 >= 50) main = rows[i].id;
    }
    if (main == 0) return 0;
    if (IsPlayerPerson(a) || IsPlayerPerson(main)) {
        PlaySoundEffect(kTeaSound, settings.soundEffectsOff);
        PlayCloseDialogue(a, main, lineServeTea, lineSavourTea, kTeaBackground, 0);
        ShowMessage("招待客と招待客同士が友好を深めました。");
    }
    for (int i = 0; i < kPersonListRows && rows[i].id > 0; ++i)
        if (Ticked(rows[i])) TeaWithGuest(rows[i].id, rows);
    // Only a player host pays the fee; every host spends the action points.
    if (IsPlayerPerson(a)) persons[a].gold -= kTeaPartyFee;
    persons[a].actionPoints -= kTeaPartyActionPoints;
    // The host gains tea-ceremony experience unless the main guest already has the skill.
    if (FindEffectSkill(main, kEffectTeaCeremony) == 0)
        AddSkillExperience(a, kSkillTeaCeremony, kTeaCeremonyProgress);
    ClampPersonValues(a);
    return main;
}

void HostComputerTeaParty() {
    ListRow rows[kPersonListRows] = {};
    GatherTeaPartyCandidates(rows, uiState.actingPerson);
    PickTeaPartyGuests(rows);
    HoldTeaParty(rows);
}
