#include "domestic/training.h"

#include <algorithm>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/growth.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// "練兵": a drill master trains harder and never for less than 3.
const int kDrillStrength = 50;
const int kDrillLeastGain = 3;
const int kLargestGain = 50;
const int kLeastRate = 2;
const int kBaseRate = 50;
const int kRateDraws = 11;
// Every 3 points of training a lord's garrison gains are a merit level, up to 4.
const int kGainPerMeritLevel = 3;
const int kLargestMeritLevel = 4;
const int kTrainingFameLevel = 1;
const int kTrainingExperience = 8;
const int kTrainingPoints = 50;
const int kFarmingPoints = 30;
const int kFarmingReportFrames = 3;
const int kTalkBackground = 0;

void ReportGain(const char* whose, int gain) {
    ConcatTextLong(textLine, whose, "の兵の錬度が");
    ConcatTextNumberLong(textLine, textLine, gain);
    ConcatTextLong(textLine, textLine, "増えました。");
    ShowMessage(textLine);
}

// The lord's men in the castle drill their own troops beside the garrison.
// Every record of the house standing there takes its draw, in id order,
// whether or not its man is in play, so the draws that follow fall the same.
// Each drilled record is held to its ranges at once, as every changed record
// is: a man without soldiers keeps no training.
void TrainHouseTroops(int castle, int house, int strength, int drill) {
    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        if (p.location != castle || p.house != house) continue;
        p.training += ComputeTrainingGain(strength, p.training, drill);
        ClampPersonValues(id);
    }
}

}  // namespace

int GetTrainingStrength(int trainer) {
    if (!IsValidPersonId(trainer)) return 0;
    const Person& t = persons[trainer];
    int strength = (t.leadership + t.valor) / 2;
    if (FindEffectSource(trainer, kEffectDrillMaster) > 0) strength += kDrillStrength;
    return strength;
}

int ComputeTrainingGain(int strength, int training, int hasDrillEffect) {
    int rate = kBaseRate - training / 2 + KitRand() % kRateDraws;
    if (rate < kLeastRate) rate = kLeastRate;
    int gain = strength * rate / 100;
    if (hasDrillEffect != 0 && gain < kDrillLeastGain) gain = kDrillLeastGain;
    if (gain < 1) gain = 1;
    return std::min(gain, kLargestGain);
}

void TrainSoldiers(int trainer) {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return;
    if (trainer < 0 || trainer >= personLimit) return;
    Person& t = persons[trainer];
    Castle& c = castles[castle];
    const bool playerConcerned = IsPlayerPerson(trainer) || IsPlayerPerson(acting);
    const int strength = GetTrainingStrength(trainer);
    const int drill = FindEffectSource(trainer, kEffectDrillMaster) > 0 ? 1 : 0;
    const bool lord = persons[acting].status >= statusCastleLord;

    if (lord) {
        if (playerConcerned && trainer != acting) {
            uiState.messageContext[contextCastle] = castle;
            PlayTwoPersonDialogue(acting, trainer, lineSendToTrain, lineAcceptTask, kTalkBackground, 0);
        }
        const int gain = ComputeTrainingGain(strength, c.training, drill);
        c.training += gain;
        AwardMeritAndFame(trainer, std::min(gain / kGainPerMeritLevel, kLargestMeritLevel),
                          kTrainingFameLevel, 0);
        if (playerConcerned) ReportGain(castleNames[castle], gain);
        TrainHouseTroops(castle, persons[acting].house, strength, drill);
    } else {
        const int gain = ComputeTrainingGain(strength, t.training, drill);
        t.training += gain;
        if (playerConcerned) ReportGain(fullNames[trainer], gain);
    }
    AddAbilityExperience(trainer, abilityLeadership, kTrainingExperience);
    if (IsPlayerPerson(acting) || c.lord > 0) SpendActionPoints(trainer, castle, kTrainingPoints);
    if (lord) {
        // The castle pays whoever drilled its men, the nameless officer too.
        t.gold += kTrainerWage;
        c.gold -= kTrainingCost;
        // The garrison keeps its whole gain for now, past 150 too: the
        // castle's next clamp holds it to its range.
    }
    ClampPersonValues(trainer);
}

void ReturnSoldiersToFarming(int castle, int count) {
    if (!IsCastleOnMap(castle)) return;
    Castle& c = castles[castle];
    // Only soldiers who are there, with rice to take along, go home; a town
    // at its limit is cut by the clamp below.
    count = std::min(count, c.troops);
    count = std::min(count, c.provisions / kFarmingRicePerSoldier);
    if (count <= 0) return;
    c.provisions -= kFarmingRicePerSoldier * count;
    c.troops -= count;
    c.totalTroops -= count;
    c.population += count;
    ClampCastleValues(castle);

    if (IsPlayerPerson(c.lord)) {
        WaitFrames(kFarmingReportFrames);
        ConcatTextNumberLong(textLine, "城兵", count);
        ConcatTextLong(textLine, textLine, "を帰農させました。");
        ShowMessage(textLine);
    }
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return;
    persons[acting].actionPoints -= kFarmingPoints;
    ClampPersonValues(acting);
}
