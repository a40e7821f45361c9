/*
 * Carries out a house's request to a local power and scores whether the power agrees.
 * ExecutePowerRequest checks the order and caps a gift's gold at what the envoy's castle holds.
 * When the player's person is the envoy or the actor, it plays the envoy scene: arrival, which
 * stages the scene, then the request and answer, then the end. It then passes the order to one
 * Resolve function per kind. Each resolver reads the order into a Request, sets the message
 * context its lines need, and asks ComputePowerRequestScore for a score. Only a positive score
 * changes powerRelations, houseRelations, localPowers or castles. Afterwards the envoy is trained,
 * charged action points and paid.
 */
#include "diplomacy/power_requests.h"

#include <algorithm>
#include <cstdio>

#include "diplomacy/diplomacy.h"
#include "kit/kit.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_tables.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

// --- the envoy's scene -----------------------------------------------------------

// Played from the talk scenes when the player takes part, as every rule plays its own.
namespace {

// Both the envoy's sending exchange and the power scene run this many frames after they are
// staged.
const int kSceneOpeningFrames = 5;
const int kEnvoyMusic = 4;
// Chosen in PlayPowerRequestLines: this sound for a positive score, kRefusedSound otherwise.
const int kAcceptedSound = 101;
const int kRefusedSound = 105;
// StagePowerEnvoyScene uses the court backdrop only for a court; every other kind gets
// kPowerBackdrop.
const int kCourtBackdrop = 8;
const int kPowerBackdrop = 1;

// The representative's figure by the power's kind.
const int kRepresentativeSets[7] = {0, 19, 3, 21, 20, 17, 15};

// Once StagePowerEnvoyScene has run, seat 0 holds the envoy and seat 1 the nameless
// representative.
int Actor(int slot) { return sceneSetup.actors[slot]; }

}  // namespace

// Seats the envoy in slot 0 and a nameless representative in slot 1, whose figure comes from
// kRepresentativeSets by the power's kind. It then runs the opening frames, so graphics must be
// loaded first, as done here.
void StagePowerEnvoyScene(const PowerRequestOrder& order) {
    const int power = PowerOrNone(order.power);
    const int kind = localPowers[power].kind;
    sceneSetup.background = kind == powerCourt ? kCourtBackdrop : kPowerBackdrop;
    LoadSceneGraphics();
    SeatSceneCharacter(0, PersonOrNobody(order.envoy), 331, 0, 0);
    // The range check keeps the table index inside its seven rows; any other kind is seated with
    // set 0.
    const int set = kind >= powerCourt && kind <= powerMonks ? kRepresentativeSets[kind] : 0;
    SeatSceneCharacter(1, kNamelessPerson, 280, 1, set);
    RunSceneFrames(kSceneOpeningFrames);
}

// When the actor is not the envoy himself, a short scene plays first in which the actor sends him
// and he accepts; that scene's graphics are freed before the power scene is staged. An envoy
// acting on his own goes straight to the representative's greeting.
void PlayPowerEnvoyArrival(const PowerRequestOrder& order, int acting) {
    const int envoy = PersonOrNobody(order.envoy);
    const int power = PowerOrNone(order.power);
    if (envoy != acting) {
        sceneSetup.background = 0;
        LoadSceneGraphics();
        PlaceDialoguePair(envoy, acting);
        RunSceneFrames(kSceneOpeningFrames);
        // The send line takes its name from the house context, which here is given the power's id.
        uiState.messageContext[contextHouse] = power;
        SayLineInScene(acting, envoy, lineSendToPower, Actor(1), 0);
        SayLineInScene(envoy, acting, lineAcceptTask, Actor(0), 1);
        RemoveSpeechBubbles();
        FreeSceneGraphics();
        WaitFrames(1);
    }
    SwitchSceneMusic(0, kEnvoyMusic);
    StagePowerEnvoyScene(order);
    const int kind = localPowers[power].kind;
    if (kind >= powerCourt && kind <= powerMonks) {
        // The greeting addresses the envoy's own house, so the context is switched from the power
        // to it.
        uiState.messageContext[contextHouse] = HouseOrNone(order.ownHouse);
        // The greetings run one per kind in kind order: kind k speaks the line k - 1 past the
        // first greeting.
        SayLineInScene(kNamelessPerson, envoy, lineFirstRepresentativeGreeting + kind - 1, Actor(1), 0);
    }
    RemoveSpeechBubbles();
}

// Speaks the caller's request line, then the accept or refuse line chosen by the sign of score,
// with a matching sound. The house and castle context is saved first and restored at the end,
// because the answer overwrites the house with the envoy's own.
void PlayPowerRequestLines(const PowerRequestOrder& order, int requestLine, int acceptLine, int refuseLine,
                           int score) {
    const int envoy = PersonOrNobody(order.envoy);
    // The words of the request (a house, a castle) are set by the caller.
    const int32_t house = uiState.messageContext[contextHouse];
    const int32_t castle = uiState.messageContext[contextCastle];
    SayLineInScene(envoy, kNamelessPerson, requestLine, Actor(0), 1);
    uiState.messageContext[contextHouse] = HouseOrNone(order.ownHouse);
    PlaySoundEffect(score > 0 ? kAcceptedSound : kRefusedSound, settings.soundEffectsOff);
    SayLineInScene(kNamelessPerson, envoy, score > 0 ? acceptLine : refuseLine, Actor(1), 0);
    uiState.messageContext[contextHouse] = house;
    uiState.messageContext[contextCastle] = castle;
}

// Clears the bubbles and graphics left by the arrival and request scenes and switches the scene
// music again; call it once after PlayPowerRequestLines.
void EndPowerEnvoyScene() {
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    SwitchSceneMusic(1, 0);
}

namespace {


// Action points each request spends; an envoy left with fewer than this is cleared from the order.
const int kEnvoyCost = 50;
// Gold paid to an envoy of lower status than daimyo after every request, accepted or not.
const int kEnvoyFee = 250;

// Below this goodwill a power hears nothing but gifts.
const int kDeafFriendship = 30;
// A gift to a power this friendly is always welcome.
const int kWelcomeFriendship = 50;
// Trade, attack, supplies, plot and plunder are impossible below this friendship.
const int kTrustedFriendship = 100;
// A hire or a defamation is impossible when the target house's friendship with the power is above
// this.
const int kHostileToTarget = 149;
// An attack is impossible while the power has fewer troops than this.
const int kTroopsToMarch = 7500;
// Map distance IsPowerWithinRange allows between castles that share no link.
const int kRangeWithoutRoad = 180;

// The kinds each power takes, in the pop-up's order; -1 ends a row.
const int32_t kOfferedRequests[7][5] = {
    {-1, -1, -1, -1, -1},
    {powerRequestGift, powerRequestMediation, powerRequestPropaganda, -1, -1},
    {powerRequestGift, powerRequestAttack, powerRequestSupplies, -1, -1},
    {powerRequestGift, powerRequestPropaganda, powerRequestPlot, powerRequestDefamation, -1},
    {powerRequestGift, powerRequestTrade, powerRequestAttack, powerRequestPlunder, -1},
    {powerRequestGift, powerRequestPropaganda, powerRequestSupplies, powerRequestDefamation, -1},
    {powerRequestGift, powerRequestPropaganda, powerRequestAttack, powerRequestSupplies, powerRequestDefamation},
};

// The house a request aims at: the named house, or the owner of the named castle.
int TargetHouse(const PowerRequestOrder& order) {
    // Mediation and defamation name a house directly; attack, plot and plunder name a castle,
    // whose owner is the target. Every other kind has no target house and yields 0.
    switch (order.requestKind) {
        case powerRequestMediation:
        case powerRequestDefamation: return HouseOrNone(order.secondTarget);
        case powerRequestAttack:
        case powerRequestPlot:
        case powerRequestPlunder: return HouseOrNone(castles[CastleOrNone(order.secondTarget)].house);
        default: return 0;
    }
}

// The ids of one order, each brought to "none" when it names no slot.
struct Request {
    // involved is 1 when the player's person is the acting one or the envoy; it gates every scene
    // line and most messages.
    int envoy, acting, house, power, castle, target, involved;
};

Request ReadRequest(const PowerRequestOrder& order) {
    Request r{};
    r.envoy = PersonOrNobody(order.envoy);
    r.acting = PersonOrNobody(uiState.actingPerson);
    r.house = HouseOrNone(order.ownHouse);
    r.power = PowerOrNone(order.power);
    r.castle = CastleOrNone(order.envoyCastle);
    r.target = CastleOrNone(order.secondTarget);
    r.involved = IsPlayerPerson(r.acting) || IsPlayerPerson(r.envoy) ? 1 : 0;
    return r;
}

PowerRelation& Relation(const Request& r) { return powerRelations[r.house][r.power]; }

// The score, and the request and answer spoken when the player takes part.
int Hear(const PowerRequestOrder& order, const Request& r, int requestLine, int acceptLine, int refuseLine) {
    // The score is taken before anything is spoken, so the player hears the accept line exactly
    // when the resolver goes on to apply the effect (s > 0).
    const int s = ComputePowerRequestScore(order);
    if (r.involved) PlayPowerRequestLines(order, requestLine, acceptLine, refuseLine, s);
    return s;
}

// The answer lines come from the power's kind: PowerAcceptLine gives the agreement, and the
// refusal is the line after it.
int Generic(const PowerRequestOrder& order, const Request& r, int requestLine) {
    const int accept = PowerAcceptLine(r.power);
    return Hear(order, r, requestLine, accept, accept + 1);
}

void ChargeContribution(const Request& r, int charge) { ChargePowerContribution(r.house, r.power, charge); }

// Every resolver that gets past its first check returns through here, so the house-power relation
// is clamped even after a refusal that changed nothing.
int Close(const Request& r, int s) {
    ClampPowerRelation(r.house, r.power);
    return s;
}

// Client is the acting person, not the envoy. The strike counter is reset for sabotage and raid
// orders, which power_plots carries out one strike at a time up to kPowerOrderStrikes; an attack
// order keeps its counter.
void HirePower(const Request& r, int kind) {
    LocalPower& lp = localPowers[r.power];
    lp.orderTarget = r.target;
    lp.orderClient = r.acting;
    lp.orderKind = kind;
    if (kind != powerOrderAttack) lp.strikesDone = 0;
}

// Attack, plot and plunder: the power takes the castle on as its order.
int ResolveHire(PowerRequestOrder& order, int requestLine, int orderKind, int meritLevel) {
    // Returns 0, treated as refusal, when the order names no power or no house. For the arrival
    // scene this happens after it has played but before any request line.
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    // The request line names the castle's owner and the castle itself.
    uiState.messageContext[contextHouse] = TargetHouse(order);
    uiState.messageContext[contextCastle] = r.target;
    const int s = Generic(order, r, requestLine);
    // An accepted hire costs 200 contribution and replaces whatever order the power held.
    if (s > 0 && r.target > 0) {
        ChargeContribution(r, 200);
        HirePower(r, orderKind);
        AwardMeritAndFame(r.envoy, meritLevel, 2, 0);
    }
    return Close(r, s);
}

}  // namespace

int PowerAcceptLine(int power) { return lineFirstPowerAgrees + 2 * (localPowers[power].kind - 1); }

int IsPowerRequestKind(int kind) {
    // Value 2 is a gap in PowerRequestKind and is rejected along with anything outside 0..9.
    return kind >= powerRequestGift && kind < kPowerRequestKinds && kind != 2 ? 1 : 0;
}

int NeedsSecondTarget(int kind) {
    return kind == powerRequestMediation || kind == powerRequestAttack || kind == powerRequestPlot ||
                   kind == powerRequestDefamation || kind == powerRequestPlunder
               ? 1
               : 0;
}

// Copies the kind's row up to its first -1 or its fifth entry, so kinds must have room for 5. A
// kind outside court..monks writes nothing and returns 0.
int ListOfferedRequests(int powerKind, int32_t* kinds) {
    if (powerKind < powerCourt || powerKind > powerMonks) return 0;
    int n = 0;
    while (n < 5 && kOfferedRequests[powerKind][n] >= 0) {
        kinds[n] = kOfferedRequests[powerKind][n];
        n++;
    }
    return n;
}

int IsRequestOffered(int powerKind, int requestKind) {
    int32_t kinds[5];
    const int n = ListOfferedRequests(powerKind, kinds);
    for (int i = 0; i < n; i++)
        if (kinds[i] == requestKind) return 1;
    return 0;
}

// The checks run in order: no power fails; an open range setting or a court passes even with no
// castle; then a missing castle or power home fails. After that, a road link, the home being owned
// by the given house, or a distance of at most 180 passes.
int IsPowerWithinRange(int power, int castle, int house) {
    power = PowerOrNone(power);
    castle = CastleOrNone(castle);
    if (power == 0) return 0;
    if (gameHeader.powerDiplomacyRange != 0 || localPowers[power].kind == powerCourt) return 1;
    const int home = CastleOrNone(localPowers[power].location);
    if (castle == 0 || home == 0) return 0;
    if (castleLinks[castle][home] != 0) return 1;
    if (house > 0 && castles[home].house == house) return 1;
    return CastleDistance(castle, home) <= kRangeWithoutRoad ? 1 : 0;
}

// Only house's friendship toward other is compared with 50, while a treaty recorded in either
// direction blocks the mediation.
int IsMediationTarget(int house, int other) {
    house = HouseOrNone(house);
    other = HouseOrNone(other);
    if (house == 0 || other == 0 || house == other) return 0;
    if (houseRelations[house][other].treaty != treatyNone || houseRelations[other][house].treaty != treatyNone)
        return 0;
    return houseRelations[house][other].friendship < kWelcomeFriendship ? 1 : 0;
}

// The castle must be on the map, owned, not owned by the asking house, and free of any treaty in
// the asking house's row. A castle linked to the power's home always qualifies. Otherwise an
// attack can only go to the home itself, and other kinds reach scale * 300 + 500; scale 2 reaches
// 1100.
int IsPowerTargetCastle(int power, int castle, int house, int kind) {
    power = PowerOrNone(power);
    castle = CastleOrNone(castle);
    if (power == 0 || castle == 0 || !IsCastleOnMap(castle)) return 0;
    const int owner = HouseOrNone(castles[castle].house);
    if (owner == 0 || owner == house || houseRelations[HouseOrNone(house)][owner].treaty != treatyNone) return 0;
    const int home = CastleOrNone(localPowers[power].location);
    if (home > 0 && castleLinks[home][castle] != 0) return 1;
    if (kind == powerRequestAttack) return castle == home ? 1 : 0;
    if (home == 0) return 0;
    return CastleDistance(home, castle) <= localPowers[power].scale * 300 + 500 ? 1 : 0;
}

// Example: contribution 120 and charge 200 leave a shortfall of 80, so friendship drops by 40 and
// contribution goes to 0. A charge of 300 against no contribution costs the full 50, because the
// cap limits it.
void ChargePowerContribution(int house, int power, int charge) {
    PowerRelation& rel = powerRelations[HouseOrNone(house)][PowerOrNone(power)];
    if (rel.contribution < charge) {
        rel.friendship -= std::min((charge - rel.contribution) / 2, 50);
        rel.contribution = 0;
    } else {
        rel.contribution -= charge;
    }
}

// The score is b minus d: b is the envoy's persuasion plus a kind's bonus, and d is the kind's
// difficulty. A broken order yields -9999, an impossible one b 0 and d 9999, so callers can test s
// > 0 alone. This function only reads the tables.
int ComputePowerRequestScore(const PowerRequestOrder& order) {
    const int e = PersonOrNobody(order.envoy);
    const int h = HouseOrNone(order.ownHouse);
    const int p = PowerOrNone(order.power);
    const int kind = order.requestKind;
    if (h == 0 || p == 0 || !IsPowerRequestKind(kind)) return -kPowerRequestImpossible;
    const LocalPower& lp = localPowers[p];
    const int f = powerRelations[h][p].friendship;
    const int c = powerRelations[h][p].contribution;
    const int t = TargetHouse(order);
    const int ft = powerRelations[t][p].friendship;
    const int fame = houses[h].fame / 100;
    int b = ComputeEnvoyPersuasion(e);
    int d = 0;
    bool impossible = false;
    // A hired power must like us better than our enemy, and not hate him too little to strike.
    const bool disliked = f <= ft || ft > kHostileToTarget;
    // A power already holding any order target cannot take an attack, plot or plunder.
    const bool busy = lp.orderTarget > 0;
    switch (kind) {
        case powerRequestGift:
            b += order.gold / 20;
            // Example: friendship 20 gives d = 2 * 180 = 360, and 4000 gold adds 200 to b. At 50
            // or more, b becomes 9999 and d 0, so the gift is accepted whatever the envoy.
            d = f < kWelcomeFriendship ? 2 * (200 - f) : 200 - f;
            if (f >= kWelcomeFriendship) {
                b = kPowerRequestImpossible;
                d = 0;
            }
            break;
        case powerRequestMediation:
            b += 50 + f / 2 + lp.scale * 40;
            // Difficulty grows as the asking house's friendship toward the target falls: at 20 it
            // is 540, less half the target's friendship with the power.
            d = (200 - houseRelations[h][t].friendship) * 3 - ft / 2;
            // The court brings foes to terms; it does not undo a bond already made.
            impossible = t == 0 || t == h || houseRelations[h][t].treaty != treatyNone ||
                         houseRelations[t][h].treaty != treatyNone;
            break;
        case powerRequestPropaganda:
            b += c / 5 + fame;
            d = 200 - f;
            break;
        case powerRequestTrade:
            b += c / 5 + fame;
            d = 200 - f;
            // The power takes only one trade voyage at a time: a ship captain already set blocks
            // it.
            impossible = lp.tradeShipCaptain > 0 || f < kTrustedFriendship;
            break;
        case powerRequestAttack:
            b += c / 4 + fame;
            d = (100 - f) + 2 * ft;
            impossible = disliked || f < kTrustedFriendship || lp.troops < kTroopsToMarch || busy;
            break;
        case powerRequestSupplies:
            b += f / 2 + fame;
            // Supplies get easier only through contribution: 300 contribution brings the
            // difficulty to 0.
            d = 300 - c;
            impossible = f < kTrustedFriendship;
            break;
        case powerRequestDefamation:
            b += c / 5 + fame;
            d = (100 - f) + 2 * ft;
            impossible = disliked;
            break;
        default:  // plot, plunder
            b += c / 4 + fame;
            d = (100 - f) + 2 * ft;
            impossible = disliked || f < kTrustedFriendship || busy;
            break;
    }
    // A hire or a rumour aimed at nobody is no request.
    if (NeedsSecondTarget(kind) && t == 0) impossible = true;
    if (impossible) {
        b = 0;
        d = kPowerRequestImpossible;
    }
    // This test comes after the impossible case, so a non-gift request from a house below 30
    // scores 0 rather than -9999; gifts are the one kind still heard.
    if (f < kDeafFriendship && kind != powerRequestGift) return 0;
    return b - d;
}

int ResolvePowerGift(PowerRequestOrder& order) {
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    const int pk = localPowers[r.power].kind;
    uiState.messageContext[contextHouse] = r.house;
    const int s = Hear(order, r, pk == powerCourt ? lineOfferGiftToCourt : lineOfferGiftToPower,
                       lineFirstPowerThanksForGift + (pk - 1), lineFirstPowerRefusesGift + (pk - 1));
    if (s > 0) {
        PowerRelation& rel = Relation(r);
        const int f = rel.friendship;
        const int g = std::max(order.gold, 0);
        const int e = r.envoy;
        const int politics = persons[e].politics;
        // Counted as abroad when the power's home is another house's castle or it has no home.
        const bool abroad = castles[CastleOrNone(localPowers[r.power].location)].house != r.house ||
                            CastleOrNone(localPowers[r.power].location) == 0;
        // Example: politics 80 gives 24, plus 20 for the diplomacy effect and 500 gold / 25 = 20,
        // so a is 64. At friendship 100, at home, the contribution gain is 64 * 50 / 100 = 32,
        // since the factor is friendship - 50 held between 10 and 150.
        int a = politics * 30 / 100 + 20 * HasEffect(e, kEffectDiplomacy) + 10 * HasEffect(e, kEffectOratory) + g / 25;
        if (f < kWelcomeFriendship) a /= 2;
        if (abroad) a = a * 80 / 100;
        rel.contribution += a * std::min(std::max(f - 50, 10), 150) / 100;
        // Example: politics 80 gives 16, plus 10 for diplomacy and 500 / 400 = 1, so gain is 27;
        // at friendship 100..149, at home, it becomes 27 * 75 / 100 = 20.
        int gain = politics * 20 / 100 + 10 * HasEffect(e, kEffectDiplomacy) + 5 * HasEffect(e, kEffectOratory) + g / 400;
        if (abroad) gain = gain * 70 / 100;
        if (f < kWelcomeFriendship)
            gain /= 3;
        else if (f >= 150)
            gain = gain * 50 / 100;
        else if (f >= kTrustedFriendship)
            gain = gain * 75 / 100;
        rel.friendship += gain;
        // A gain of 20 gives merit 2. The fame argument is merit - 2, so it ranges from -2 for
        // small gains to 2.
        const int merit = gain < 10 ? 0 : gain < 20 ? 1 : gain < 30 ? 2 : gain < 50 ? 3 : 4;
        AwardMeritAndFame(e, merit, merit - 2, 0);
        // The power gets the gold here, while the castle pays it only in ExecutePowerRequest,
        // after this returns a positive result.
        localPowers[r.power].funds += g;
    }
    return Close(r, s);
}

int ResolveCourtMediation(PowerRequestOrder& order) {
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    const int x = HouseOrNone(order.secondTarget);
    uiState.messageContext[contextHouse] = x;
    const int s = Hear(order, r, lineAskCourtMediation, lineCourtMediates, lineCourtRefusesMediation);
    // Success costs 300 contribution and sets the asking house's row to an alliance at friendship
    // 50; SyncHouseRelation then brings the other house's side into line.
    if (s > 0 && x > 0 && x != r.house) {
        ChargeContribution(r, 300);
        houseRelations[r.house][x].treaty = treatyAlliance;
        houseRelations[r.house][x].friendship = 50;
        SyncHouseRelation(r.house, x);
        // The peace is news to both houses it binds, and to no one else.
        const int playerHouse = PlayerOrNobodyRecordedHouse();
        // Shown when the player takes part or when the player's recorded house is one of the two
        // houses made allies.
        if (r.involved || (playerHouse > 0 && (playerHouse == r.house || playerHouse == x))) {
            char text[160];
            std::snprintf(text, sizeof text, "朝廷の仲介により%sと和睦しました。", houseNames[x]);
            ShowMessage(text);
        }
        AwardMeritAndFame(r.envoy, 4, 2, 0);
    }
    return Close(r, s);
}

// Propaganda always favours the asking house itself, mode 0; it costs 100 contribution.
int ResolvePowerPropaganda(PowerRequestOrder& order) {
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    const int s = Generic(
        order, r, localPowers[r.power].kind == powerCourt ? lineAskCourtPropaganda : lineAskPowerPropaganda);
    if (s > 0) {
        ApplyPropagandaOrDefamation(r.power, r.house, 0);
        ChargeContribution(r, 100);
        AwardMeritAndFame(r.envoy, 2, 2, 0);
    }
    return Close(r, s);
}

int ResolvePowerDefamation(PowerRequestOrder& order) {
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    const int x = HouseOrNone(order.secondTarget);
    uiState.messageContext[contextHouse] = x;
    const int s = Generic(order, r, lineAskDefamation);
    if (s > 0 && x > 0) {
        // Mode 1 lowers the named house's standing around the power's home, not the asking
        // house's.
        ApplyPropagandaOrDefamation(r.power, x, 1);
        ChargeContribution(r, 100);
        AwardMeritAndFame(r.envoy, 2, 2, 0);
    }
    return Close(r, s);
}

// Attack and plunder award merit level 3 and plot level 2. Only plot and plunder start a counted
// order, because HirePower resets strikes for those kinds alone.
int ResolvePowerAttack(PowerRequestOrder& order) {
    return ResolveHire(order, lineAskPowerAttack, powerOrderAttack, 3);
}
int ResolvePowerPlot(PowerRequestOrder& order) {
    return ResolveHire(order, lineAskPowerPlot, powerOrderSabotage, 2);
}
int ResolvePowerPlunder(PowerRequestOrder& order) {
    return ResolveHire(order, lineAskPowerPlunder, powerOrderRaid, 3);
}

int ResolvePowerSupplies(PowerRequestOrder& order) {
    // Rice 0, horses 1, guns 2 by the draw, for local samurai, merchants and monks.
    static const int kSupplyByDraw[3][6] = {
        {0, 1, 0, 0, 1, 0},
        {2, 1, 0, 2, 1, 2},
        {0, 1, 2, 0, 1, 2},
    };
    static const char* const kSupplyWords[3] = {"から兵糧を", "から軍馬を", "から鉄砲を"};
    const Request r = ReadRequest(order);
    if (r.power == 0 || r.house == 0) return 0;
    const int s = Generic(order, r, lineAskPowerSupplies);
    if (s > 0) {
        const LocalPower& lp = localPowers[r.power];
        // The draw is 0..5: KitRand() % 6000 is 0..5999, and dividing by 1000 gives, for example,
        // 3456 → 3.
        const int draw = (KitRand() % 6000) / 1000;
        // A kind other than the three in the table keeps supply 0, rice.
        int supply = 0;
        if (lp.kind == powerLocalSamurai) supply = kSupplyByDraw[0][draw];
        if (lp.kind == powerMerchants) supply = kSupplyByDraw[1][draw];
        if (lp.kind == powerMonks) supply = kSupplyByDraw[2][draw];
        ChargeContribution(r, 300);
        // Example: scale 2 gives rice 7000, horses 1400, guns 800, and merchants add a quarter on
        // top.
        int base = supply == 0 ? lp.scale * 1000 + 5000 : supply == 1 ? lp.scale * 200 + 1000 : lp.scale * 150 + 500;
        if (lp.kind == powerMerchants) base = base * 125 / 100;
        // Friendship is read after the 300 charge, which may already have lowered it. Example:
        // base 7000 at friendship 100 gives a factor of 20 + 85..115, so 7350..9450.
        const int amount = base * (Relation(r).friendship / 5 + KitRand() % 31 + 85) / 100;
        if (r.involved) {
            char text[160];
            std::snprintf(text, sizeof text, "%s%s%d貰いました。", powerNames[r.power], kSupplyWords[supply], amount);
            ShowMessage(text);
        }
        AwardMeritAndFame(r.envoy, 2, 2, 0);
        // The goods go to the envoy's castle, and none are stored when the order names no castle.
        if (r.castle > 0) {
            Castle& c = castles[r.castle];
            int32_t& stock = supply == 0 ? c.provisions : supply == 1 ? c.horses : c.guns;
            stock += amount;
            ClampCastleValues(r.castle);
        }
    }
    return Close(r, s);
}

// Works within scale * 30 + 50 of the power's home. Each castle of the house there gains (mode 0)
// or loses (mode 1) 5..10 support, and each other active power there moves the house's friendship
// the same way. flags marks every touched castle for the map flash.
void ApplyPropagandaOrDefamation(int power, int house, int mode) {
    power = PowerOrNone(power);
    house = HouseOrNone(house);
    if (power == 0 || house == 0) return;
    const int home = CastleOrNone(localPowers[power].location);
    if (home == 0) return;
    int32_t flags[kCastleSlots] = {};
    const int sign = mode == 0 ? 1 : -1;
    const int radius = localPowers[power].scale * 30 + 50;
    for (int c = 1; c <= kLastCastle; c++) {
        if (!IsCastleOnMap(c) || CastleDistance(home, c) > radius) continue;
        if (castles[c].house == house) {
            castles[c].popularSupport += sign * (KitRand() % 6 + 5);
            flags[c] = 1;
        }
        // Every castle in range is clamped, whether or not its support changed.
        ClampCastleValues(c);
    }
    for (int q = 1; q <= kLastPower; q++) {
        const int there = CastleOrNone(localPowers[q].location);
        if (q == power || localPowers[q].kind <= powerNone || there == 0 || !IsCastleOnMap(there)) continue;
        if (CastleDistance(home, there) > radius) continue;
        int d = KitRand() % 6 + 5;
        // A house the nearby power already likes less than 50 moves a third as far: a draw of 7
        // becomes 2, and the floor of 1 keeps every nearby power moving.
        if (powerRelations[house][q].friendship < kWelcomeFriendship) d /= 3;
        powerRelations[house][q].friendship += sign * std::max(d, 1);
        ClampPowerRelation(house, q);
        flags[there] = 1;
    }
    const int playerHouse = PlayerOrNobodyRecordedHouse();
    // Only a player-acting request or one against the player's own house is flashed and announced.
    if (!IsPlayerPerson(uiState.actingPerson) && house != playerHouse) return;
    FlashCastlesOnMap(flags, home);
    char text[200];
    if (mode == 0)
        std::snprintf(text, sizeof text, "%sは当家の宣伝を行っているようです。", powerNames[power]);
    else
        std::snprintf(text, sizeof text, "%sが%sの悪評を振り撒いているようです。", powerNames[power],
                      house == playerHouse ? "当家" : houseNames[house]);
    ShowMessage(text);
}

void ExecutePowerRequest(PowerRequestOrder& order) {
    const int kind = order.requestKind;
    const int power = PowerOrNone(order.power);
    const int house = HouseOrNone(order.ownHouse);
    const int castle = CastleOrNone(order.envoyCastle);
    if (power == 0 || house == 0 || castle == 0 || !IsPowerRequestKind(kind)) return;
    // Acting house and mission target are set before any scene so the talk scenes and lines can
    // read them.
    uiState.actingHouse = house;
    uiState.missionTarget = power;
    order.envoy = PersonOrNobody(order.envoy);
    // The house gives what its castle holds, however much was written down.
    order.gold =
        kind == powerRequestGift ? std::min(std::max(order.gold, 0), std::max(castles[castle].gold, 0)) : 0;
    const Request r = ReadRequest(order);
    if (r.involved) PlayPowerEnvoyArrival(order, r.acting);
    int result = 0;
    switch (kind) {
        case powerRequestGift: result = ResolvePowerGift(order); break;
        case powerRequestMediation: result = ResolveCourtMediation(order); break;
        case powerRequestPropaganda: result = ResolvePowerPropaganda(order); break;
        case powerRequestTrade: result = ResolvePowerTrade(order); break;
        case powerRequestAttack: result = ResolvePowerAttack(order); break;
        case powerRequestSupplies: result = ResolvePowerSupplies(order); break;
        case powerRequestPlot: result = ResolvePowerPlot(order); break;
        case powerRequestDefamation: result = ResolvePowerDefamation(order); break;
        default: result = ResolvePowerPlunder(order); break;
    }
    if (r.involved) EndPowerEnvoyScene();
    // Gold leaves the castle only for an accepted gift; a refused one costs nothing.
    if (result > 0 && order.gold > 0) {
        castles[castle].gold -= order.gold;
        ClampCastleValues(castle);
    }
    // Person 0 is everyone's nameless envoy: no request changes his record.
    const int e = r.envoy;
    if (e > 0) {
        // Diplomacy skill experience goes only to an envoy who has no diplomacy effect skill;
        // politics experience goes to every named envoy.
        if (FindEffectSkill(e, kEffectDiplomacy) <= 0) AddSkillExperience(e, kSkillDiplomacy, 10);
        AddAbilityExperience(e, abilityPolitics, 16);
    }
    SpendMissionActionPoints(e, castle, kEnvoyCost);
    // A spent envoy is cleared so the order no longer names him.
    if (e > 0 && persons[e].actionPoints < kEnvoyCost) order.envoy = 0;
    if (e > 0 && persons[e].status < statusDaimyo) persons[e].gold += kEnvoyFee;
    if (e > 0) ClampPersonValues(e);
}
