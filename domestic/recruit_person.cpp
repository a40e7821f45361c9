#include "domestic/recruit_person.h"

#include "battle/succession.h"
#include "diplomacy/trade_ships.h"
#include "events/house_changes.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/record_upkeep.h"
#include "personal/leaving_service.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// An id from an offer or a record that names nobody usable counts as nobody.
int PersonOrNobody(int id) { return IsValidPersonId(id) ? id : 0; }
int HouseOrNone(int id) { return IsValidHouseId(id) ? id : 0; }

int Has(int person, int effect) { return FindEffectSource(person, effect) > 0; }

// The skills and items that make a persuasive recruiter, with their weight.
struct RecruiterEffect {
    int effect, bonus;
};
const RecruiterEffect kRecruiterEffects[] = {{37, 40}, {73, 10}, {97, 25}, {146, 15}, {53, 10}};
const int kEffectAmbitious = 126;
const int kEffectSteadfast = 127;

// Fief gained is divided by this, by the target's reward bias; 0 = he does not weigh it.
const int kFiefDivisor[] = {75, 50, 100, 0};
// Grade gained is multiplied by this.
const int kGradeWeight[] = {7, 5, 10, 0};

// What draws the target to the offer.
int RecruitAttraction(int r, int t, int h, int l, int d, const ServiceOffer& offer) {
    const Person& target = persons[t];
    int a = persons[r].politics;
    for (const RecruiterEffect& e : kRecruiterEffects)
        if (Has(r, e.effect)) a += e.bonus;
    if (gameHeader.difficulty == difficultyBeginner && r > 0 && IsPlayerPerson(r)) a += 40;
    if (h > 0)
        a += houses[h].fame / 100 + GetCourtRankBonus(h) / 100;
    else
        a += target.fame / 50;
    a += (affinity[r][t] - 50) / 2;
    a += l > 0 ? (affinity[l][t] - 50) / 4 : (affinity[r][t] - 50) / 4;
    if (kinship[r][t] > 0) a += 5 * GetKinshipCloseness(r, t);
    a += persons[l].fame / 100 - persons[l].notoriety / 50;
    a += houses[h].castleCount > houses[d].castleCount ? 30 : -30;
    int bias = target.rewardBias;
    if (bias >= rewardBalanced && bias <= rewardModest) {
        if (kFiefDivisor[bias] > 0) a += (offer.fief - target.fief) / kFiefDivisor[bias];
        if (target.grade < offer.grade) a += offer.grade * kGradeWeight[bias];
    }
    return a;
}

// What holds the target where he is; c is his present lord.
int RecruitResistance(int r, int t, int l, int c) {
    const Person& target = persons[t];
    if (c == 0) {
        int w = 450 - 25 * target.ambition - affinity[r][t] - affinity[r][l];
        if (affinity[r][t] >= 100) w -= 50;
        if (RateLordForWish(t, l, 0) > 0) w -= 100;
        return w;
    }
    int a = affinity[t][c];
    int w = a >= 50 ? 4 * a : 5 * a - 100;
    if (target.status >= statusCastleLord) w += a / 2;
    if (a >= 100) w += 50;
    int offered = RateLordForWish(t, l, 0);
    int present = RateLordForWish(t, c, 0);
    if (offered > present) {
        w -= 50 + 10 * target.ambition;
        if (Has(t, kEffectAmbitious)) w -= 50;
    } else if (offered < present) {
        w += 100;
    }
    w += 20 * target.fidelity;
    if (Has(t, kEffectSteadfast)) w += 50;
    if (kinship[t][c] > 0) w += 10 * GetKinshipCloseness(t, c);
    return w;
}

int BearsGrudgeAgainstOffer(int t, int r, int h, int l) {
    int grudge = persons[t].grudgeTarget;
    if (grudge <= 0) return 0;
    return (l > 0 && grudge == l) || (r > 0 && grudge == r) || (h > 0 && grudge == houses[h].head);
}

}  // namespace

int ComputeRecruitAcceptance(const ServiceOffer& offer) {
    int t = PersonOrNobody(offer.target);
    if (t == 0) return 0;
    int r = PersonOrNobody(offer.recruiter);
    int l = PersonOrNobody(offer.lord);
    int h = HouseOrNone(offer.house);
    int d = HouseOrNone(persons[t].house);
    int c = GetPersonLord(t);
    int head = h > 0 ? PersonOrNobody(houses[h].head) : 0;
    const Person& target = persons[t];

    int score = RecruitAttraction(r, t, h, l, d, offer) - RecruitResistance(r, t, l, c);

    if (target.fidelity >= 3 && d > 0 && 5 * target.fidelity + affinity[t][c] >= 100) return 0;
    if (d == 0 && target.ambition == 0) return 0;  // a masterless man without ambition never serves
    if (c > 0 && (target.spouse == c || persons[c].spouse == t)) return 0;
    if (BearsGrudgeAgainstOffer(t, r, h, l)) return 0;
    if ((l > 0 && affinity[t][l] < 30) || (h > 0 && affinity[t][head] < 30)) return 0;
    if (score > 0 && c > 0 && (IsRightfulHeir(c, t, 0) == 1 || IsRightfulHeirThroughParent(c, t) == 1)) return 0;
    return score;
}

namespace {

const int kJoinedSound = 106;
const int kFormerDaimyoFiefBonus = 1200;

int CastleOrNone(int id) { return id >= 1 && id <= kLastCastle ? id : 0; }

// A man who leaves his lord or his house thinks less of him for it.
void CoolTowards(int person, int other) {
    if (other <= 0) return;
    int cooled = affinity[person][other] - 50;
    affinity[person][other] = cooled < 40 ? cooled : 40;
    SyncPersonRelation(person, other);
}

void AnnounceJoining(int person, int castle, int house, int lord, const char* ending) {
    ConcatTextLong(textLine, CastleName(castle), "の");
    ConcatTextLong(textLine, textLine, PersonName(person));
    ConcatTextLong(textLine, textLine, "が@n");
    ConcatTextLong(textLine, textLine, HouseName(house));
    ConcatTextLong(textLine, textLine, "の");
    ConcatTextLong(textLine, textLine, PersonName(lord));
    ConcatTextLong(textLine, textLine, ending);
    ShowMarkupMessage(textLine);
}

}  // namespace

void TransferRecruitCastle(int newSuperior, int castle, int recruit) {
    castle = CastleOrNone(castle);
    int n = PersonOrNobody(newSuperior);
    int p = PersonOrNobody(recruit);
    if (castle == 0 || p == 0) return;
    Castle& k = castles[castle];
    const int q = PersonOrNobody(k.lord);
    const int nStatus = persons[n].status;
    const int pStatus = persons[p].status;
    k.house = persons[n].house;
    if (pStatus == statusCastleLord && q == p) {
        if (nStatus == statusCorpsCommander) k.corpsCommander = n;
        if (nStatus == statusDaimyo) k.corpsCommander = 0;
    }
    if (pStatus == statusCorpsCommander && nStatus == statusCorpsCommander) k.corpsCommander = n;
    if (pStatus == statusDaimyo) {
        // Under a new daimyo the former daimyo commands his old castles as a corps.
        if (nStatus == statusCorpsCommander) k.corpsCommander = n;
        if (nStatus == statusDaimyo) k.corpsCommander = p;
    }
    if (q == 0 || q == p) return;
    if (nStatus == statusCorpsCommander) {
        k.corpsCommander = n;
        persons[q].superior = n;
    }
    if (persons[q].status != statusCorpsCommander) return;
    // A corps commander who comes over loses his corps to the new chain of command.
    persons[q].status = statusCastleLord;
    const int commander = nStatus == statusCorpsCommander ? n : (nStatus == statusDaimyo ? p : 0);
    for (int other = 1; other <= kLastCastle; ++other) {
        Castle& o = castles[other];
        if (other == castle || o.corpsCommander != q) continue;
        o.house = persons[n].house;
        if (commander == 0) continue;
        o.corpsCommander = commander;
        const int lord = PersonOrNobody(o.lord);
        if (lord > 0) persons[lord].superior = commander;
    }
}

void JoinHouse(int lord, int person, ServiceOffer& offer) {
    if (person <= 0 || person >= personLimit) return;
    Person& p = persons[person];
    const int h = HouseOrNone(offer.house);
    const int d = HouseOrNone(p.house);
    const int x = CastleOrNone(p.location);
    const int s = PersonOrNobody(p.superior);
    const int home = CastleOrNone(offer.castle);
    const int status = p.status;
    lord = PersonOrNobody(lord);

    // A man of rank serves under the castle's commander, or the head himself,
    // rather than under someone of no higher rank than his own.
    int n = PersonOrNobody(offer.lord);
    if (status >= statusCastleLord && (persons[n].status <= statusCastleLord || castles[home].lord == 0)) {
        const int commander = PersonOrNobody(castles[home].corpsCommander);
        n = commander > 0 ? commander : PersonOrNobody(houses[h].head);
    }

    CoolTowards(person, s);
    if (d > 0) {
        houseRelations[h][d].friendship -= status >= statusCastleLord ? 40 : 10;
        SyncHouseRelation(h, d);
        const int oldHead = PersonOrNobody(houses[d].head);
        CoolTowards(person, oldHead);
        if (IsPlayerPerson(s) || IsPlayerPerson(oldHead)) {
            PlaySoundEffect(kJoinedSound, settings.soundEffectsOff);
            AnnounceJoining(person, x, h, lord, "に登用されました。/@");
        } else if (status >= statusCastleLord && !IsPlayerPerson(uiState.actingPerson)) {
            AnnounceJoining(person, x, h, lord, "に登用されたようです。/@");
        }
    }

    p.house = h;
    if (status <= statusRetainer) {
        p.location = home;
        p.homeCastle = home;
    }
    p.superior = n;
    affinity[person][n] += 25;
    SyncPersonRelation(person, n);
    p.fief = offer.fief;
    if (p.status == statusMasterless && h > 0) p.status = statusRetainer;
    p.grade = offer.grade;
    p.dispatchingMaster = p.duty = p.influence = p.merit = p.achievement = p.discontent = 0;
    p.standingOrder = p.standingOrderTarget = p.standingOrderAmount = 0;

    if (status >= statusCastleLord && d > 0) {
        for (int c = 1; c <= kLastCastle; ++c) {
            const Castle& k = castles[c];
            if (k.house != d) continue;
            const bool lordless = k.lord == 0;
            if (k.lord == person || (lordless && k.corpsCommander == person) ||
                (lordless && k.corpsCommander == 0 && status == statusDaimyo))
                TransferRecruitCastle(n, c, person);
        }
    }
    // Each follower is visited once, whatever circles a saved chain of
    // superiors may hold: the walk under each is MovePersonToHouse's own.
    for (int q = 1; q < personLimit; ++q) {
        const Person& f = persons[q];
        if (q == person || f.superior != person || f.injury == injuryDead) continue;
        const int lender = f.dispatchingMaster != person ? PersonOrNobody(f.dispatchingMaster) : 0;
        MovePersonToHouse(h, person, q);
        // A lent man goes back to his lender; when the lender has come over
        // already, he comes with him rather than stay in a house that may end.
        if (lender > 0 && f.house != h && persons[lender].house == h) MovePersonToHouse(h, lender, q);
        if (f.status >= statusCastleLord && f.house == h) TransferRecruitCastle(n, f.location, person);
    }

    const int nStatus = persons[n].status;
    if (status == statusCorpsCommander && nStatus == statusCorpsCommander) p.status = statusCastleLord;
    if (status == statusDaimyo) {
        if (nStatus == statusCorpsCommander) p.status = statusCastleLord;
        if (nStatus == statusDaimyo) p.status = statusCorpsCommander;
        p.grade = gradeSeniorElder;
        p.fief = SumSubordinateFiefs(person) + kFormerDaimyoFiefBonus;
        DestroyHouse(d, h, 0);
    }

    offer.target = offer.fief = offer.grade = 0;
    RecomputePosts();
}
