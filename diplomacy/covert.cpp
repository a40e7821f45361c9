/*
 * Carries out the covert orders a house sends against another castle or person: rumour,
 * incitement, arson, wall sabotage, robbery, assassination, defection and scouting.
 * ExecuteCovertOperation cleans the order's ids, finds the target castle and hands the order to
 * one resolver per kind; afterwards it spends the agent's points, charges the cost, cools
 * relations and, after an assassination or defection, recounts the houses. Each resolver reads the
 * order's sides, takes a score from ComputeCovertOperationScore (attack minus defence, positive
 * counts as success), plays an installed scene when the player takes part or else reports a blow
 * on the player's side, then applies the result, rewards and trains the agent. The scene hooks are
 * shared state installed by SetCovertScenes; every hook is checked for null, so the rules run the
 * same without them.
 */
#include "diplomacy/covert.h"
#include "diplomacy/diplomacy.h"

#include "battle/succession.h"
#include "events/house_changes.h"
#include "kit/kit.h"
#include "personal/castle_knowledge.h"
#include "personal/leaving_service.h"
#include "shell/dialog.h"
#include "shell/int_math.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

// Zero-initialised, so every hook is null until SetCovertScenes installs a set.
CovertScenes scenes = {};

// A lord's man whom no talk can turn from his lord.
const int kSteadfastRetainer = 634;
const int kSteadfastLord = 614;

// How far a plot reaches without a road.
const int kPlotDistance = 180;

// The agent's fee goes with every successful strike except scouting, which pays the smaller scout
// fee; the experience amounts go to the agent's intellect.
const int kAgentFee = 250;
const int kScoutFee = 100;
const int kAgentExperience = 16;
const int kScoutExperience = 8;
// Taken from the sender's friendship toward the victim house after every executed order, success
// or not; the defection amount comes off toward the castle's former owner when a defection founds
// a new house.
const int kCoolingOnAttempt = 20;
const int kCoolingOnDefection = 40;
// Notoriety added after a successful assassination, to the agent and to the acting person who sent
// him.
const int kAssassinNotoriety = 100;
const int kSenderNotoriety = 25;
// The friendship the sender's house is given with a house founded by a defection, together with an
// alliance.
const int kAllyFriendship = 70;

// Sound ids passed to PlaySoundEffect; the style is the last argument of the agent's spoken boast
// after a robbery.
const int kSoundSuccess = 101;
const int kSoundBlowReport = 106;
const int kSpokenStyle = 2;

// What the order lines are, by kind.
const int kOrderLines[kCovertKinds] = {lineOrderRumour,    lineOrderIncitement, lineOrderArson,
                                       lineOrderSabotage,  lineOrderRobbery,    lineOrderAssassination,
                                       lineOrderDefection, lineOrderScouting};

// The fee an agent sent by someone else earns; the nameless agent takes none.
void PayFee(int agent, int fee) {
    // Agent 0 is the nameless agent; an acting person who goes himself is not paid either.
    // ClampPersonValues keeps the new gold within range.
    if (agent <= 0 || agent == uiState.actingPerson) return;
    persons[agent].gold += fee;
    ClampPersonValues(agent);
}

// The merit level of a good strike: a tenth of the score, one more from 50.
int StrikeMerit(int s) { return Clamp(s / 10 + (s >= 50 ? 1 : 0), 1, 3); }

// What a good strike earns the agent.
void RewardStrike(int agent, int s) {
    // Merit from StrikeMerit, e.g. score 55 gives 5 + 1 = 6, clamped to 3; score 7 gives 0, raised
    // to 1.
    AwardMeritAndFame(agent, StrikeMerit(s), 1, 0);
    PayFee(agent, kAgentFee);
}

// Intellect experience is always given; the 10 skill experience only when a skill id is passed and
// FindEffectSkill returns 0 for the agent and the effect.
void TrainAgent(int agent, int amount, int effect, int skill) {
    AddAbilityExperience(agent, abilityIntellect, amount);
    if (skill > 0 && FindEffectSkill(agent, effect) == 0) AddSkillExperience(agent, skill, 10);
}

// A blow against the player's side that he did not see: one line and its sound.
void ReportBlow(const char* head, const char* tail) {
    // The line is built in the shared textLine buffer, so it must be shown before anything else
    // writes to it.
    ConcatTextLong(textLine, head, tail);
    PlaySoundEffect(kSoundBlowReport, settings.soundEffectsOff);
    ShowMessage(textLine);
}

// The ids each resolver needs, read once from the order; each is 0 when the order names nobody or
// nothing usable.
struct Sides {
    int agent;   // A
    int target;  // X
    int castle;  // C
    int owner;   // T
    int own;     // O
    int lord;    // L
};

// The castle comes from GetCovertTargetCastle, so a target person's location wins over the order's
// castle; owner is that castle's house, lord is the target person's lord.
Sides ReadSides(const CovertOrder& order) {
    Sides s{};
    s.agent = PersonOrNobody(order.agent);
    s.target = PersonOrNobody(order.targetPerson);
    s.castle = GetCovertTargetCastle(order);
    s.owner = HouseOrNone(castles[s.castle].house);
    s.own = HouseOrNone(order.ownHouse);
    s.lord = GetPersonLord(s.target);
    return s;
}

// The castle's defence against everything but a strike at a person's life or loyalty.
int CastleDefence(int castle, int target) {
    const Castle& c = castles[castle];
    const int lord = PersonOrNobody(c.lord);
    const Person& k = persons[lord];
    // Low public order lowers the defence, since 200 minus it is subtracted. Example: guard 300,
    // intelligence 50, order 150, lord leadership 60 and intellect 70 give 100 + 50 - 50 + 104 =
    // 204, then +60 for a vigilant target and +40 for a vigilant lord.
    int d = c.guard / 3 + c.intelligence - (200 - c.publicOrder) + (k.leadership + k.intellect) * 80 / 100;
    if (target > 0 && HasEffect(target, kEffectVigilance)) d += 60;
    if (HasEffect(lord, kEffectVigilance)) d += 40;
    return d;
}

}  // namespace

void SetCovertScenes(const CovertScenes& installed) { scenes = installed; }

int GetCovertTargetCastle(const CovertOrder& order) {
    const int target = PersonOrNobody(order.targetPerson);
    // A named person is struck where he is now; only without one is the order's castle used. A
    // castle off the map yields 0.
    const int castle = target > 0 ? persons[target].location : order.targetCastle;
    return IsCastleOnMap(castle) ? castle : 0;
}

// A higher score means a person harder to turn; the defection score uses it as the defence.
// Example: affinity 60, fidelity 5, ambition 4, lord rated well for his wish, no kin, no effects,
// a wish set, house with 3 castles: 280 + 50 + 100 - 40 + 6 = 396.
int ComputeLoyaltyScore(int person) {
    if (!IsValidPersonId(person)) return kCovertImpossible;
    const Person& p = persons[person];
    const int lord = GetPersonLord(person);
    const int a = affinity[person][lord];
    const int fid = p.fidelity;
    const int amb = p.ambition;
    int s = 3 * a + 100;
    if (RateLordForWish(person, lord, 0) > 0) {
        s += 50;
    } else {
        // Ambition is subtracted here only when the lord does not suit the person's wish, and
        // again unconditionally below.
        s -= 10 * amb;
    }
    if (a >= 100) s += 50;
    if (a < 50) s -= 100 - a;
    if (lord > 0 && kinship[person][lord] != kinNone) s += fid * GetKinshipCloseness(person, lord) * 10;
    s += 20 * fid;
    if (fid == 8) s += 25;
    if (fid == 9) s += 40;
    if (fid >= 10) s += 60;
    s -= 10 * amb;
    if (amb == 8) s -= 25;
    if (amb == 9) s -= 40;
    if (amb >= 10) s -= 60;
    if (HasEffect(person, kEffectAmbitious)) s -= 50;
    if (HasEffect(person, kEffectLoyal)) s += 50;
    if (p.wish == 0) s += 50;
    const int house = HouseOrNone(p.house);
    if (house > 0) s += 2 * houses[house].castleCount;
    // Fidelity 3 or more with five times fidelity plus affinity reaching 100 cannot be turned,
    // e.g. fidelity 8 and affinity 60.
    if (fid >= 3 && 5 * fid + a >= 100) s = kCovertImpossible;
    if (person == kSteadfastRetainer && lord == kSteadfastLord) s = kCovertImpossible;
    // Nobody turns to found a house that would have no slot.
    if (FindFreeHouseSlot() == 0) s = kCovertImpossible;
    // The heir checks run only while the score is not already impossible; a rightful heir, direct
    // or through a parent, is never turned.
    if (s < kCovertImpossible &&
        (IsRightfulHeir(lord, person, 0) == 1 || IsRightfulHeirThroughParent(lord, person) == 1)) {
        s = kCovertImpossible;
    }
    return s;
}

int ComputeCovertOperationScore(const CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    const Person& a = persons[w.agent];
    const Person& x = persons[w.target];
    const Castle& c = castles[w.castle];

    // Attack: an assassin counts half his valor and one and a half times his martial arts, every
    // other agent one and a half times his intellect; e.g. intellect 80 gives 120.
    int v = kind == covertAssassination ? a.valor / 2 + a.martialArts * 150 / 100 : a.intellect * 150 / 100;
    if (HasEffect(w.agent, kEffectCovertAgent)) v += 40;
    // Without knowledge of the castle, or with no castle, every kind but scouting loses 200.
    if (kind != covertScouting && (w.castle == 0 || castleKnowledge[w.own][w.castle] == 0)) v -= 200;

    int d = 0;
    // Assassination and defection strike a person, so the castle's defence is left out and only
    // the person's own values count below.
    if (kind != covertAssassination && kind != covertDefection) d = CastleDefence(w.castle, w.target);

    switch (kind) {
        case covertRumour:
            if (HasEffect(w.agent, kEffectRumour)) v += 60;
            // Affinity to the lord above 100 and the target's intellect harden him; a target
            // married to his lord gets the impossible defence.
            d += affinity[w.target][w.lord] - 100 + x.intellect;
            if (w.lord > 0 && kinship[w.target][w.lord] != kinNone) d += GetKinshipCloseness(w.target, w.lord) * 4;
            if (RateLordForWish(w.target, w.lord, 0) > 0) d += 80;
            if (w.lord > 0 && x.spouse == w.lord) d = kCovertImpossible;
            break;
        case covertIncitement: {
            if (HasEffect(w.agent, kEffectIncitement)) v += 60;
            const Person& k = persons[PersonOrNobody(c.lord)];
            // Support above 50 raises the defence and below lowers it; the lord's fame adds and
            // notoriety subtracts a point per hundred; support of 150 or more makes it impossible.
            d += c.popularSupport - 50 + k.fame / 100 - k.notoriety / 100;
            if (c.popularSupport >= 100) d += 50;
            if (c.popularSupport >= 150) d = kCovertImpossible;
            break;
        }
        case covertArson:
        case covertWallSabotage:
        case covertRobbery: {
            // Each raid kind has its own effect; holding it adds 60 to the attack.
            const int effect = kind == covertArson ? kEffectArson : kind == covertWallSabotage ? kEffectSabotage : kEffectRobbery;
            if (HasEffect(w.agent, effect)) v += 60;
            d += c.guard / 2 + c.publicOrder - 100;
            break;
        }
        case covertAssassination:
            if (HasEffect(w.agent, kEffectAssassin)) v += 60;
            d += x.valor / 2 + x.martialArts * 200 / 100;
            if (HasEffect(w.target, kEffectAssassin)) d += 40;
            break;
        case covertDefection:
            if (HasEffect(w.agent, kEffectRumour)) v += 40;
            // The defence is the target's full loyalty score, so an impossible loyalty makes the
            // defence impossible too.
            d += ComputeLoyaltyScore(w.target);
            break;
        case covertScouting:
            // Scouting replaces the attack and drops all defence: the score is a small knowledge
            // level, e.g. intellect 85 gives 8, or 11 with the scouting effect.
            v = a.intellect / 10;
            if (HasEffect(w.agent, kEffectScouting)) v += 3;
            d = 0;
            break;
        case covertInfiltration:
            if (HasEffect(w.agent, kEffectAssassin)) v += 50;
            // Infiltration is scored by ResolveAssassination to decide whether the assassin
            // reaches the target at all; higher ranks add more guard.
            d += c.guard + c.publicOrder - 100;
            if (w.target > 0 && x.status == statusCastleLord) d += 20;
            if (w.target > 0 && x.status == statusCorpsCommander) d += 40;
            if (w.target > 0 && x.status == statusDaimyo) d += 50;
            break;
        // Any other kind returns the negative of the impossible value.
        default: return -kCovertImpossible;
    }
    return v - d;
}

int IsCovertTargetCastle(int from, int castle, int kind) {
    // Returns 1 or 0. A castle never targets itself, an unowned castle is open only to scouting,
    // and a castle of the sender's own house is never a target.
    if (!IsCastleOnMap(castle) || !IsCastleOnMap(from) || castle == from) return 0;
    const Castle& c = castles[castle];
    if (c.house <= 0 && kind != covertScouting) return 0;
    if (c.house == castles[from].house) return 0;
    // In range when scouting, when the game header's plot range is 1, when a link joins the
    // castles, or within 180 in Manhattan map distance.
    const bool inRange = kind == covertScouting || gameHeader.plotRange == 1 || castleLinks[from][castle] != 0 ||
                         ManhattanDistance(c.mapX, c.mapY, castles[from].mapX, castles[from].mapY) <= kPlotDistance;
    if (!inRange) return 0;
    if (kind != covertDefection) return 1;
    const int lord = PersonOrNobody(c.lord);
    // Defection needs a castle lord who is not a daimyo.
    return lord > 0 && persons[lord].status != statusDaimyo ? 1 : 0;
}

int IsCovertTargetPerson(int castle, int person, int kind) {
    // Returns 1 or 0. Only an active, living person at that castle and of its house is a target,
    // and a daimyo cannot be the target of a rumour.
    if (!IsCastleOnMap(castle) || person <= 0 || person >= personLimit) return 0;
    const Person& p = persons[person];
    if (p.state != personActive || p.injury == injuryDead) return 0;
    if (p.location != castle || p.house != castles[castle].house) return 0;
    return kind == covertRumour && p.status == statusDaimyo ? 0 : 1;
}

int IsPlayerInCovertOperation(const CovertOrder& order, int kind) {
    const int acting = uiState.actingPerson;
    const int agent = PersonOrNobody(order.agent);
    // Person strikes count the player as the target too; scouting only as sender or agent; castle
    // strikes also when the agent is the player's retainer.
    switch (kind) {
        case covertRumour:
        case covertAssassination:
        case covertDefection:
            return IsPlayerPerson(acting) || IsPlayerPerson(agent) ||
                   IsPlayerPerson(PersonOrNobody(order.targetPerson)) ? 1 : 0;
        case covertScouting: return IsPlayerPerson(acting) || IsPlayerPerson(agent) ? 1 : 0;
        default: return IsPlayerPerson(acting) || IsPlayerOrPlayersRetainer(agent) == 1 ? 1 : 0;
    }
}

namespace {

// The order scene comes first when someone else is sent and the player gives
// or takes the order.
void PlayOrderIfPlayerGivesIt(const CovertOrder& order, int kind) {
    const int acting = uiState.actingPerson;
    const int agent = PersonOrNobody(order.agent);
    // No order scene when the acting person goes himself or when neither he nor the agent is the
    // player. kOrderLines is read by kind, which ExecuteCovertOperation keeps within kCovertKinds.
    if (agent == acting || !(IsPlayerPerson(acting) || IsPlayerPerson(agent))) return;
    if (scenes.order != nullptr) scenes.order(order, kOrderLines[kind]);
}

}  // namespace

void ResolveRumour(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    const int s = ComputeCovertOperationScore(order, kind);
    // The scene gets the success flag; outside it, only a success against a player lord is
    // reported.
    if (IsPlayerInCovertOperation(order, kind) == 1) {
        PlayOrderIfPlayerGivesIt(order, kind);
        if (scenes.rumour != nullptr) scenes.rumour(order, s > 0 ? 1 : 0);
    } else if (s > 0 && w.lord > 0 && IsPlayerPerson(w.lord)) {
        ReportBlow(PersonName(w.target), "が何者かの流言を信じ疑心を抱いたようです。");
    }
    if (s > 0 && w.target > 0) {
        // Example: score 30 gives 7 plus 0 to 3; score 4 is raised to 2. The affinity toward the
        // lord never goes below 0.
        const int drop = Clamp(s / 4, 2, 20) + KitRand() % 4;
        int& towardsLord = affinity[w.target][w.lord];
        towardsLord = towardsLord > drop ? towardsLord - drop : 0;
        if (w.lord > 0) SyncPersonRelation(w.target, w.lord);
        PayFee(w.agent, kAgentFee);
        // Merit here is a tenth of the score clamped to 1-3, without StrikeMerit's extra level
        // from 50.
        AwardMeritAndFame(w.agent, Clamp(s / 10, 1, 3), 1, 0);
    }
    // Training follows every attempt, success or failure.
    TrainAgent(w.agent, kAgentExperience, kEffectRumour, kSkillRumour);
}

void ResolveIncitement(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    Castle& c = castles[w.castle];
    const int s = ComputeCovertOperationScore(order, kind);
    // A town already far gone may rise at once.
    const bool rising = s > 0 && c.popularSupport < KitRand() % 51;
    if (IsPlayerInCovertOperation(order, kind) == 1) {
        PlayOrderIfPlayerGivesIt(order, kind);
        if (scenes.incitement != nullptr) scenes.incitement(order, s > 0 ? 1 : 0, rising ? 1 : 0);
    } else if (s > 0 && IsCastleUnderPlayer(w.castle) == 1) {
        ReportBlow(CastleName(w.castle), "下で何者かが煽動を行っているようです");
    }
    if (s > 0 && w.castle > 0) {
        // Example: score 60 lowers support by 20 plus 0 to 3 and public order by 70% of that.
        const int d = Clamp(s / 3, 4, 40) + KitRand() % 4;
        c.popularSupport -= d;
        c.publicOrder -= d * 70 / 100;
        if (rising) {
            // A rising marks the castle's unrest pending and cuts its remaining order to 70%.
            c.unrestPending = 1;
            c.publicOrder = c.publicOrder * 70 / 100;
        }
        RewardStrike(w.agent, s);
    }
    TrainAgent(w.agent, kAgentExperience, kEffectIncitement, kSkillIncitement);
}

namespace {

// The start every fire or wrecking raid shares: the scene when the player
// takes part, else the report of a blow on his side; then the damage of a
// success, 0 for a failure. score receives the attempt's score, taken before
// the damage lowers the castle's order: the merit is for the attempt as made.
int NightRaidDamage(const CovertOrder& order, int kind, const char* report, int effect, int effectBonus,
                    int& score) {
    const Sides w = ReadSides(order);
    const int s = ComputeCovertOperationScore(order, kind);
    score = s;
    if (IsPlayerInCovertOperation(order, kind) == 1) {
        if (scenes.nightRaid != nullptr) scenes.nightRaid(order, kind);
    } else if (s > 0 && IsCastleUnderPlayer(w.castle) == 1) {
        ReportBlow(CastleName(w.castle), report);
    }
    if (s <= 0 || w.castle == 0) return 0;
    // Example: score 40 gives 60, plus 20 for an arsonist, plus 0 to 10; score 5 is raised to 20
    // and any score from 67 up is capped at 100.
    int d = Clamp(s * 150 / 100, 20, 100);
    if (HasEffect(w.agent, effect)) d += effectBonus;
    return d + KitRand() % 11;
}

}  // namespace

void ResolveArson(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    Castle& c = castles[w.castle];
    int s = 0;
    const int d = NightRaidDamage(order, kind, "下で何者かが火を放ったようです！", kEffectArson, 20, s);
    if (d > 0) {
        // The four economic values lose the full damage, support and order a fifth of it.
        c.popularSupport -= d / 5;
        c.agriculture -= d;
        c.commerce -= d;
        c.smithing -= d;
        c.ranch -= d;
        c.publicOrder -= d / 5;
        RewardStrike(w.agent, s);
    }
    TrainAgent(w.agent, kAgentExperience, kEffectArson, kSkillArson);
}

void ResolveWallSabotage(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    Castle& c = castles[w.castle];
    int s = 0;
    const int d = NightRaidDamage(order, kind, "下で何者かが城壁を破壊したようです！", kEffectSabotage, 50, s);
    if (d > 0) {
        // The walls are torn down to a last hundred; a defence already below
        // it is left as it was, never raised.
        if (c.defense > 100) c.defense = c.defense - d > 100 ? c.defense - d : 100;
        // Order loses a sixth of the damage whether or not the walls were above 100.
        c.publicOrder -= d / 6;
        RewardStrike(w.agent, s);
    }
    TrainAgent(w.agent, kAgentExperience, kEffectSabotage, kSkillSabotage);
}

namespace {

// The loot index picks the stock in CastleStock and PersonStock and the entries of the parallel
// tables below.
enum Loot { lootGold = 0, lootRice = 1, lootHorses = 2, lootGuns = 3, kLootKinds = 4 };
const int kLootCaps[kLootKinds] = {2500, 5000, 1000, 1000};
const char* const kLootWords[kLootKinds] = {"金を", "兵糧を", "軍馬を", "鉄砲を"};
const char* const kLootReports[kLootKinds] = {"の金が何者かに盗まれました！", "の兵糧が何者かに盗まれました！",
                                               "の軍馬が何者かに盗まれました！", "の鉄砲が何者かに盗まれました！"};
// Up to this many random picks look for a stock of at least kLootLeast; if none is found the loot
// stays gold.
const int kLootDraws = 1000;
const int kLootLeast = 10;

// Returns a reference so callers subtract and add in place; an unknown index maps to gold.
int32_t& CastleStock(Castle& c, int loot) {
    switch (loot) {
        case lootRice: return c.provisions;
        case lootHorses: return c.horses;
        case lootGuns: return c.guns;
        default: return c.gold;
    }
}

int32_t& PersonStock(Person& p, int loot) {
    switch (loot) {
        case lootRice: return p.provisions;
        case lootHorses: return p.horses;
        case lootGuns: return p.guns;
        default: return p.gold;
    }
}

}  // namespace

void ResolveRobbery(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    Castle& c = castles[w.castle];
    const int s = ComputeCovertOperationScore(order, kind);
    const bool involved = IsPlayerInCovertOperation(order, kind) == 1;
    // The night scene plays on any attempt the player takes part in, success or not, and without
    // the order scene.
    if (involved && scenes.nightRaid != nullptr) scenes.nightRaid(order, kind);
    int amount = 0;
    int loot = lootGold;
    if (s > 0 && w.castle > 0) {
        // Example: score 40 gives 1100, 1650 for a robber, then plus or minus up to 250.
        amount = Clamp(s * 25 + 100, 100, 5000);
        if (HasEffect(w.agent, kEffectRobbery)) amount = amount * 150 / 100;
        amount += KitRand() % 501 - 250;
        bool found = false;
        for (int draw = 0; draw < kLootDraws && !found; ++draw) {
            // Picks 0 to 3 with equal chance.
            const int k = (KitRand() % 400) / 100;
            if (CastleStock(c, k) >= kLootLeast) {
                loot = k;
                found = true;
            }
        }
        // The amount is floored at 100, capped by the loot's cap, jittered again, floored again
        // and finally cut to what the castle holds. Example: horses in stock 600, amount 1650 is
        // capped to 1000, jittered to 1100 and cut to 600.
        if (amount < 100) amount = 100;
        if (amount > kLootCaps[loot]) amount = kLootCaps[loot];
        amount += KitRand() % 501 - 250;
        if (amount < 100) amount = 100;
        const int stock = CastleStock(c, loot);
        if (amount > stock) amount = stock > 0 ? stock : 0;
        CastleStock(c, loot) -= amount;
        // A daimyo's loot all goes to the sending castle; below a daimyo the
        // castle and the acting person each get half, and what his stores
        // cannot hold is lost.
        const int acting = PersonOrNobody(uiState.actingPerson);
        // The home castle is the selected castle, or none when it is off the map.
        const int home = IsCastleOnMap(uiState.selectedCastle) ? uiState.selectedCastle : 0;
        if (persons[acting].status == statusDaimyo) {
            if (home > 0) CastleStock(castles[home], loot) += amount;
        } else {
            // Half is rounded down for each share, so an odd unit is lost.
            const int half = amount * 50 / 100;
            if (home > 0) CastleStock(castles[home], loot) += half;
            if (acting > 0) {
                PersonStock(persons[acting], loot) += half;
                ClampPersonValues(acting);
            }
        }
        if (home > 0) ClampCastleValues(home);
        if (involved) {
            ConcatTextNumberLong(textLine, kLootWords[loot], amount);
            ConcatTextLong(textLine, textLine, "奪いました");
            PlaySoundEffect(kSoundSuccess, settings.soundEffectsOff);
            ShowMessage(textLine);
            // The listener is set before BuildSpeechLine builds the agent's boast.
            uiState.messageContext[contextListener] = uiState.actingPerson;
            BuildSpeechLine(textLine, w.agent, lineRobberyBoast);
            ShowStyledMessage(textLine, -1, -1, kSpokenStyle);
        } else if (IsCastleUnderPlayer(w.castle) == 1) {
            ReportBlow(CastleName(w.castle), kLootReports[loot]);
        }
        RewardStrike(w.agent, s);
    }
    // Robbery trains the procurement skill.
    TrainAgent(w.agent, kAgentExperience, kEffectRobbery, kSkillProcurement);
}

void ResolveAssassination(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    const int s = ComputeCovertOperationScore(order, kind);
    // The infiltration score gates every outcome: at 0 or below nobody is harmed or rewarded and
    // only training follows.
    const int i = ComputeCovertOperationScore(order, covertInfiltration);
    const int acting = PersonOrNobody(uiState.actingPerson);
    const bool involved = IsPlayerInCovertOperation(order, kind) == 1;
    // A blow is reported only when the player takes no part, the assassin got in and the target's
    // superior is a player.
    const bool reported = !involved && i > 0 && w.target > 0 && IsPlayerPerson(persons[w.target].superior);
    if (involved && scenes.assassination != nullptr) scenes.assassination(order, kind);
    // The lord hears of the strike before the deaths and successions it brings.
    if (reported) {
        // Score 100 or more kills, 1 to 99 wounds, -100 or less is reported as repelled; -99 to 0
        // brings no report.
        if (s >= 100) {
            ReportBlow(PersonName(w.target), "が何者かに暗殺されました！");
        } else if (s > 0) {
            ReportBlow(PersonName(w.target), "が何者かに襲撃を受け負傷したようです！");
        } else if (s <= -100) {
            ReportBlow(PersonName(w.target), "が何者かに襲撃を受けましたが返り討ちにしました！");
        }
    }
    if (i > 0 && w.target > 0) {
        Person& x = persons[w.target];
        if (s >= 100) {
            // The order stops naming the dead target.
            KillPerson(w.target, kChooseHeir);
            order.targetPerson = 0;
        } else if (s > 0) {
            // Injury rises one step up to badly wounded, stamina falls by the score, then
            // abilities are recomputed.
            x.injury = x.injury + 1 > injuryBadlyWounded ? injuryBadlyWounded : x.injury + 1;
            x.currentStamina -= s;
            RecomputePersonAbilities(w.target);
        }
        if (s > 0) {
            // Example: score 120 gives 12 + 2, clamped to 4; score 30 gives 3.
            AwardMeritAndFame(w.agent, Clamp(s / 10 + (s >= 100 ? 2 : 0), 1, 4), 1, 0);
            if (w.agent > 0) {
                persons[w.agent].notoriety += kAssassinNotoriety;
                ClampPersonValues(w.agent);
            }
            if (acting > 0) {
                persons[acting].notoriety += kSenderNotoriety;
                ClampPersonValues(acting);
            }
            PayFee(w.agent, kAgentFee);
        }
        // The nameless agent is nobody to wound or kill.
        if (s >= -99 && s <= -50 && w.agent > 0) {
            Person& a = persons[w.agent];
            a.injury = a.injury + 1 > injuryBadlyWounded ? injuryBadlyWounded : a.injury + 1;
            a.currentStamina += s;
            RecomputePersonAbilities(w.agent);
        }
        if (s <= -100) {
            if (w.agent > 0) KillPerson(w.agent, kChooseHeir);
            // The order drops its agent on -100 or less even when the agent was nameless.
            order.agent = 0;
        }
    }
    // An assassin learns the assassin's art, the skill of his kind's own effect.
    TrainAgent(w.agent, kAgentExperience, kEffectAssassin, kSkillAssassin);
}

void ResolveDefectionInstigation(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    int s = ComputeCovertOperationScore(order, kind);
    if (IsPlayerInCovertOperation(order, kind) == 1) {
        PlayOrderIfPlayerGivesIt(order, kind);
        // The scene may return a different score, which then decides the outcome.
        if (scenes.defection != nullptr) s = scenes.defection(order, s);
    } else if (s > 0 && w.lord > 0 && IsPlayerPerson(w.lord)) {
        ReportBlow(PersonName(w.target), "が何者かと密談していたようです。");
    }
    if (s > 0 && w.target > 0) {
        // A positive return is the new house the target founds; otherwise nothing changes.
        const int founded = DeclareIndependence(w.target, 0);
        if (founded > 0) {
            // The sender allies with the new house unless the target founded its own house; the
            // castle's former owner cools toward the sender.
            if (w.own > 0 && w.own != founded) {
                HouseRelation& ally = houseRelations[w.own][founded];
                ally.friendship = kAllyFriendship;
                ally.treaty = treatyAlliance;
                SyncHouseRelation(w.own, founded);
                if (w.owner > 0) {
                    houseRelations[w.own][w.owner].friendship -= kCoolingOnDefection;
                    SyncHouseRelation(w.own, w.owner);
                }
            }
            order.targetPerson = 0;
            order.targetCastle = 0;
            PayFee(w.agent, kAgentFee);
            // A defection always earns merit level 4.
            AwardMeritAndFame(w.agent, 4, 1, 0);
        }
    }
    AddAbilityExperience(w.agent, abilityIntellect, kAgentExperience);
    if (w.agent > 0 && w.target > 0) {
        // Agent and target become acquainted whatever the outcome.
        acquaintance[w.agent][w.target] = 1;
        SyncPersonRelation(w.agent, w.target);
    }
}

void ResolveScouting(CovertOrder& order, int kind) {
    const Sides w = ReadSides(order);
    const int s = ComputeCovertOperationScore(order, kind);
    // The scouting effect widens the survey to nearby castles.
    const bool wide = HasEffect(w.agent, kEffectScouting);
    if (IsPlayerInCovertOperation(order, kind) == 1) {
        PlayOrderIfPlayerGivesIt(order, kind);
        ConcatTextLong(textLine, CastleName(w.castle), wide ? "と付近の城の情報を入手しました。" : "の情報を入手しました。");
        ShowMessage(textLine);
    }
    if (w.own > 0 && w.castle > 0) {
        // Knowledge only rises to the new score, never falls.
        if (castleKnowledge[w.own][w.castle] < s) castleKnowledge[w.own][w.castle] = s;
        if (wide) {
            const Castle& c = castles[w.castle];
            // Every castle on the map within 100 of the target, the target included, is raised to
            // the same score.
            for (int other = 1; other <= kLastCastle; ++other) {
                if (!IsCastleOnMap(other)) continue;
                if (ManhattanDistance(c.mapX, c.mapY, castles[other].mapX, castles[other].mapY) > 100) continue;
                if (castleKnowledge[w.own][other] < s) castleKnowledge[w.own][other] = s;
            }
        }
    }
    if (s > 0) {
        AwardMeritAndFame(w.agent, 1, 0, 0);
        PayFee(w.agent, kScoutFee);
    }
    // The castle is cleared after every scouting, success or not.
    order.targetCastle = 0;
    AddAbilityExperience(w.agent, abilityIntellect, kScoutExperience);
}

void ExecuteCovertOperation(CovertOrder& order, int kind) {
    // Kinds out of range do nothing and cost nothing.
    if (kind < 0 || kind >= kCovertKinds) return;
    // Ids from a computer's order or a record are brought to "none" before use.
    order.agent = PersonOrNobody(order.agent);
    order.targetPerson = PersonOrNobody(order.targetPerson);
    if (!IsValidCastleId(order.targetCastle)) order.targetCastle = 0;
    order.ownHouse = HouseOrNone(order.ownHouse);
    const int castle = GetCovertTargetCastle(order);
    const int acting = PersonOrNobody(uiState.actingPerson);
    // Without a target castle or an acting person nothing is resolved, charged or cooled.
    if (castle == 0 || acting == 0) return;
    // These are read before the resolver runs, since resolvers may clear order.agent or
    // order.targetPerson; points are still spent for an agent the resolver killed.
    const int victim = HouseOrNone(castles[castle].house);
    const int agent = order.agent;
    const int own = order.ownHouse;
    const int cost = order.cost > 0 ? order.cost : 0;

    switch (kind) {
        case covertRumour: ResolveRumour(order, kind); break;
        case covertIncitement: ResolveIncitement(order, kind); break;
        case covertArson: ResolveArson(order, kind); break;
        case covertWallSabotage: ResolveWallSabotage(order, kind); break;
        case covertRobbery: ResolveRobbery(order, kind); break;
        case covertAssassination: ResolveAssassination(order, kind); break;
        case covertDefection: ResolveDefectionInstigation(order, kind); break;
        // Any kind not named above is resolved as scouting.
        default: ResolveScouting(order, kind); break;
    }

    const int home = uiState.selectedCastle;
    SpendMissionActionPoints(agent, home, kCovertAgentPoints);
    if (agent > 0) ClampPersonValues(agent);
    ClampCastleValues(castle);
    // An agent who cannot pay for another mission, or who died, is dropped from the order.
    if (agent > 0 && (persons[agent].actionPoints < kCovertAgentPoints || persons[agent].injury == injuryDead ||
                      persons[agent].state == personDead)) {
        order.agent = 0;
    }

    // The cost comes out of the castle's treasury for a lord, his own purse
    // for anyone below; never more than is there.
    int32_t* purse = &persons[acting].gold;
    // A lord whose selected castle is off the map pays nothing.
    if (persons[acting].status >= statusCastleLord) purse = IsCastleOnMap(home) ? &castles[home].gold : nullptr;
    // Example: a purse of 300 against cost 500 loses 300; a purse already at -20 loses nothing.
    if (purse != nullptr) *purse -= *purse < cost ? (*purse > 0 ? *purse : 0) : cost;

    // Every attempt cools the sender toward the victim house, success or failure.
    if (own > 0 && victim > 0) {
        houseRelations[own][victim].friendship -= kCoolingOnAttempt;
        SyncHouseRelation(own, victim);
    }
    // These kinds can remove a person or found a house, so house totals and head counts are
    // rebuilt.
    if (kind == covertAssassination || kind == covertDefection) {
        RecomputeHouseTotals();
        CountPersonsPerHouse();
    }
}
