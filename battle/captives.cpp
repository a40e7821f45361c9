/*
 * Settles the beaten side's officers once a war has been won by either side. HandleCapturedPersons
 * fills the file's rows table from the battle units, finds the captor, then rolls a capture for
 * each row, rank by rank. Each captive's fate comes from DecideCaptiveFate: the installed
 * CaptiveFateChooser when the player is the captor, else DecideCaptiveFateAi. The computer first
 * tries PersuadeCaptive, then rolls an execution, and lets the rest go through ReleaseCaptive. The
 * two callbacks live in file statics set by SetCaptiveFateChooser and SetSurrenderQuestion.
 */
#include "battle/captives.h"

#include "battle/succession.h"
#include "battle/war_outcome.h"
#include "domestic/recruit_person.h"
#include "kit/kit.h"
#include "personal/leaving_service.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The scene number passed to PlayCaptiveDialogue.
const int kCaptiveScene = 4;
const int kDeathSound = 4;
// The affinity added by ReleaseCaptive.
const int kReleaseAffinity = 15;

// One candidate captive and his soldiers; done marks a row settled, so the later rank passes skip
// it.
struct CaptureRow {
    int32_t person;
    int32_t soldiers;
    int32_t done;
};
// Sized for every slot of every unit, and refilled from index 0 on each call.
CaptureRow rows[kBattleUnitSlots * kUnitOfficers];

int LordOf(int person) { return GetPersonLord(person); }
int HouseFame(int house) { return IsValidHouseId(house) ? houses[house].fame : 0; }
int CastlesOf(int house) { return IsValidHouseId(house) ? houses[house].castleCount : 0; }

// The one who decides the captives' fate; he must serve the winning house,
// else its head decides.
int FindCaptor(int winningHouse) {
    int captor = 0;
    // After an attacking win, the acting person decides when he is a corps commander or daimyo.
    // Otherwise his location castle's corps commander decides, else that castle's house head; an
    // invalid location reads castle 0. After a defending win, the battle castle's lord, corps
    // commander or house head decides, in that order.
    if (warState.result == resultAttackerWon) {
        const int acting = uiState.actingPerson;
        if (!IsValidPersonId(acting)) return 0;
        const Person& a = persons[acting];
        const int from = IsValidCastleId(a.location) ? a.location : 0;
        if (a.status == statusCorpsCommander || a.status == statusDaimyo) {
            captor = acting;
        } else {
            captor = castles[from].corpsCommander > 0 ? castles[from].corpsCommander : houses[castles[from].house].head;
        }
    } else {
        const Castle& c = castles[warState.battleCastle];
        captor = c.lord > 0 ? c.lord : c.corpsCommander > 0 ? c.corpsCommander : houses[c.house].head;
    }
    // A captor outside the winning house gives way to its head, and a winning house outside
    // 1..kLastHouse gives no captor.
    if (captor > 0 && IsValidPersonId(captor) && persons[captor].house == winningHouse && winningHouse > 0) return captor;
    return winningHouse > 0 && winningHouse <= kLastHouse ? houses[winningHouse].head : 0;
}

// The capture chance out of 4000. At the normal rate, martial arts 80 gives 760; 400 soldiers
// lower it to 360, about 9 percent. A capture-rate setting replaces the base. Providence takes off
// 500. Uprising houses and temporary persons are never caught, and a result of 0 or less never is
// either.
int CaptureChance(const CaptureRow& row) {
    const Person& p = persons[row.person];
    int chance = 1000 - 3 * p.martialArts;
    switch (gameHeader.captureRate) {
        case rateNone: chance = 0; break;
        case rateLow: chance = 510; break;
        case rateHigh: chance = 2500; break;
        case rateAlways: chance = 9999; break;
        default: break;
    }
    chance -= row.soldiers;
    if (HasEffect(row.person, kEffectProvidence)) chance -= 500;
    if (p.house >= kUprisingHouse || row.person >= kFirstTemporaryPerson) chance = 0;
    return chance;
}

// How the captor's house measures against the captive's.
int SizeTerm(int captorHouse, int captiveHouse) {
    // q measures the captive's house's castles against the captor's, and each band of q maps to
    // one step between -100 and 150.
    const int q = ComputePercentage(CastlesOf(captiveHouse), CastlesOf(captorHouse));
    if (q < 50) return -100;
    if (q < 100) return -50;
    if (q < 150) return 0;
    if (q < 300) return 50;
    if (q < 600) return 100;
    return 150;
}

// Both callbacks stay null until they are installed.
CaptiveFateChooser captiveFateChooser = nullptr;
SurrenderQuestion surrenderQuestion = nullptr;

void Scene(int captor, int captive, int captorLine, int captiveLine, int listener) {
    uiState.messageContext[contextListener] = listener;
    PlayCaptiveDialogue(captor, captive, captorLine, captiveLine, kCaptiveScene, 0);
}

}  // namespace

void SetCaptiveFateChooser(CaptiveFateChooser chooser) { captiveFateChooser = chooser; }

void SetSurrenderQuestion(SurrenderQuestion question) { surrenderQuestion = question; }

void ReleaseCaptive(int captor, int captive) {
    // Only affinity[captor][captive] changes.
    affinity[captor][captive] += kReleaseAffinity;
    SyncPersonRelation(captor, captive);
}

void HandleCapturedPersons() {
    const int kind = warState.warKind;
    // Uprisings and local-power attacks take no captives, nor does a castle-taking the attacker
    // won; a result that is neither win ends at once.
    if (kind == warUprising || kind == warLocalPowerAttack) return;
    if (kind == warCastleTaking && warState.result == resultAttackerWon) return;
    int beaten = 0;
    int winningHouse = 0;
    if (warState.result == resultAttackerWon) {
        beaten = sideDefender;
        winningHouse = warState.attackerHouse;
    } else if (warState.result == resultDefenderWon) {
        beaten = sideAttacker;
        // A defending win belongs to the battle castle's house, or to no house when the castle is
        // not on the map.
        winningHouse = IsCastleOnMap(warState.battleCastle) ? castles[warState.battleCastle].house : 0;
    } else {
        return;
    }
    const int captor = FindCaptor(winningHouse);
    if (captor <= 0 || !IsValidPersonId(captor)) return;

    int count = 0;
    // Every unit of the beaten side is read, and each of its slots that is neither empty nor gone.
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        const OfficerSlot& leader = battleUnits[u].slot[0];
        if (leader.status == slotEmpty || leader.side != beaten) continue;
        for (int s = 0; s < kUnitOfficers; ++s) {
            const OfficerSlot& slot = battleUnits[u].slot[s];
            if (slot.officer <= 0 || slot.officer >= personLimit) continue;
            if (slot.status == slotEmpty || slot.status == slotGone) continue;
            rows[count++] = CaptureRow{slot.officer, slot.soldiers, 0};
        }
    }
    // Ranks are taken from daimyo down to masterless, so higher ranks are settled first. Officers
    // of the captor's own house are skipped, and the dead are settled without a roll.
    for (int status = statusDaimyo; status >= statusMasterless; --status) {
        for (int r = 0; r < count; ++r) {
            CaptureRow& row = rows[r];
            const Person& officer = persons[row.person];
            if (row.done || officer.status != status || officer.house == persons[captor].house) continue;
            if (officer.state == personDead) {
                row.done = 1;
                continue;
            }
            if (KitRand() % 4000 < CaptureChance(row)) {
                const int fate = DecideCaptiveFate(captor, row.person);
                if (fate == captiveJoined) {
                    // A joining captive keeps his fief and grade and moves to the captor's
                    // location and house.
                    ServiceOffer offer{captor, row.person, officer.fief, officer.grade, persons[captor].location,
                                       persons[captor].house, captor};
                    JoinHouse(captor, row.person, offer);
                } else if (fate == captiveDies) {
                    KillPerson(row.person, kChooseHeir);
                }
            }
            // Caught or not, the row is settled and is not rolled again in a lower pass.
            row.done = 1;
        }
    }
}

int DecideCaptiveFate(int captor, int captive) {
    const int player = gameHeader.playerPerson;
    // The player, as captor, is told of the capture and sees the scene before he chooses.
    if (player > 0 && captor == player) {
        ConcatTextLong(textLine, fullNames[captive], "を捕縛しました。@n処分を決めてください。/@");
        ShowMarkupMessage(textLine);
        Scene(captor, captive, -1, lineTakenCaptive, captor);
    }
    // Captor and captive come to know each other both ways, whoever decides.
    acquaintance[captor][captive] = 1;
    acquaintance[captive][captor] = 1;
    if (player <= 0 || captor != player) return DecideCaptiveFateAi(captor, captive);
    // With no chooser installed, the captive goes free.
    return captiveFateChooser != nullptr ? captiveFateChooser(captor, captive) : captiveReleased;
}

int PersuadeCaptive(int captor, int captive) {
    const Person& k = persons[captor];
    const Person& c = persons[captive];
    const int lord = LordOf(captive);
    const int hk = IsValidHouseId(k.house) ? k.house : 0;
    const int hc = IsValidHouseId(c.house) ? c.house : 0;
    int escape = 0;
    // escape is a castle the captive can still return to: his own location after a defending win,
    // or his retreat castle after an attacking win. Having one stiffens his resistance throughout.
    if (warState.result == resultDefenderWon) escape = IsValidCastleId(c.location) ? c.location : 0;
    if (warState.result == resultAttackerWon) escape = FindRetreatCastle(c.location);

    // Appeal: politics plus 150 percent of the captor's affinity. Example: politics 70 and
    // affinity 40 give 130.
    int appeal = k.politics + affinity[captor][captive] * 150 / 100;
    if (HasEffect(captor, kEffectRecruiting)) appeal += 50;
    if (HasEffect(captor, kEffectOratory)) appeal += 15;
    if (HasEffect(captor, kEffectWinningWays)) appeal += 30;
    if (HasEffect(captor, kEffectEtiquette)) appeal += 20;
    appeal += HouseFame(hk) / 70 + SizeTerm(hk, hc);
    if (kinship[captor][captive] != kinNone) appeal += GetKinshipCloseness(captor, captive) * 5;
    appeal += k.fame / 100 - k.notoriety / 50;

    int resistance = escape > 0 ? 100 : -100;
    // The captive-recruit setting shifts the resistance or replaces it. rateNone gives 99999 and
    // rateAlways gives -9999, but the terms below still add to it and the vetoes still apply.
    switch (gameHeader.captiveRecruitRate) {
        case rateNone: resistance = 99999; break;
        case rateLow: resistance += 150; break;
        case rateHigh: resistance -= 150; break;
        case rateAlways: resistance = -9999; break;
        default: break;
    }
    // A masterless man's lord is no one, person 0: his feeling towards him
    // and that one's fame weigh as a lord's would.
    const int towardsLord = affinity[captive][lord];
    // A captive with nowhere to go who already likes the captor or his lord at 100 or more resists
    // 100 less.
    if (escape == 0 && (affinity[captive][captor] >= 100 || towardsLord >= 100)) resistance -= 100;
    if (c.status < statusDaimyo) {
        if (escape > 0) {
            if (c.status == statusCorpsCommander) resistance += 100;
            if (c.status == statusCastleLord) resistance += 50;
            if (towardsLord >= 100) resistance += 50;
            resistance += c.fidelity * 20;
        }
        // With a castle to return to, his feeling for his lord counts double.
        resistance += escape > 0 ? 2 * towardsLord : towardsLord;
        if (HasEffect(captive, kEffectAmbitious)) resistance -= 100;
        if (HasEffect(captive, kEffectLoyal)) resistance += 100;
        if (escape > 0) resistance += HouseFame(hc) / 100;
        // Adds 100 when he rates the captor below his lord, else takes off 50.
        resistance += RateLordForWish(captive, captor, 0) < RateLordForWish(captive, lord, 0) ? 100 : -50;
        if (kinship[captive][lord] != kinNone) resistance += GetKinshipCloseness(captive, lord) * 10;
    } else {
        resistance += 250;
        resistance += escape > 0 ? 200 : -(2 * affinity[captor][captive] - 100);
        // A daimyo whose house holds more castles than the captor's starts at 9999 here.
        if (CastlesOf(hk) < CastlesOf(hc)) resistance = 9999;
        resistance += RateLordForWish(captive, captor, 0) > 0 ? -50 : 100;
        resistance += c.ambition * 20;
    }
    resistance += persons[lord].fame / 100 - persons[lord].notoriety / 50;

    int margin = appeal - resistance;
    const bool spouseOfLord = lord > 0 && (c.spouse == lord || persons[lord].spouse == captive);
    // Vetoes: he is his lord's spouse, he holds a grudge against the captor, or he likes the
    // captor at 30 or less.
    if (spouseOfLord || c.grudgeTarget == captor || affinity[captive][captor] <= 30) margin = 0;
    if (escape > 0 && margin > 0 &&
        (IsRightfulHeir(lord, captive, 0) == 1 || IsRightfulHeirThroughParent(lord, captive) == 1)) {
        margin = 0;
    }

    const int player = gameHeader.playerPerson;
    if (player > 0 && captor == player) {
        Scene(captor, captive, lineAskCaptiveToServe, margin > 0 ? lineCaptiveAgrees : lineCaptiveRefuses,
              captive);
        return margin > 0 ? 1 : 0;
    }
    if (player > 0 && captive == player) {
        Scene(captor, captive, lineAskCaptiveToServe, -1, captive);
        // When the player is the captive, his own answer replaces the margin; with no question
        // installed, he refuses.
        const int yes = surrenderQuestion != nullptr ? surrenderQuestion(captor, captive) : 0;
        Scene(captor, captive, -1, yes == 1 ? lineCaptiveAgrees : lineCaptiveRefuses, captor);
        return yes == 1 ? 1 : 0;
    }
    return margin > 0 ? 1 : 0;
}

int DecideCaptiveFateAi(int captor, int captive) {
    const int player = gameHeader.playerPerson;
    const bool captiveIsPlayer = player > 0 && captive == player;
    if (captiveIsPlayer) Scene(captor, captive, -1, lineTakenCaptive, captor);
    if (PersuadeCaptive(captor, captive) == 1) return captiveJoined;

    const Person& c = persons[captive];
    const int liking = affinity[captor][captive];
    // Execution chance out of 1001. Example: notoriety 500 and fame 1000 give 0; liking 20 gives
    // -20 + 100 = 80; liking under 50 adds (50 - 20) x 4 = 120, for 200 in all, about 20 percent.
    int execution = (2 * c.notoriety - c.fame) / 50 - liking + 100;
    if (liking < 50) execution += (50 - liking) * 4;
    // A grudge makes the execution certain, but a female captive is never executed, since that
    // check comes after the grudge.
    if (persons[captor].grudgeTarget == captive) execution = 9999;
    if (c.sex == sexFemale) execution = 0;
    if (KitRand() % 1001 < execution) {
        if (captiveIsPlayer) {
            Scene(captor, captive, linePermitDeath, lineDiesByOwnHand, captor);
            PlaySoundEffect(kDeathSound, settings.soundEffectsOff);
        } else {
            ConcatTextLong(textLine, fullNames[captive], "は");
            ConcatTextLong(textLine, textLine, fullNames[captor]);
            ConcatTextLong(textLine, textLine, "に処刑されました。");
            ShowMessage(textLine);
        }
        return captiveDies;
    }
    // A released captive is thanked in a scene only when he is the player.
    if (captiveIsPlayer) Scene(captor, captive, lineReleaseCaptive, lineThanksForRelease, captor);
    ReleaseCaptive(captor, captive);
    return captiveReleased;
}
