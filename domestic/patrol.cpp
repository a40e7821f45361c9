/*
 * Carries out one patrol of a castle's town. PatrolCastle takes order and support gains from the
 * patroller's abilities and effects, and only the player's own patroller may meet bandits. It then
 * adds the gains, charges the castle or the acting person, awards merit and spends action points.
 * In the bandit encounter, a road scene asks an installed question; a fight against three bandits
 * follows only on a yes, and its outcome raises the gains or halves them. uiState.actingPerson is
 * switched to a player patroller while the patrol runs and set back to the asker before
 * PatrolCastle returns.
 */
#include "domestic/patrol.h"

#include "combat/personal_combat.h"
#include "kit/kit.h"
#include "personal/requests.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "personal/tavern.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Null until SetBanditQuestion installs one; AgreesToFight then takes the answer as no.
BanditQuestion banditQuestion = nullptr;

}  // namespace

void SetBanditQuestion(BanditQuestion question) { banditQuestion = question; }

namespace {

// Effects that strengthen a patrol: (effect, order, support).
struct PatrolEffect {
    int effect;
    int order;
    int support;
};
// Each effect the patroller has adds its order and support before the scaling. E.g. guarding adds
// 50 order, so martial arts 70 becomes 120, which gives 12 order on a lord's patrol.
const PatrolEffect kPatrolEffects[] = {
    {kEffectAccounting, 25, 25}, {kEffectMusterMaster, 0, 50}, {kEffectEtiquette, 0, 25},
    {kEffectOratory, 0, 15},     {kEffectGuarding, 50, 0},
};

const int kTalkBackground = 0;
// Bandits show themselves on two of the ten hundreds of the draw.
const int kBanditDraws = 1000;
const int kBanditBandA = 200, kBanditBandB = 600, kBanditBandWidth = 100;
const int kBanditFame = 25;
const int kBanditCount = 3;

// The bandits' encounter on the road.
const int kRoadBackground = 2;
const int kSoundVictory = 101;
const int kBanditFightBackground = 9;

// A townsman runs up to tell of the bandits; the player chooses to fight.
// Both stand as they are added to the scene, facing the same way.
int AgreesToFight(int a) {
    sceneSetup.background = kRoadBackground;
    LoadSceneGraphics();
    const int actor = PlaceSceneFigure(a, 351, 224, 0, 0, 0);
    const int townsman = PlaceSceneFigure(0, 300, 224, 0, 0, 0);
    RunSceneFrames(5);
    SayLineInScene(0, a, lineBanditsReported, townsman, 0);
    // Any answer other than 1 counts as letting the bandits be.
    const int yes = banditQuestion != nullptr ? banditQuestion() : 0;
    SayLineInScene(a, 0, yes == 1 ? lineTakeThemOn : lineLetThemBe, actor, 1);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    return yes;
}

}  // namespace

void ComputePatrolGains(int patroller, int lordScale, int* order, int* support) {
    int o = 0, s = 0;
    if (IsValidPersonId(patroller)) {
        o = persons[patroller].martialArts;
        s = persons[patroller].politics;
        for (const PatrolEffect& e : kPatrolEffects) {
            if (!HasEffect(patroller, e.effect)) continue;
            o += e.order;
            s += e.support;
        }
    }
    // E.g. martial arts 80 and politics 70 with no effects: a lord's patrol gains 8 order and 10
    // support, anyone else's 4 and 4.
    if (lordScale != 0) {
        o /= 10;
        s /= 7;
    } else {
        o /= 20;
        s /= 15;
    }
    *order = o;
    *support = s;
}

// A win raises both by half and adds 6 support, so 8 and 10 become 12 and 21. Any other result
// halves both with integer division, so letting the bandits be costs as much as losing.
void ApplyBanditOutcome(int won, int* order, int* support) {
    if (won == 1) {
        *order = *order * 150 / 100;
        *support = *support * 150 / 100 + 6;
    } else {
        *order /= 2;
        *support /= 2;
    }
}

void PatrolCastle(int patroller) {
    const int castle = uiState.selectedCastle;
    const int asker = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(asker)) return;
    if (patroller < 0 || patroller >= personLimit) return;
    // The sending dialogue plays only when the player's person is on either side and the patroller
    // is someone other than the asker.
    const bool playerConcerned = IsPlayerPerson(asker) || IsPlayerPerson(patroller);
    if (playerConcerned && patroller != asker) {
        uiState.messageContext[contextCastle] = castle;
        PlayTwoPersonDialogue(asker, patroller, lineSendToPatrol, lineAcceptTask, kTalkBackground, 0);
    }
    // The player walking the town himself answers for the patrol.
    if (IsPlayerPerson(patroller)) uiState.actingPerson = patroller;
    const int actor = uiState.actingPerson;
    // Whether the acting person, after any switch, is a castle lord decides both the gain scaling
    // and who pays.
    const bool lord = persons[actor].status >= statusCastleLord;
    int order = 0, support = 0;
    ComputePatrolGains(patroller, lord ? 1 : 0, &order, &support);

    const int r = KitRand() % kBanditDraws;
    // A draw of 0..999 falls in a band for 200..299 or 600..699, one draw in five.
    const bool inBand = (r >= kBanditBandA && r < kBanditBandA + kBanditBandWidth) ||
                        (r >= kBanditBandB && r < kBanditBandB + kBanditBandWidth);
    Castle& c = castles[castle];
    // Only a player patroller meets bandits; a computer patrol whose draw falls in a band goes the
    // ordinary way.
    if (inBand && IsPlayerPerson(patroller)) {
        const int won = FightBandits();
        ApplyBanditOutcome(won, &order, &support);
        if (won == 1) persons[actor].fame += kBanditFame;
    } else {
        if (playerConcerned) {
            ConcatTextLong(textLine, castleNames[castle], "下の治安と民衆が上昇しました。");
            ShowMessage(textLine);
        }
        // Only the ordinary patrol gives the acting person merit; after a bandit fight he gets
        // fame, and only for a win.
        AwardMeritAndFame(actor, 1, 1, 0);
    }
    c.publicOrder += order;
    c.popularSupport += support;

    // Below castle lord, the acting person pays from his own gold and the patroller gets merit.
    // For a lord, the castle pays and the patroller also gets a wage and more merit.
    if (!lord) {
        persons[actor].gold -= kPatrolPersonalCost;
        AwardMeritAndFame(patroller, 0, 1, 0);
    } else {
        c.gold -= kPatrolCastleCost;
        // The castle pays whoever walked the town, the nameless officer too.
        persons[patroller].gold += kPatrolWage;
        AwardMeritAndFame(patroller, 2, 1, 0);
    }
    // Action points are spent only when the acting person is the player's or the castle has a
    // lord.
    if (IsPlayerPerson(actor) || c.lord > 0) SpendActionPoints(patroller, castle, kPatrolPoints);
    ClampPersonValues(actor);
    // Person 0 is clamped only when he is the acting person; as patroller he is skipped.
    if (patroller > 0) ClampPersonValues(patroller);
    ClampCastleValues(castle);
    // Restores the asker even after a switch to a player patroller, so the caller sees
    // uiState.actingPerson unchanged.
    uiState.actingPerson = asker;
}

int FightBandits() {
    const int a = uiState.actingPerson;
    const int castle = uiState.selectedCastle;
    if (!IsValidPersonId(a) || !IsCastleOnMap(castle)) return 0;
    if (AgreesToFight(a) != 1 || uiState.quitFlag != 0) return 0;
    // Three foes of the same special bandit kind.
    const int foes[kBanditCount] = {specialBandit, specialBandit, specialBandit};
    const int r = RunGangFight(castle, foes, kBanditCount, kBanditFightBackground, 0);
    if (uiState.quitFlag != 0) return 0;
    if (r == personalCombatWon) {
        PlaySoundEffect(kSoundVictory, settings.soundEffectsOff);
        ShowMessage("賊を退治しました。住民も喜んでいるようです。");
        return 1;
    }
    // Any fight result but a win, with the game not quitting, sends the game to the player's death
    // ending.
    uiState.mainState = GameState::playerDeathEnding;
    return 0;
}
