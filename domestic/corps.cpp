/*
 * Carries out the house's corps organisation: which corps menu entries a person may use, which
 * castles a commander rules directly, corps policies and prices, and the moves that offer a corps,
 * add a castle to one or give it back. Offers of a post go through OfferPost, which plays a
 * dialogue scene only when the player is on one side. In that scene a player offered the post
 * answers through the hook set by SetPostOfferQuestion. Returning a castle first undoes a lord's
 * loan and then walks each affected follower's chain of command with ReassignCastleFollowers. The
 * row builders fill list rows for the corps list and for a retainer's castle request.
 */
#include "domestic/corps.h"

#include "domestic/chain_of_command.h"
#include "domestic/yoriki.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/house_lists.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/world_queries.h"

namespace {

// With no hook set, a player offered a post answers 0 and so declines.
PostOfferQuestion postOfferQuestion = nullptr;

}  // namespace

void SetPostOfferQuestion(PostOfferQuestion question) { postOfferQuestion = question; }

namespace {

const int kSceneOpeningFrames = 5;
const int kPostAffinity = 15;
// Stands in the loyalty column of the head's row.
const int kLoyaltyNotShown = 999;

int HeadOf(int house) { return IsValidHouseId(house) && house > 0 ? PersonOrNobody(houses[house].head) : 0; }
const char* GivenName(int person) { return givenNames[PersonOrNobody(person)]; }

int PlayPostOffer(int acting, int p, int offerLine, int castle, const char* question);

}  // namespace


void SayRequestGranted(int person, int superior, int requestLine) {
    // The person speaks first, then the superior answers with the grant line.
    ShowSpokenLine(person, superior, requestLine);
    ShowSpokenLine(superior, person, lineGrantRequest);
}

void RecountOrganisation() {
    RecountCastlePersonnel();
    RecomputeHouseTotals();
}

int KnownCastleScale(int castle) {
    const int scale = castles[CastleOrNone(castle)].scale;
    // An unknown scale is priced as scaleSmall.
    return scale >= scaleSmall && scale <= scaleHuge ? scale : scaleSmall;
}

int OfferPost(int person, int offerLine, int castle, const char* question) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int p = PersonOrNobody(person);
    // Only an offer with the player on either side is played out, and only there can it be
    // refused; between two other persons it is always taken.
    if (IsPlayerPerson(acting) || IsPlayerPerson(p)) {
        if (PlayPostOffer(acting, p, offerLine, castle, question) == 0) return 0;
    }
    affinity[acting][p] += kPostAffinity;
    // A person who prizes honour gains the bonus twice, 30 in all.
    if (persons[p].rewardBias == rewardHonour) affinity[acting][p] += kPostAffinity;
    SyncPersonRelation(acting, p);
    return 1;
}

namespace {

// The offer's scene; 1 when the post is taken.
int PlayPostOffer(int acting, int p, int offerLine, int castle, const char* question) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(p, acting);
    RunSceneFrames(kSceneOpeningFrames);
    // Actor 0 is taken as the offered person and actor 1 as the acting person, the order in which
    // they were passed to PlaceDialoguePair.
    const int offeredActor = sceneSetup.actors[0], actingActor = sceneSetup.actors[1];
    // Only a real castle is put in the message context.
    if (castle > 0) uiState.messageContext[contextCastle] = castle;
    SayLineInScene(acting, p, offerLine, actingActor, 0);
    int accepted = 1;
    // Only a player who is offered the post is asked; any answer but 1 declines and sets the
    // lord-order cooldown.
    if (IsPlayerPerson(p) && (postOfferQuestion != nullptr ? postOfferQuestion(question) : 0) != 1) {
        accepted = 0;
        gameHeader.lordOrderCooldown = kLordOrderCooldown;
    }
    SayLineInScene(p, acting, accepted ? lineAcceptPost : lineDeclinePost, offeredActor, 1);
    FreeSceneGraphics();
    WaitFrames(0);
    return accepted;
}

}  // namespace

void GetCorpsMenuAvailability(int person, int32_t* flags) {
    const int p = PersonOrNobody(person);
    const int status = persons[p].status;
    const int superior = PersonOrNobody(persons[p].superior);
    const int superiorStatus = persons[superior].status;
    const bool daimyo = status == statusDaimyo;
    const bool commander = status == statusCorpsCommander;
    const bool either = daimyo || commander;
    const bool asksLordship = status == statusRetainer && superior > 0 &&
                              (superiorStatus == statusCorpsCommander || superiorStatus == statusDaimyo);
    // Entries 0 and 1 need a daimyo, 2 to 4 a daimyo or a commander, 5 and 6 a commander, 7 a
    // castle lord, and 8 a retainer who serves a commander or a daimyo.
    const bool active[kCorpsMenuEntries] = {daimyo,    daimyo,    either,
                                            either,    either,    commander,
                                            commander, status == statusCastleLord, asksLordship};
    // 0 means active and 1 grey; with no valid person every entry is grey.
    for (int e = 0; e < kCorpsMenuEntries; ++e) flags[e] = p > 0 && active[e] ? 0 : 1;
}

int IsUnderDirectCommand(int commander, int castle) {
    const int k = PersonOrNobody(commander);
    const int c = CastleOrNone(castle);
    if (k == 0 || c == 0 || !IsCastleOnMap(c)) return 0;
    const Castle& castleRecord = castles[c];
    const Person& p = persons[k];
    if (castleRecord.house != p.house || p.house <= 0) return 0;
    // A daimyo rules directly the castles that belong to no corps, a commander those of his own
    // corps, and anyone else every castle of his house.
    if (p.status == statusDaimyo) return castleRecord.corpsCommander == 0 ? 1 : 0;
    if (p.status == statusCorpsCommander) return castleRecord.corpsCommander == k ? 1 : 0;
    return 1;
}

int NextCorpsPolicy(int policy) {
    // Manual is left out of the corps round: free up to transport, then free again; an unknown
    // value also gives free.
    if (policy < policyFree || policy > policyTransport) return policyFree;
    return policy == policyTransport ? policyFree : policy + 1;
}

void SettleCorpsPolicy(int castle) {
    int32_t& policy = castles[castle].policy;
    // Manual or any out-of-range value becomes free.
    if (policy < policyFree || policy > policyTransport) policy = policyFree;
}

void ChangeCorpsPolicy(int castle) { castles[castle].policy = NextCorpsPolicy(castles[castle].policy); }

void SpreadCorpsPolicy(int commander, int castle) {
    // The given castle itself takes part when it is in that commander's corps, and castles off the
    // map are not skipped.
    for (int k = 1; k <= kLastCastle; ++k)
        if (castles[k].house == castles[castle].house && castles[k].corpsCommander == commander)
            castles[k].policy = castles[castle].policy;
}

// E.g. a scale of 2 costs 500 + 400 = 900.
int CastleAdditionPrice(int castle) { return 500 + 200 * KnownCastleScale(castle); }

// E.g. a scale of 2 gives 100 + 50 = 150.
int CastleReturnReward(int castle) { return 100 + 25 * KnownCastleScale(castle); }

void OfferCorpsCommand(int castle) {
    const int c = CastleOrNone(castle);
    const int lord = PersonOrNobody(castles[c].lord);
    if (c == 0 || lord == 0) return;
    // Castle 0 is passed, so no castle goes into the message context; a refusal changes nothing.
    if (OfferPost(lord, lineOfferCorps, 0, "軍団長の任を受けますか？") == 0) return;
    persons[lord].status = statusCorpsCommander;
    castles[c].corpsCommander = lord;
}

void AddCastleToCorps(int commander, int castle) {
    const int k = PersonOrNobody(commander);
    const int c = CastleOrNone(castle);
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (k == 0 || c == 0) return;
    const int lord = PersonOrNobody(castles[c].lord);
    // When the commander is the castle's own lord, his superior stays as it is; any other lord now
    // serves the commander.
    if (lord > 0 && lord != k) {
        Person& l = persons[lord];
        // A lord already lent keeps the master who lent him.
        if (l.dispatchingMaster == 0) l.dispatchingMaster = PersonOrNobody(l.superior);
        l.superior = k;
    }
    castles[c].corpsCommander = k;
    // The messages are shown only when someone other than the player acts, and only to the player
    // as commander or lord; when the player acts, the organisation is recounted instead.
    if (!IsPlayerPerson(acting)) {
        if (IsPlayerPerson(k)) {
            ConcatTextLong(textLine, GivenName(acting), "様の命により");
            ConcatTextLong(textLine, textLine, CastleName(c));
            ConcatTextLong(textLine, textLine, "が我が軍団の管轄になりました。");
            ShowMessage(textLine);
        }
        if (IsPlayerPerson(lord)) {
            ConcatTextLong(textLine, GivenName(acting), "様の命により");
            ConcatTextLong(textLine, textLine, "居城が");
            ConcatTextLong(textLine, textLine, PersonName(k));
            ConcatTextLong(textLine, textLine, "軍団の管轄になりました。");
            ShowMessage(textLine);
        }
    } else {
        RecountOrganisation();
    }
}

void ReturnCastleToDirectRule(int castle) {
    const int c = CastleOrNone(castle);
    if (c == 0) return;
    Castle& k = castles[c];
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int lord = PersonOrNobody(k.lord);
    // The commander is read before the castle leaves the corps, since a demoted lord moves to that
    // commander's home castle.
    const int commander = PersonOrNobody(k.corpsCommander);
    const int head = HeadOf(k.house);
    if (!IsPlayerPerson(acting) && (IsPlayerPerson(lord) || IsPlayerPerson(commander))) {
        ConcatTextLong(textLine, GivenName(acting), "様の命により");
        ConcatTextLong(textLine, textLine, CastleName(c));
        ConcatTextLong(textLine, textLine, "が直轄城になりました。");
        ShowMessage(textLine);
    }
    if (!IsPlayerPerson(acting) && IsPlayerPerson(head)) {
        ConcatTextLong(textLine, GivenName(acting), "殿が管轄の");
        ConcatTextLong(textLine, textLine, CastleName(c));
        ConcatTextLong(textLine, textLine, "を返上しました。");
        ShowMessage(textLine);
    }
    k.corpsCommander = 0;
    if (lord > 0) {
        Person& l = persons[lord];
        const int master = PersonOrNobody(l.dispatchingMaster);
        if (master > 0) {
            // A lender who died or left the house has nobody to take him
            // back: he loses only his lender and keeps his castle and post,
            // and serves from now on whom that post gives him (the head, his
            // castle being ruled directly), not the commander who gave it back.
            if (LenderStillHolds(lord, master)) {
                l.superior = master;
            } else if (l.status == statusCastleLord || l.status == statusCorpsCommander) {
                l.superior = SuperiorByPost(lord);
            }
            l.dispatchingMaster = 0;
        } else if (lord != commander && l.status <= statusCastleLord) {
            // Only a plain castle lord gives the castle up: the commander's
            // own castle, or one a higher post holds, keeps its lord.
            const int to = CastleOrNone(persons[commander > 0 ? commander : head].homeCastle);
            l.status = statusRetainer;
            if (to > 0) MoveResidence(lord, to);
            k.lord = 0;
        }
    }
    if (lord > 0) {
        // Retainers of the house who live in this castle and serve its lord, whether or not he
        // kept it, are moved with ReassignCastleFollowers.
        for (int q = 1; q < personLimit; ++q) {
            const Person& f = persons[q];
            if (q == lord || f.house != k.house || f.homeCastle != c || f.status != statusRetainer || f.superior != lord)
                continue;
            ReassignCastleFollowers(q);
        }
    }
    // As in AddCastleToCorps, the recount happens only when the player acts.
    if (IsPlayerPerson(acting)) RecountOrganisation();
}

void ReassignCastleFollowers(int person) {
    const int first = PersonOrNobody(person);
    if (first == 0) return;
    // Those under a follower who lived with him go where he goes.
    int32_t livedAt[kPersonSlots] = {};
    // A subordinate follows only if he is a retainer of the same house living where his superior
    // lived before being moved; livedAt[over] is already set, because the walk applies a person
    // before it asks about those under him.
    auto takes = [&livedAt](int q, int over) {
        const Person& f = persons[q];
        return f.house == persons[over].house && f.status == statusRetainer && f.homeCastle == livedAt[over];
    };
    auto reassign = [&livedAt](int q, int) {
        Person& p = persons[q];
        // Recorded before any move, for the takes test of those under q.
        livedAt[q] = p.homeCastle;
        int master = PersonOrNobody(p.dispatchingMaster);
        const int superior = PersonOrNobody(p.superior);
        // A lender who died or serves no house any more has nobody to take
        // him back: he stays with the one he serves.
        if (IsMasterGone(master)) {
            p.dispatchingMaster = 0;
            master = 0;
        }
        if (master > 0) {
            // Someone whose superior already serves the lender is left where he is.
            if (persons[superior].superior == master) return;
            const int to = CastleOrNone(persons[master].homeCastle);
            if (to > 0) MoveResidence(q, to);
            // Otherwise he goes back to the lender, moving to the lender's home castle when it is
            // valid, and the loan ends.
            p.superior = master;
            p.dispatchingMaster = 0;
            return;
        }
        const int to = CastleOrNone(persons[superior].homeCastle);
        // Without a lender he moves to his superior's home castle, if he has a valid superior with
        // one.
        if (to > 0 && superior > 0) MoveResidence(q, to);
    };
    WalkDownChainOfCommand(0, first, takes, reassign);
}

int BuildCorpsRows(ListRow* rows) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int house = persons[acting].house;
    for (int i = 0; i < kCorpsListRows; ++i) rows[i] = ListRow{};
    if (!IsValidHouseId(house) || house <= 0) return 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& k = castles[c];
        if (!IsCastleOnMap(c) || k.house != house || k.corpsCommander == 0) continue;
        // A corps whose commander is not the player never stays on manual: building the list
        // switches it to free.
        if (!IsPlayerPerson(k.corpsCommander) && k.policy == policyManual) k.policy = policyFree;
    }
    int count = 0;
    // values[0] counts the castles, values[1] sums their officers, values[2] adds their troops to
    // ownTroops and values[3] holds loyalty; e.g. own troops of 300 over castles of 1000 and 500
    // give values[2] = 1800.
    auto addRow = [&count, rows, house](int id, int commander, int loyalty, int ownTroops) {
        ListRow& row = rows[count++];
        row.id = id;
        row.values[2] = ownTroops;
        row.values[3] = loyalty;
        for (int c = 1; c <= kLastCastle; ++c) {
            const Castle& k = castles[c];
            if (!IsCastleOnMap(c) || k.house != house || k.corpsCommander != commander) continue;
            row.values[0] += 1;
            row.values[1] += k.officerCount;
            row.values[2] += k.troops;
        }
    };
    const int head = HeadOf(house);
    // The head's row comes first and covers the castles of no corps (commander 0), with no loyalty
    // shown and no own troops.
    if (head > 0) addRow(head, 0, kLoyaltyNotShown, 0);
    for (int q = 1; q < personLimit && count < kCorpsListRows; ++q) {
        const Person& p = persons[q];
        if (p.state != personActive || p.house != house || p.status != statusCorpsCommander) continue;
        // Loyalty is the acting person's affinity toward the commander.
        addRow(q, q, affinity[acting][q], p.troops);
    }
    return count;
}

int BuildRequestCastleList(ListRow* rows, ListPage* page) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int superior = PersonOrNobody(persons[acting].superior);
    int count = 0;
    for (int i = 0; i < kCastleListRows; ++i) rows[i] = ListRow{};
    for (int c = 1; c <= kLastCastle && count < kCastleListRows; ++c) {
        if (!IsCastleOnMap(c)) continue;
        const Castle& k = castles[c];
        // Every castle on the map is listed; one is pickable only if it belongs to the acting
        // person's house, its lord is neither the superior nor the acting person, and the superior
        // rules it directly.
        const bool pickable = acting > 0 && superior > 0 && k.house == persons[acting].house && k.lord != superior &&
                              k.lord != acting && IsUnderDirectCommand(superior, c) == 1;
        ListRow& row = rows[count++];
        row.id = c;
        row.state = pickable ? 0 : 1;
        CastleRowRing(row) = pickable ? 1 : 0;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(c);
    }
    // A page that is given is reset to the first page of the new list.
    if (page != nullptr) *page = ListPage{0, LastListPage(count)};
    return count;
}
