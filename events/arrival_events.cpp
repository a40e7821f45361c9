#include "events/arrival_events.h"

#include <algorithm>

#include "kit/kit.h"
#include "personal/dojo.h"
#include "personal/requests.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/item_ids.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/progress_flags.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

// Bouts 0..2 are early, 3 is this semi-final, and 4 is kTournamentFinal.
const int kSemiFinal = 3;

// The fight's slots: the player's person, his two attendants, his opponent.
const int kPlayerSlot = 1;
const int kFirstAttendantSlot = 2;
const int kOpponentSlot = 6;

// The swordsmen the tournament's last two bouts are modelled on.
const int kFinalModels[3] = {187, 1146, 1225};
// The same as the first model, so when none is in play CopyModel brings him back whole.
const int kFinalLastResort = 187;
const int kSemiFinalFallback = 589;
// A model who has left the world still fights under the name the tournament knows him by.
struct KnownName {
    int model;
    const char* givenName;
};
// Only these two models get a name written onto their absent copy; any other absent model keeps
// his copied name.
const KnownName kKnownNames[2] = {{187, "信房"}, {kSemiFinalFallback, "景兼"}};

// The swordsman made for an early bout when nobody in play qualifies.
struct StandIn {
    int martialArts, stamina;
    int items[2];
    int skills[2];  // 0: the generated one stays
    int secretArt;
};
// Indexed by bout and reached only for bouts below kSemiFinal.
const StandIn kStandIns[3] = {
    {83, 280, {kItemPlainSword, kItemChainMail}, {0, 0}, kSkillStrongStrike},
    {86, 300, {kItemNinjaSword, kItemFineSword}, {kSkillSwordsmanship, 0}, kSkillStrongStrike},
    {90,
     320,
     {kItemLeatherCuirass, kItemGreatArmour},
     {kSkillSwordsmanship, kSkillVitalThrust},
     kSkillStrongStrike},
};

const int kSemiFinalStaminaBonus = 50;
const int kSemiFinalItems[3] = {kItemRunnerUpPrizeAlt, kItemRunnerUpPrize, kItemSalve};
const int kSemiFinalSkill = kSkillBoldness;
// Only this skill slot is overwritten; the model's other skills stay.
const int kSemiFinalSkillSlot = 4;

const int kFinalMartialArts = 115;
const int kFinalStamina = 400;
const int kFinalItems[5] = {kItemRunnerUpPrizeAlt, kItemRunnerUpPrize, kItemLionCrest, kItemFirePot,
                            kItemFirePot};
const int kFinalSkills[5] = {kSkillGrandMastery, kSkillDodgeArt, kSkillWarrior, kSkillBoldness,
                             kSkillWhirlwind};
const int kFinalSecretArts[5] = {kSkillGaleCut, kSkillArmourBreak, kSkillSpiritShout, kSkillGaleCut,
                                 kSkillWhirlwind};

// The prizes: the first choice, else the second, for one who keeps neither or one.
struct Prize {
    int first, second, fame, merit;
};
const Prize kChampionPrize = {kItemChampionPrize, kItemChampionPrizeAlt, 500, 1000};
const Prize kRunnerUpPrize = {kItemRunnerUpPrize, kItemRunnerUpPrizeAlt, 250, 500};

// Only personActive counts; any other state is treated as absent.
bool IsInPlay(int person) { return persons[person].state == personActive; }

// A fighter made for the bout starts it fresh.
void ReadyFighter(int person) {
    // currentStamina is set after the recompute, so it takes whatever stamina the recompute
    // leaves.
    RecomputePersonAbilities(person);
    persons[person].currentStamina = persons[person].stamina;
}

int MakeStandIn(int bout) {
    // A 0 means no person was made, and MakeTournamentOpponent passes that 0 on.
    const int person = CreateGenericPerson(0, kTournamentCastle, 0, kTemporarySlotKind, sexMale);
    if (person == 0) return 0;
    const StandIn& s = kStandIns[bout];
    persons[person].baseMartialArts = s.martialArts;
    persons[person].baseStamina = s.stamina;
    personItems[person].held[0] = s.items[0];
    personItems[person].held[1] = s.items[1];
    // A 0 entry keeps the generated skill in that slot.
    for (int k = 0; k < 2; ++k)
        if (s.skills[k] > 0) personSkills[person].skill[k] = s.skills[k];
    personSkills[person].secretArt[0] = s.secretArt;
    ReadyFighter(person);
    return person;
}

// A temporary copy of the model; 0 when no temporary slot is free.
int CopyModel(int model) {
    // Searches only the temporary range, with kLastTemporaryPerson + 1 as its end.
    const int person = FindFreePersonSlot(kFirstTemporaryPerson, kLastTemporaryPerson + 1);
    if (person == 0 || !IsValidPersonId(model)) return 0;
    // The model's state is read before the copy; the model himself is left unchanged.
    const bool absent = !IsInPlay(model);
    CopyPersonRecord(person, model);
    if (absent) {
        // Whatever became of him, his copy steps into the ring whole.
        persons[person].state = personActive;
        persons[person].injury = injuryNone;
        for (const KnownName& k : kKnownNames)
            if (k.model == model) {
                CopyText(givenNames[person], k.givenName);
                ComposePersonFullName(person);
            }
    }
    return person;
}

// The first in play of 187, 1146 and 1225, in that order; if none is, 187.
int FinalModel() {
    for (int model : kFinalModels)
        if (IsInPlay(model)) return model;
    return kFinalLastResort;
}

// Kept means one in the storehouse or in the person's held slots; an invalid id counts as not
// kept, so it would be chosen first.
bool Keeps(int person, int item) {
    if (!IsValidItemId(item)) return false;
    if (storehouse[item] > 0) return true;
    for (int held : personItems[person].held)
        if (held == item) return true;
    return false;
}

}  // namespace

// 1 only while the castle's name contains this text.
int HasTournamentCastle() { return ContainsText(castleNames[kTournamentCastle], "槙島城") ? 1 : 0; }

// Checks run in order: the dojo tale flag, the castle's name, an acting player person, his
// location, and finally the month and phase.
int IsSwordTournamentHeld() {
    const int a = uiState.actingPerson;
    if (progressFlags[kDojoTaleToldFlag] == 0) return 0;
    if (HasTournamentCastle() == 0) return 0;
    if (a <= 0 || !IsValidPersonId(a) || IsPlayerPerson(a) == 0) return 0;
    if (persons[a].location != kTournamentCastle) return 0;
    return gameHeader.month == kTournamentMonth && gameHeader.phase == phasePersonal ? 1 : 0;
}

int OpenSwordTournament() {
    if (IsSwordTournamentHeld() == 0) return 0;
    // The flag is set as soon as the tournament is held, before any answer.
    progressFlags[kTournamentOfferedFlag] = 1;
    return 1;
}

void RefreshTournamentEntrant(int person) { persons[person].currentStamina = persons[person].stamina; }

// Combatant slots other than the player's and the opponent's are not touched here.
void SetUpTournamentBout(int person, int opponent) {
    engagementContext.background = kTournamentHallBackground;
    engagementContext.noConsequences = 1;
    engagementContext.keepHp = 1;
    engagementContext.keepMusic = 1;
    engagementContext.noHelper = 1;
    combatants[kPlayerSlot].person = person;
    combatants[kOpponentSlot].person = opponent;
}

int MakeTournamentOpponent(int bout) {
    if (bout < 0 || bout >= kTournamentBouts) return 0;
    if (bout < kSemiFinal) {
        // Categories are taken by offset, so bout 1 uses skilledPlainFighter + 1; a drawn person
        // is returned as he is, without ReadyFighter.
        const int found = PickRandomSkilledPerson(skilledPlainFighter + bout);
        return found > 0 ? found : MakeStandIn(bout);
    }
    int person = 0;
    if (bout == kSemiFinal) {
        const int found = PickRandomSkilledPerson(skilledGreatSwordMasterToo);
        person = CopyModel(found > 0 ? found : kSemiFinalFallback);
        if (person == 0) return 0;
        // Added on top of the model's base stamina, so a base of 300 becomes 350.
        persons[person].baseStamina += kSemiFinalStaminaBonus;
        for (int k = 0; k < 3; ++k) personItems[person].held[k] = kSemiFinalItems[k];
        personSkills[person].skill[kSemiFinalSkillSlot] = kSemiFinalSkill;
    } else {
        person = CopyModel(FinalModel());
        if (person == 0) return 0;
        persons[person].baseMartialArts = kFinalMartialArts;
        persons[person].baseStamina = kFinalStamina;
        for (int k = 0; k < 5; ++k) {
            personItems[person].held[k] = kFinalItems[k];
            personSkills[person].skill[k] = kFinalSkills[k];
            personSkills[person].secretArt[k] = kFinalSecretArts[k];
        }
    }
    ReadyFighter(person);
    return person;
}

int PickTournamentPrize(int person, int result) {
    if (!IsValidPersonId(person) || (result != 1 && result != 2)) return 0;
    const Prize& p = result == 1 ? kChampionPrize : kRunnerUpPrize;
    // For example, a champion who keeps kItemChampionPrize gets kItemChampionPrizeAlt; one who
    // keeps both gets either, by a roll of KitRand() % 100 below 50.
    if (!Keeps(person, p.first)) return p.first;
    if (!Keeps(person, p.second)) return p.second;
    return KitRand() % 100 < 50 ? p.first : p.second;
}

void AwardTournamentPrize(int person, int result, int item) {
    if (!IsValidPersonId(person) || (result != 1 && result != 2)) return;
    const Prize& p = result == 1 ? kChampionPrize : kRunnerUpPrize;
    // The item, if any, is capped at kStorehouseCap; fame and merit are added even with no item.
    if (item > 0 && IsValidItemId(item)) storehouse[item] = std::min(storehouse[item] + 1, kStorehouseCap);
    persons[person].fame += p.fame;
    persons[person].martialMerit += p.merit;
    ClampPersonValues(person);
}

void PayTournamentEntryPrize(int person) {
    if (!IsValidPersonId(person)) return;
    // Gold is capped at kPersonPurseCap.
    persons[person].gold = std::min(persons[person].gold + kTournamentEntryGold, kPersonPurseCap);
    ClampPersonValues(person);
}

void CloseSwordTournament(int person, int finalFought) {
    // A 0 for finalFought means he went out before the final, so the entry gold is paid.
    if (finalFought == 0) PayTournamentEntryPrize(person);
    ClampPersonValues(person);
}

int IsDeliveryAmbushWaiting() {
    const int addressee = GetHeldDeliveryAddressee();
    if (addressee == 0) return 0;
    // target2 == 1 marks the ambush as pending, and it waits only where the addressee stands.
    const CastleRequest& r = castleRequests[gameHeader.deliveryCastle][gameHeader.deliverySlot];
    return r.target2 == 1 && persons[addressee].location == uiState.selectedCastle ? 1 : 0;
}

void SetUpDeliveryAmbushFight(int person, int assassin) {
    engagementContext.background = kDeliveryAmbushBackground;
    engagementContext.noConsequences = 0;
    engagementContext.protectedPerson = 0;
    combatants[kPlayerSlot].person = person;
    // PersonOrNobody turns an unusable attendant into 0.
    combatants[kFirstAttendantSlot].person = PersonOrNobody(gameHeader.attendant1);
    combatants[kFirstAttendantSlot + 1].person = PersonOrNobody(gameHeader.attendant2);
    combatants[kOpponentSlot].person = assassin;
}

void SettleDeliveryAmbush(int result) {
    // Temporary persons, the assassin among them, are cleared before the result is read.
    ClearTemporaryPersons();
    if (result != 1) {
        // Any result other than 1 ends in the death state.
        uiState.mainState = GameState::playerDeathEnding;
        return;
    }
    // The held delivery is checked again before its ambush mark is cleared.
    if (GetHeldDeliveryAddressee() != 0)
        castleRequests[gameHeader.deliveryCastle][gameHeader.deliverySlot].target2 = 0;
}
