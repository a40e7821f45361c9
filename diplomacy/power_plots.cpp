/*
 * Carries out the strikes local powers make against castles: sabotage plots by order, and raids by
 * order or on the power's own initiative. A hired strike first checks that the order still points
 * at a castle held by a house other than the client's. It then pits a roll built on the power's
 * scale, plus its troops for raids, against the castle's guard, intelligence and lord or garrison,
 * with a small second chance on failure. Success lowers castle values, which ClampCastleValues
 * brings back into range, and raids also pay loot to the client and funds to the power. The
 * client's player and the struck player are told, and a hired order ends after kPowerOrderStrikes
 * strikes.
 */
#include "diplomacy/power_plots.h"

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Played when the player learns of a successful blow against his castle.
const int kSoundBlowReport = 106;
// A power with fewer troops does not raid, even once a target is chosen.
const int kRaidLeastTroops = 100;
// Pirates leave alone a house at least this friendly.
const int kRaidSparedFriendship = 75;
// Goodwill the raided castle's owner loses toward the power after every raid, won or repelled.
const int kRaidResentment = 10;

// These message tables are indexed by the same k, 0..2, that picks the strike's effect.
const char* const kPlotClientSuccess[3] = {"に放火を仕掛けたようです。", "に破壊を仕掛けたようです。",
                                           "に扇動を仕掛けたようです。"};
const char* const kPlotClientFailure[3] = {"に放火を仕掛けましたが失敗したようです。",
                                           "に破壊を仕掛けましたが失敗したようです。",
                                           "に扇動を仕掛けましたが失敗したようです。"};
const char* const kPlotVictim[3] = {"下に火をつけたようです。", "の城壁を破壊したようです。",
                                    "下で扇動を行っているようです。"};
const char* const kRaidClientSuccess[3] = {"を襲撃し兵糧を奪ったようです。", "を襲撃し軍馬を奪ったようです。",
                                           "を襲撃し鉄砲を奪ったようです。"};
const char* const kRaidVictim[3] = {"兵糧を奪っていきました。", "軍馬を奪っていきました。",
                                    "鉄砲を奪っていきました。"};
// What a raid takes per scale and at the least, and what the loot is worth to the power per unit.
const int kRaidTakeBase[3] = {3000, 1000, 500};
// Kind 0 at scale 4 takes 4 × 1000 + 3000 = 7000.
const int kRaidTakePerScale[3] = {1000, 200, 100};
const int kRaidLeastLoot[3] = {3000, 1000, 500};
// Funds per point of loot value; a power raiding for itself earns double.
const int kClientRaidFunds[3] = {1, 2, 3};
const int kOwnRaidFunds[3] = {2, 4, 6};

int OwnerOf(int castle) { return IsCastleOnMap(castle) ? castles[castle].house : 0; }

// Also clears the kind and the strike count, so a later order starts counting from zero.
void EndOrder(LocalPower& p) {
    p.orderTarget = 0;
    p.orderClient = 0;
    p.orderKind = 0;
    p.strikesDone = 0;
}

// The pending order still makes sense: its client serves a house that does not hold the target.
bool IsOrderStillValid(const LocalPower& p) {
    const int q = p.orderClient;
    const int x = p.orderTarget;
    if (q <= 0 || !IsValidPersonId(q) || !IsCastleOnMap(x)) return false;
    const Person& c = persons[q];
    if (c.status == statusMasterless || c.state != personActive) return false;
    // A castle with no owner also ends the order.
    return castles[x].house > 0 && castles[x].house != c.house;
}

void CountStrike(LocalPower& p) {
    // Once kPowerOrderStrikes strikes are counted the order ends, whether or not they succeeded.
    if (++p.strikesDone >= kPowerOrderStrikes) EndOrder(p);
}

bool IsClientPlayers(int q) {
    if (q <= 0 || !IsValidPersonId(q)) return false;
    // The client's reports reach the player when the client is the player or serves the player's
    // house.
    if (IsPlayerPerson(q) == 1) return true;
    const int player = gameHeader.playerPerson;
    return player > 0 && IsValidPersonId(player) && persons[player].house > 0 &&
           persons[q].house == persons[player].house;
}

// The player hears of a blow to a castle of his own house when he is there to
// see it, commands its corps, or rules it directly as daimyo; a lord away from
// his castle hears nothing.
bool IsPlayerVictim(int x) {
    const int player = gameHeader.playerPerson;
    if (player <= 0 || !IsValidPersonId(player)) return false;
    const Person& me = persons[player];
    const Castle& c = castles[x];
    if (me.house <= 0 || c.house != me.house) return false;
    return me.location == x || c.corpsCommander == player || (c.corpsCommander == 0 && me.status == statusDaimyo);
}

void Tell(const char* a, const char* b, const char* c) {
    ConcatTextLong(textLine, a, b);
    ConcatTextLong(textLine, textLine, c);
    ShowMessage(textLine);
}

// No floor here; callers run ClampCastleValues afterwards.
void LowerBy(int32_t& value, int by) { value -= by; }

// Pirates' own target: a castle by their own or linked to it, of a house they
// dislike that the draw does not spare; the least liked wins, a later one on a tie.
int ChooseRaidTarget(int power) {
    const int l = localPowers[power].location;
    if (!IsValidCastleId(l)) return 0;
    int best = 0;
    int bestFriendship = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house <= 0) continue;
        // Only the power's own castle and castles linked to it can be raided.
        if (c != l && castleLinks[l][c] <= 0) continue;
        const int f = powerRelations[castles[c].house][power].friendship;
        if (f >= kRaidSparedFriendship) continue;
        // Friendship 40 spares a castle when the 0..699 draw falls below 400, four times in seven;
        // friendship 0 never spares one.
        if (f * 10 > KitRand() % 700) continue;
        // Using <= makes a later castle win a tie.
        if (best == 0 || f <= bestFriendship) {
            best = c;
            bestFriendship = f;
        }
    }
    return best;
}

// Returns a reference into the castle's stock; any kind but horses and guns means provisions.
int32_t& Goods(Castle& c, int kind) {
    switch (kind) {
        case powerSupplyHorses: return c.horses;
        case powerSupplyGuns: return c.guns;
        default: return c.provisions;
    }
}

}  // namespace

// Loot goes to the client's present castle, else his home castle, else the lowest-numbered castle
// of his house, never the raided one. The result is 0 when his house holds no other castle.
int FindClientLootCastle(int client, int raided) {
    if (client <= 0 || !IsValidPersonId(client)) return 0;
    const Person& q = persons[client];
    if (q.house <= 0) return 0;
    auto fits = [&](int c) { return c != raided && OwnerOf(c) == q.house; };
    if (fits(q.location)) return q.location;
    if (fits(q.homeCastle)) return q.homeCastle;
    for (int c = 1; c < kCastleSlots; ++c) {
        if (fits(c)) return c;
    }
    return 0;
}

void CarryOutPowerPlot(int power) {
    if (power < 1 || power > kLastPower) return;
    LocalPower& p = localPowers[power];
    if (p.orderKind != powerOrderSabotage) return;
    if (!IsOrderStillValid(p)) {
        EndOrder(p);
        return;
    }
    const int x = p.orderTarget;
    const int q = p.orderClient;
    Castle& c = castles[x];
    // Guard 80, intelligence 70 and a lord with leadership 80 and intellect 60 give d = 220; at
    // scale 5 the roll of 265 ± 30 always beats it. Without a valid lord, 50 is added instead.
    int d = c.guard + c.intelligence;
    if (c.lord > 0 && IsValidPersonId(c.lord))
        d += (persons[c.lord].leadership + persons[c.lord].intellect) / 2;
    else
        d += 50;
    bool success = p.scale * 13 + 200 + (KitRand() % 61 - 30) - d > 0;
    // A failed roll still succeeds 50 times in 300, one in six.
    if (!success) success = KitRand() % 300 < 50;
    // k is 0, 1 or 2 and picks both the effect and the messages.
    const int k = (KitRand() % 3000) / 1000;
    if (success) {
        switch (k) {
            case plotArson:
                LowerBy(c.agriculture, KitRand() % 31 + 30);
                LowerBy(c.commerce, KitRand() % 31 + 30);
                LowerBy(c.smithing, KitRand() % 31 + 30);
                LowerBy(c.ranch, KitRand() % 31 + 30);
                LowerBy(c.publicOrder, KitRand() % 21 + 20);
                break;
            case plotDestruction:
                LowerBy(c.defense, KitRand() % 51 + 100);
                LowerBy(c.publicOrder, KitRand() % 11 + 10);
                break;
            default:
                LowerBy(c.popularSupport, KitRand() % 21 + 20);
                LowerBy(c.publicOrder, KitRand() % 11 + 10);
                // Support below 30 after the cut, before clamping, marks unrest as pending.
                if (c.popularSupport < 30) c.unrestPending = 1;
                break;
        }
        ClampCastleValues(x);
    }
    if (IsClientPlayers(q)) {
        ConcatTextLong(textLine, powerNames[power], "が");
        // The client hears of failures too; the victim hears only of successes.
        Tell(textLine, CastleName(x), success ? kPlotClientSuccess[k] : kPlotClientFailure[k]);
    }
    if (success && IsPlayerVictim(x)) {
        PlaySoundEffect(kSoundBlowReport, settings.soundEffectsOff);
        Tell("何者かが", CastleName(x), kPlotVictim[k]);
    }
    // The strike counts toward the order's end whether or not it worked.
    CountStrike(p);
}

void CarryOutPowerRaid(int power, int ownInitiative) {
    if (power < 1 || power > kLastPower) return;
    LocalPower& p = localPowers[power];
    int x = 0;
    int q = 0;
    if (ownInitiative == 0) {
        if (p.orderKind != powerOrderRaid) return;
        if (!IsOrderStillValid(p)) {
            EndOrder(p);
            return;
        }
        x = p.orderTarget;
        q = p.orderClient;
    } else {
        x = ChooseRaidTarget(power);
        if (x == 0) return;
        // Whoever hired the pirates hears of their own raids too.
        q = p.orderClient;
    }
    // The troop check comes after the order check, so a weak power keeps a still-valid order
    // untouched.
    if (p.troops < kRaidLeastTroops) return;
    Castle& c = castles[x];
    // 3000 troops at scale 4 give 30 + 48 + 100 = 178 ± 25. A castle of 5000 troops with guard 60
    // and intelligence 50 defends with 160.
    const int a = p.troops / 100 + p.scale * 12 + 100 + (KitRand() % 51 - 25);
    const int d = c.totalTroops / 100 + c.guard + c.intelligence;
    bool success = a - d > 0;
    // The fallback chance is (scale × 5 + 10) in 300, so scale 4 gives 30 in 300.
    if (!success) success = KitRand() % 300 < p.scale * 5 + 10;
    const int k = (KitRand() % 3000) / 1000;
    if (success) {
        int32_t& held = Goods(c, k);
        int taken = p.scale * kRaidTakePerScale[k] + kRaidTakeBase[k];
        // Kind 0 at scale 4 asks 7000: a castle holding 5000 loses 5000, and one holding a
        // negative stock loses nothing.
        if (taken > held) taken = held < 0 ? 0 : held;
        held -= taken;
        // Loot is valued at no less than kRaidLeastLoot, then varied from 80% to 120%, so 5000
        // taken is worth 4000..6000.
        const int v = taken < kRaidLeastLoot[k] ? kRaidLeastLoot[k] : taken;
        const int g = v * (KitRand() % 41 + 80) / 100;
        LowerBy(c.population, KitRand() % 401 + 100);
        LowerBy(c.publicOrder, KitRand() % 21 + 30);
        LowerBy(c.popularSupport, KitRand() % 11 + 10);
        ClampCastleValues(x);
        if (ownInitiative == 0) {
            const int to = FindClientLootCastle(q, x);
            if (to > 0) {
                // The client's castle gains goods of the same kind worth g, which can differ from
                // the amount taken.
                Goods(castles[to], k) += g;
                ClampCastleValues(to);
            }
            p.funds += kClientRaidFunds[k] * g;
        } else {
            p.funds += kOwnRaidFunds[k] * g;
        }
        if (p.funds > kCastleStockCap) p.funds = kCastleStockCap;
    } else {
        LowerBy(c.publicOrder, KitRand() % 11 + 5);
        ClampCastleValues(x);
    }
    if (IsClientPlayers(q)) {
        ConcatTextLong(textLine, powerNames[power], "が");
        Tell(textLine, CastleName(x), success ? kRaidClientSuccess[k] : "に襲撃を仕掛けましたが撃退されたようです。");
    }
    // The victim hears of repelled raids too, but the sound plays only on success.
    if (IsPlayerVictim(x)) {
        ConcatTextLong(textLine, powerNames[power], "が");
        ConcatTextLong(textLine, textLine, CastleName(x));
        ConcatTextLong(textLine, textLine, success ? "下を襲撃し" : "下を襲撃しましたが城兵が撃退しました。");
        if (success) ConcatTextLong(textLine, textLine, kRaidVictim[k]);
        if (success) PlaySoundEffect(kSoundBlowReport, settings.soundEffectsOff);
        ShowMessage(textLine);
    }
    // The power's loss comes first: 4000 castle troops cost it 200, and the 2800 it has left then
    // cost the castle 140.
    p.troops -= c.totalTroops / 20;
    if (p.troops < 0) p.troops = 0;
    c.troops -= p.troops / 20;
    if (c.troops < 0) c.troops = 0;
    const int owner = c.house;
    // The owner loses goodwill whether the raid succeeded or not.
    if (owner > 0 && IsValidHouseId(owner)) {
        int& f = powerRelations[owner][power].friendship;
        f = f - kRaidResentment < 0 ? 0 : f - kRaidResentment;
        ClampPowerRelation(owner, power);
    }
    // Own raids count toward no order.
    if (ownInitiative == 0) CountStrike(p);
}
