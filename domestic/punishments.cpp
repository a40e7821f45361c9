/*
 * Punishes a retainer on the acting person's order: fief cut, demotion, confiscation, dismissal or
 * banishment. GetPunishmentAvailability marks the kinds barred for a person.
 * ComputePunishmentEffect gives the affinity left after the kind's loss. ApplyPunishment uses that
 * figure to decide whether the man submits or defies, plays the scene when the player is involved,
 * stores the new affinity and then carries out the punishment, an independence or a banishment.
 * Afterwards it clears the order, clamps the person and recomputes posts and the punisher's fief
 * expenses.
 */
#include "domestic/punishments.h"

#include "events/house_changes.h"
#include "personal/leaving_service.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

// Every kind's loss is raised to at least 10 before the deficit and modesty adjustments.
const int kMinimumLoss = 10;
const int kBanishLoss = 200;
// Affinity left below 50 makes the man defy unless one of ApplyPunishment's exemptions holds.
const int kDefianceLoyalty = 50;


// The item words a lord may take from a man, in order: the five carried
// slots, the three extra ones, the spare word and the item he would yield
// when beaten.
int32_t* CarriedSlot(int person, int slot) {
    PersonItems& items = personItems[person];
    if (slot < 5) return &items.held[slot];
    if (slot < 8) return &items.extraHeld[slot - 5];
    // Slot 8 is the spare word; slot 9 and anything above it give the drop item.
    return slot == 8 ? &items.reserved8 : &items.dropItem;
}
const int kCarriedSlots = 10;

bool CarriesAnything(int person) {
    for (int s = 0; s < kCarriedSlots; ++s)
        if (*CarriedSlot(person, s) > 0 && IsValidItemId(*CarriedSlot(person, s))) return true;
    return false;
}

// What the punisher has left each year after paying the fiefs he owes.
int FiefBalance(int lord) {
    const Person& a = persons[lord];
    if (a.status == statusDaimyo) {
        // A daimyo's balance is his home castle's provisions income less its expense; a home
        // castle outside 1..kLastCastle reads entry 0.
        const int home = a.homeCastle >= 1 && a.homeCastle <= kLastCastle ? a.homeCastle : 0;
        return castleIncome[home].provisions - castleIncome[home].provisionsExpense;
    }
    return a.fief - a.expenses;
}

int PunishmentLoss(int lord, int p, const PunishmentOrder& order) {
    const int bias = persons[p].rewardBias;
    int d = 0;
    switch (order.kind) {
        case punishReduceFief:
            // E.g. a cut of 500 costs 10, or 15 for a man who values material reward; any cut
            // under 500 is raised to the minimum of 10.
            d = order.amount / 50;
            if (bias == rewardMaterial) d = d * 150 / 100;
            break;
        case punishDemote:
            d = bias == rewardHonour ? 20 : 10;
            break;
        case punishConfiscate: {
            const int item = IsValidItemId(order.amount) ? order.amount : 0;
            // Ten per grade of the item, doubled for a man who values honour; an invalid item
            // counts as item 0.
            d = itemDefs[item].grade * 10;
            if (bias == rewardHonour) d = d * 200 / 100;
            break;
        }
        case punishDismiss:
            d = bias == rewardHonour ? 40 : 20;
            break;
        case punishBanish:
            d = kBanishLoss;
            break;
        default:
            return 0;
    }
    if (d < kMinimumLoss) d = kMinimumLoss;
    // A lord who cannot pay his fiefs cuts them without loss of loyalty.
    if (order.kind == punishReduceFief && FiefBalance(lord) < 0) d = 0;
    // Halved after the minimum, so a modest man may lose as little as 5.
    if (bias == rewardModest) d /= 2;
    return d;
}

// The confiscated item goes to the punisher: the player's storehouse, else a
// free carried slot, else (a computer lord) its price in gold. One the
// player's full storehouse and full hands cannot take stays where it was.
bool TakeItem(int lord, int item) {
    if (IsPlayerPerson(lord) && storehouse[item] < kStorehouseCap) {
        storehouse[item] += 1;
        return true;
    }
    const int slot = FindFreeItemSlot(lord);
    if (slot >= 0) {
        personItems[lord].held[slot] = item;
        return true;
    }
    // A player lord with a full storehouse and full hands gets nothing, and Confiscate then leaves
    // the item with the retainer.
    if (IsPlayerPerson(lord)) return false;
    persons[lord].gold += itemDefs[item].price;
    return true;
}

void Confiscate(int lord, int p, int item) {
    if (!IsValidItemId(item) || item <= 0) return;
    // Only the first slot holding the item is looked at, and it is emptied only when TakeItem
    // placed the item.
    for (int s = 0; s < kCarriedSlots; ++s) {
        int32_t* slot = CarriedSlot(p, s);
        if (*slot != item) continue;
        if (TakeItem(lord, item)) *slot = 0;
        return;
    }
}

// Speech situations of the punishment scene, by kind: the lord's, the
// retainer's when he submits.
struct PunishmentLines {
    int lord, answer;
};
// Indexed by kind; entry 0, with -1 lines, serves any kind outside 1..kPunishmentKinds.
const PunishmentLines kLines[kPunishmentKinds + 1] = {
    {-1, -1},
    {lineCutFief, lineSubmitToPunishment},
    {lineDemote, lineSubmitToPunishment},
    {lineConfiscateItem, lineAcceptLoss},
    {lineDismissFromPost, lineAcceptLoss},
    {lineBanish, lineLeaveInAnger},
};
void PlayPunishmentScene(int lord, int p, const PunishmentOrder& order, bool freeCut, bool defies) {
    const int kind = order.kind >= 1 && order.kind <= kPunishmentKinds ? order.kind : 0;
    // The lines name the fief cut, the new grade or the item.
    uiState.messageContext[contextItem] = order.amount;
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(p, lord);
    RunSceneFrames(5);
    const int pActor = sceneSetup.actors[0], lordActor = sceneSetup.actors[1];
    int lordLine = kLines[kind].lord;
    // A free cut, where no affinity is lost, uses the stipend-cut lines instead of the usual fief
    // lines.
    if (kind == punishReduceFief && freeCut) lordLine = lineAskStipendCut;
    SayLineInScene(lord, p, lordLine, lordActor, 0);
    if (defies) {
        if (IsValidSceneObjectId(pActor)) sceneObjects[pActor].pose = 0;
        SayLineInScene(p, lord, lineDefyPunishment, pActor, 1, 1);
    } else {
        int answer = kLines[kind].answer;
        if (kind == punishReduceFief && freeCut) answer = lineAcceptStipendCut;
        SayLineInScene(p, lord, answer, pActor, 1);
    }
    FreeSceneGraphics();
    WaitFrames(0);
}

}  // namespace

void GetPunishmentAvailability(int person, int32_t* flags) {
    // A flag of 1 bars the kind; for person 0 every kind stays barred.
    for (int k = 0; k < kPunishmentKinds; ++k) flags[k] = 1;
    const int p = PersonOrNobody(person);
    if (p == 0) return;
    const Person& r = persons[p];
    const int lord = PersonOrNobody(uiState.actingPerson);
    const int spouse = PersonOrNobody(r.spouse);
    // A woman whose spouse belongs to the punisher's house cannot be banished.
    const bool wifeOfTheHouse = r.sex == sexFemale && spouse > 0 && persons[spouse].house == persons[lord].house;
    flags[punishReduceFief - 1] = r.fief == 0;
    flags[punishDemote - 1] = r.grade == 0;
    flags[punishConfiscate - 1] = !CarriesAnything(p);
    // Dismissal is barred at retainer status and below; banishment is barred for castle lords and
    // above.
    flags[punishDismiss - 1] = r.status <= statusRetainer;
    flags[punishBanish - 1] = r.status >= statusCastleLord || wifeOfTheHouse;
}

int ComputePunishmentEffect(const PunishmentOrder& order) {
    const int p = PersonOrNobody(order.person);
    const int lord = PersonOrNobody(uiState.actingPerson);
    // Never below 0: e.g. affinity 60 and a loss of 20 leave 40, while a loss of 70 leaves 0.
    const int left = affinity[lord][p] - PunishmentLoss(lord, p, order);
    return left > 0 ? left : 0;
}

void ApplyPunishment(PunishmentOrder& order) {
    const int p = PersonOrNobody(order.person);
    const int lord = PersonOrNobody(uiState.actingPerson);
    if (p == 0 || lord == 0) return;
    Person& r = persons[p];
    const int left = ComputePunishmentEffect(order);
    // True when the loss was zero (a fief cut by a lord in deficit), and also when affinity was
    // already 0.
    const bool freeCut = left == affinity[lord][p];
    const bool holdsPost = r.status >= statusCastleLord;
    // He defies only with less than 50 left, when he is neither man's spouse and the cut is not
    // free. A post holder defies only while FindFreeHouseSlot returns nonzero.
    const bool defies = left < kDefianceLoyalty && persons[lord].spouse != p && !(r.spouse == lord) &&
                        !(holdsPost && FindFreeHouseSlot() == 0) && !freeCut;

    if (IsPlayerPerson(lord) || IsPlayerPerson(p)) PlayPunishmentScene(lord, p, order, freeCut, defies);

    // Stored whether he submits or defies.
    affinity[lord][p] = left;
    SyncPersonRelation(lord, p);

    const int kind = order.kind;
    if (!defies) {
        switch (kind) {
            case punishReduceFief:
                r.fief -= order.amount;
                break;
            case punishDemote:
                r.grade -= 1;
                break;
            case punishConfiscate:
                Confiscate(lord, p, order.amount);
                break;
            case punishDismiss:
                LeaveService(p, leaveStepDown);
                break;
            case punishBanish:
                LeaveService(p, leaveBanished);
                break;
            default:
                break;
        }
    } else if (holdsPost) {
        DeclareIndependence(p, 0);
    } else {
        LeaveService(p, leaveBanished);
    }

    // The order keeps its person only while he stays in the lord's house and the kind was neither
    // dismissal nor banishment.
    if (r.house != persons[lord].house || kind == punishDismiss || kind == punishBanish) order.person = 0;
    order.kind = 0;
    order.amount = 0;
    ClampPersonValues(p);
    // Posts are recomputed before the expenses are recounted, since a dismissal, banishment or
    // fief cut changes both.
    RecomputePosts();
    RecountPunisherExpenses(lord);
}

void RecountPunisherExpenses(int lord) {
    // A daimyo's expenses are not recounted here; FiefBalance uses his castle's provisions for him
    // instead.
    if (persons[lord].status != statusDaimyo) persons[lord].expenses = SumSubordinateFiefs(lord);
}
