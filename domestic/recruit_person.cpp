#include "domestic/recruit_person.h"

#include "battle/succession.h"
#include "diplomacy/trade_ships.h"
#include "events/house_changes.h"
#include "shell/dialog.h"
#include "shell/frame.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "personal/castle_knowledge.h"
#include "personal/leaving_service.h"
#include "world/effect_lookup.h"
#include "world/growth.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

ServiceOfferQuestion serviceOfferQuestion = nullptr;

}  // namespace

void SetServiceOfferQuestion(ServiceOfferQuestion question) { serviceOfferQuestion = question; }

namespace {

// An id from an offer or a record that names nobody usable counts as nobody.

// The skills and items that make a persuasive recruiter, with their weight.
struct RecruiterEffect {
    int effect, bonus;
};
const RecruiterEffect kRecruiterEffects[] = {{kEffectRecruiting, 40},
                                             {kEffectOratory, 10},
                                             {kEffectWinningWays, 25},
                                             {kEffectEtiquette, 15},
                                             {kEffectMusterMaster, 10}};

// Fief gained is divided by this, by the target's reward bias; 0 = he does not weigh it.
const int kFiefDivisor[] = {75, 50, 100, 0};
// Grade gained is multiplied by this.
const int kGradeWeight[] = {7, 5, 10, 0};

// What draws the target to the offer.
int RecruitAttraction(int r, int t, int h, int l, int d, const ServiceOffer& offer) {
    const Person& target = persons[t];
    int a = persons[r].politics;
    for (const RecruiterEffect& e : kRecruiterEffects)
        if (HasEffect(r, e.effect)) a += e.bonus;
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
        if (HasEffect(t, kEffectAmbitious)) w -= 50;
    } else if (offered < present) {
        w += 100;
    }
    w += 20 * target.fidelity;
    if (HasEffect(t, kEffectLoyal)) w += 50;
    if (kinship[t][c] > 0) w += 10 * GetKinshipCloseness(t, c);
    return w;
}

int BearsGrudgeAgainstOffer(int t, int r, int h, int l) {
    int grudge = persons[t].grudgeTarget;
    if (grudge <= 0) return 0;
    return (l > 0 && grudge == l) || (r > 0 && grudge == r) || (h > 0 && grudge == houses[h].head);
}

}  // namespace

int CountRecruitingEffects(int person) {
    int count = 0;
    for (const RecruiterEffect& e : kRecruiterEffects)
        if (HasEffect(person, e.effect)) ++count;
    return count;
}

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
    // Invited out of his house into a masterless band, he stands masterless
    // as the band's men do.
    if (p.status == statusRetainer && h == 0) p.status = statusMasterless;
    p.grade = offer.grade;
    p.dispatchingMaster = p.duty = p.influence = p.merit = p.achievement = p.discontent = 0;
    p.standingOrder = p.standingOrderTarget = p.standingOrderAmount = 0;

    // The recruit's own place is settled above; the castles he brings and
    // the men who come with him are judged once all have come over.
    HousesBeforeChange before;
    NoteHousesBeforeChange(before);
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
    // Into a masterless band his men leave the house with him as from any
    // leave: masterless, without their duties, a lent man back to his lender.
    if (h == 0 && d > 0) {
        LeadFollowersOutOfHouse(person, leaveWentRonin);
    } else {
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
    }
    SettleDutiesAcrossChange(before);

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

namespace {

const int kSceneOpeningFrames = 5;
const int kRecruitMusic = 10;
const int kAcceptedSound = 101;
const int kRefusedSound = 105;
const int kRecruitCost = 50;
const int kRecruitReward = 100;
const int kRefusedOfferCooldown = 6;

void Acquaint(int a, int b) {
    acquaintance[a][b] = 1;
    acquaintance[b][a] = 1;
}

int ActorOrNone(int slot) { return sceneSetup.actors[slot]; }
int PersonOfActor(int actor) {
    if (!IsValidSceneObjectId(actor)) return 0;
    return PersonOrNobody(sceneObjects[actor].owner);
}

// The one who makes the offer speaks for himself rather than for his house
// when he is the acting person and either outranks a castle lord or speaks to
// a man below one.
bool OffersHimself(int recruiter, int target) {
    return recruiter == PersonOrNobody(uiState.actingPerson) &&
           (persons[recruiter].status > statusCastleLord || persons[target].status < statusCastleLord);
}

// The acting person sends the recruiter off to win the target over.
void PlayRecruitOrder(int acting, int r, int t) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(r, acting);
    RunSceneFrames(kSceneOpeningFrames);
    uiState.messageContext[contextOtherPerson] = t;
    SayLineInScene(acting, r, lineSendToRecruit, ActorOrNone(1), 0);
    SayLineInScene(r, acting, lineAcceptTask, ActorOrNone(0), 1);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    WaitFrames(0);
}

// The offer played out; the player's own answer replaces the score when he is the target.
int PlayRecruitOffer(int r, int t, int h, int l, int d, int score) {
    SwitchSceneMusic(0, kRecruitMusic);
    sceneSetup.background = 1;
    LoadSceneGraphics();
    PlaceDialoguePairClose(r, t);
    RunSceneFrames(kSceneOpeningFrames);
    PlayGreetingExchange();
    const bool himself = OffersHimself(r, t);
    SayLineInScene(r, t, himself ? lineOfferToServeMe : lineOfferToServeHouse, ActorOrNone(0), 1);
    if (IsPlayerPerson(t)) {
        if ((serviceOfferQuestion != nullptr ? serviceOfferQuestion(h) : 0) == 1) {
            score = 100;
        } else {
            score = 0;
            gameHeader.lordOrderCooldown = kRefusedOfferCooldown;
        }
        WaitFrames(0);
    }
    if (score > 0) {
        PlaySoundEffect(kAcceptedSound, settings.soundEffectsOff);
        SayLineInScene(t, r, himself ? lineAcceptYou : lineAcceptHouse, ActorOrNone(1), 0);
    } else {
        PlaySoundEffect(kRefusedSound, settings.soundEffectsOff);
        int line = d > 0 ? lineRefuseServing : (persons[t].ambition > 0 ? lineRefuseNoAmbition : lineRefuseMasterless);
        if (BearsGrudgeAgainstOffer(t, r, h, l)) line = lineRefuseOutOfGrudge;
        uiState.messageContext[contextHouse] = h;
        SayLineInScene(t, r, line, ActorOrNone(1), 0);
    }
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    SwitchSceneMusic(1, 0);
    WaitFrames(0);
    return score;
}

// How much winning the target over is worth, by his rank after joining.
int RecruitMeritLevel(int t) {
    const Person& p = persons[t];
    if (p.status == statusCorpsCommander) return 8;
    if (p.status == statusCastleLord) return 6;
    if (p.status > statusCastleLord) return 0;
    if (p.fame < 500) return 1;
    if (p.fame < 2000) return 2;
    if (p.fame < 5000) return 3;
    return 4;
}

}  // namespace

void PlayGreetingExchange() {
    const int actorA = ActorOrNone(0), actorB = ActorOrNone(1);
    const int a = PersonOfActor(actorA), b = PersonOfActor(actorB);
    const bool both = a > 0 && b > 0;
    // Whoever meets his lord or the head of his house knows him already.
    if (both && acquaintance[a][b] == 0) {
        const Person& pa = persons[a];
        const Person& pb = persons[b];
        const bool lordOf = pa.superior == b || pb.superior == a;
        const bool headOf = (IsValidHouseId(pa.house) && pa.house > 0 && houses[pa.house].head == b) ||
                            (IsValidHouseId(pb.house) && pb.house > 0 && houses[pb.house].head == a);
        if (lordOf || headOf) Acquaint(a, b);
    }
    if (both && acquaintance[a][b] == 0) {
        uiState.messageContext[contextHouse] = persons[a].house;
        SayLineInScene(a, b, lineIntroduceSelf, actorA, 1);
        uiState.messageContext[contextHouse] = persons[b].house;
        SayLineInScene(b, a, lineNameInReply, actorB, 0);
    } else {
        int line = lineGreetVisitor;
        if (both) {
            const int liking = affinity[a][b];
            if (liking < 30 && persons[a].house != persons[b].house) line = lineGreetVisitorCoolly;
            if (liking >= 100) line = lineGreetVisitorWarmly;
        }
        if (a > 0 && persons[a].spouse == b && b > 0) line = lineGreetSpouse;
        uiState.messageContext[contextHouse] = persons[a].house;
        SayLineInScene(b, a, line, actorB, 0);
    }
    RemoveSpeechBubbles();
    if (both) {
        Acquaint(a, b);
        SyncPersonRelation(a, b);
    }
}

void ExecuteRecruitPerson(ServiceOffer& offer) {
    const int t = PersonOrNobody(offer.target);
    if (t == 0) return;
    const int r = PersonOrNobody(offer.recruiter);
    const int l = PersonOrNobody(offer.lord);
    const int h = HouseOrNone(offer.house);
    const int d = HouseOrNone(persons[t].house);
    const int acting = PersonOrNobody(uiState.actingPerson);

    int score = ComputeRecruitAcceptance(offer);
    if (IsPlayerPerson(acting) || IsPlayerPerson(r) || IsPlayerPerson(t)) {
        if (r != acting && (IsPlayerPerson(acting) || IsPlayerPerson(r))) PlayRecruitOrder(acting, r, t);
        score = PlayRecruitOffer(r, t, h, l, d, score);
    }

    const bool persuader = FindEffectSkill(r, kEffectRecruiting) > 0;
    if (score > 0) {
        affinity[r][t] += 10;
        SyncPersonRelation(r, t);
        JoinHouse(l, t, offer);
        const int merit = RecruitMeritLevel(t);
        AwardMeritAndFame(r, merit, merit - 2, 0);
        AddAbilityExperience(r, abilityPolitics, 20);
        if (!persuader) AddSkillExperience(r, kSkillRecruiting, 10);
        Person& recruiter = persons[r];
        if (r > 0 && recruiter.house > 0 && recruiter.status < statusDaimyo) {
            recruiter.gold += kRecruitReward;
            if (recruiter.gold > kPersonPurseCap) recruiter.gold = kPersonPurseCap;
        }
        RecomputePosts();
    } else {
        AddAbilityExperience(r, abilityPolitics, 10);
        if (!persuader) AddSkillExperience(r, kSkillRecruiting, 4);
    }
    SpendActionPoints(r, uiState.selectedCastle, kRecruitCost);
    if (persons[r].actionPoints < kRecruitCost) offer.recruiter = 0;
    if (score > 0) {
        Person& a = persons[acting];
        a.expenses = a.status == statusDaimyo ? 0 : SumSubordinateFiefs(acting);
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        CountPersonsPerHouse();
    }
}

int IsCastleInRecruitRange(int from, int to) {
    if (!IsCastleOnMap(from) || !IsCastleOnMap(to)) return 0;
    if (gameHeader.recruitRange == 1 || castleLinks[from][to] > 0) return 1;
    const Castle& a = castles[from];
    const Castle& b = castles[to];
    return ManhattanDistance(a.mapX, a.mapY, b.mapX, b.mapY) <= 180 ? 1 : 0;
}
