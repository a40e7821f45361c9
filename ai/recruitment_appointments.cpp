/*
 * The computer's staffing decisions for the acting lord: inviting masterless persons into service,
 * choosing who carries the offer, moving residences toward threatened castles, shifting castles
 * between direct rule and corps, appointing castle lords and corps commanders, and lending men as
 * auxiliaries. The entry points read the acting person and house and the selected castle from the
 * UI state, and act only through the executors the player's commands use, such as
 * ExecuteRecruitPerson, OfferCastleLordship, OfferCorpsCommand, AddCastleToCorps and
 * DispatchYoriki. ReorganiseCorpsAndCastles fixes the order of the castle work. Appointments and
 * loans each spend one of the acting lord's men and stop once he is down to kMenKeptAtCastle.
 */
#include "ai/recruitment_appointments.h"

#include <cstdint>

#include "diplomacy/covert.h"
#include "domestic/castle_lords.h"
#include "domestic/corps.h"
#include "domestic/recruit_person.h"
#include "domestic/yoriki.h"
#include "kit/kit.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/world_queries.h"

namespace {

// A castle a few days' march away threatens as a neighbour by road does.
const int kMarchDistance = 180;

// A lord keeps four men about him before he spares one for a post or a loan.
const int kMenKeptAtCastle = 4;

// Inviting masterless persons.
const int kRecruitLeastPoints = 10;
// A lord holding a duty needs this many action points to invite anyone. A lord without one needs
// only kRecruitLeastPoints.
const int kRecruitMagistratePoints = 100;
// Before anyone is looked at, with no fief yet offered, a daimyo's castle must keep this much rice
// after expenses. A lord must keep kLordFiefForNewMan of his own fief.
const int kDaimyoRiceForNewMan = 20800;
const int kLordFiefForNewMan = 2000;
// The player's masterless person needs fame minus notoriety of at least this. Once the lord has
// kMenKeptAtCastle men, any candidate needs fame minus twice his notoriety of at least this.
// Example: fame 1400 and notoriety 300 give 1100 and 800, so he passes the first test but fails
// the second.
const int kFamousEnough = 1000;
// The least leadership plus valor for a woman, while the sexes are distinguished.
const int kWomanLeastStrength = 140;
// KitRand() % 2000 falls from 0 to 1999, and draws below the threshold are skipped. With 1700,
// draws 1700 to 1999 pass: 300 of 2000.
const int kLookDrawModulus = 2000;
// A masterless person is looked at when the draw reaches the threshold of
// the difficulty: 5 %, 15 % or 30 % of the time.
const int kLookThreshold[] = {1900, 1700, 1400};

// The offer of service.
const int kRecruiterLeastPoints = 50;
// With no recruiter found, the acting lord goes himself, but only with at least this many points.
// Otherwise the attempt returns 2.
const int kGoingHimselfPoints = 20;
// Both the first fief offered and each raise after a refusal.
const int kFiefStep = 100;
// The offer is weighed this many times, rising by a step after each refusal.
const int kOfferWeighings = 99;
// A target below castle-lord rank is never offered more than 3000, nor more than a third of his
// fame. Fame 900 caps the offer at 300, so 100, 200 and 300 are tried.
const int kLowRankFiefCap = 3000;
const int kFameShareOfFief = 3;
// What must still remain once the offered fief is paid. These are lower than the amounts needed to
// start looking, which leaves room for several raises.
const int kDaimyoRiceKept = 20000;
const int kLordFiefKept = 1200;

// Residences.
const int kSeatMoveLord = 1;
const int kSeatMoveCastle = 87;
const int kSeatMoveDoneFlag = 7;
const char* const kSeatMoveCastleName = "稲葉山城";
// A castle threatened only from march distance moves its lord only to a town with at least 120 %
// of its population.
const int kLargerTownPercent = 120;
// A lord living in a town of at least this size will not move to a smaller one. Apart from that,
// the ComputePercentage of the two towns must reach kSmallerTownPercent.
const int kBigTown = 80000;
const int kSmallerTownPercent = 80;

// Corps.
const int kCommanderMoves = 5;
// At most this many castles go back to direct rule in one call.
const int kCastleReturns = 10;
// A corps commander gives castles back only while the daimyo rules fewer than this many directly.
const int kDirectCastlesKept = 3;
// Together with a third of all castles, the bar for the daimyo ruling too many castles directly.
const int kManyDirectCastles = 100;
// A new corps is only formed for houses with at least this many castles.
const int kCorpsHouseLeastCastles = 10;
const int kNewCorpsRounds = 5;
// Castles are added to a new corps only while at least this many stay under direct rule.
const int kNewCorpsLeastDirect = 5;
const int kCorpsMostCastles = 50;
// Each 200 achievement lets a corps hold one castle. Achievement 1000 gives room for 5.
const int kAchievementPerCorpsCastle = 200;
// A castle lord with 80 % or more of the commander's achievement is not placed under him.
const int kCorpsLordAchievementPercent = 80;
const int kCorpsLordMostMen = 3;
// A castle's weight is officerCount × 50 plus population / 1000. Four officers and 30000 people
// give 230, halved to 115 when the castle has no lord.
const int kOfficerWeight = 50;
const int kPeoplePerWeight = 1000;

// Appointments.
const int kLordLeastAchievement = 1000;
// A corps commander must be a castle lord with this much achievement. A castle lord must be a
// retainer with kLordLeastAchievement, unless he is kin.
const int kCommanderLeastAchievement = 3000;
// From intermediate difficulty, an appointee needs this affinity. At advanced, he also needs this
// loyalty score.
const int kLeastAffinity = 70;
const int kLeastLoyalty = 250;

// Auxiliaries.
const int kAuxiliaryRounds = 10;
// A receiver below corps commander is refused with this many men, and a corps commander with
// kCommanderMostMen.
const int kReceiverMostMen = 4;
const int kCommanderMostMen = 10;
const int kReceiverLeastStrength = 140;
// A man lent must be below 90 % of the receiver's achievement, below this leadership plus valor,
// and lead fewer than kAuxiliaryMostMen.
const int kAuxiliaryAchievementPercent = 90;
const int kAuxiliaryMostStrength = 165;
const int kAuxiliaryMostMen = 3;
// A lord who never lends one particular man of his.
const int kKeepingLord = 1;
const int kKeptMan = 55;

// Castles off the map never count. Ownerless castles always count. Another house counts only with
// no treaty; the house itself never counts.
bool IsEnemyOf(int castle, int house) {
    if (!IsCastleOnMap(castle)) return false;
    const int owner = HouseOrNone(castles[castle].house);
    if (owner == 0) return true;
    return owner != house && houseRelations[house][owner].treaty == treatyNone;
}

// Clamps the header's difficulty between beginner and advanced. The result indexes kLookThreshold.
int GameDifficulty() {
    const int d = gameHeader.difficulty;
    return d < difficultyBeginner ? difficultyBeginner : d > difficultyAdvanced ? difficultyAdvanced : d;
}

// The player's person, after refusing an order, is not asked again for a while.
bool IsLeftOut(int person) { return IsPlayerPerson(person) && gameHeader.lordOrderCooldown > 0; }

// Women are passed over unless noSexDistinction is exactly 1.
bool IsPassedOverAsWoman(int person) {
    return persons[person].sex == sexFemale && gameHeader.noSexDistinction != 1;
}

int MenAtCastle(int person) { return CountSubordinates(person, 1, 1); }

// A direct subordinate: of the house, living, serving the lord himself and not lent to him.
bool IsDirectSubordinate(int person, int lord, int house) {
    const Person& p = persons[person];
    return IsLiving(p) && p.house == house && p.superior == lord && p.dispatchingMaster == 0;
}

// Either spouse link is enough. Zero or negative persons are never married.
bool AreMarried(int a, int b) {
    return a > 0 && b > 0 && (persons[a].spouse == b || persons[b].spouse == a);
}

// Percent comparisons on town sizes that may run to tens of millions.
bool IsAtLeastPercentOf(int value, int base, int percent) {
    // Widened to 64 bits: 30,000,000 × 100 already exceeds the range of int.
    return static_cast<int64_t>(value) * 100 >= static_cast<int64_t>(base) * percent;
}

int StrengthOf(const Person& p) { return p.leadership + p.valor; }

// What the lord has left for one more man's fief.
bool CanPayFief(int lord, int castle, int fief, int daimyoKeeps, int lordKeeps) {
    const Person& l = persons[lord];
    if (l.status == statusDaimyo) {
        const CastleIncome& income = castleIncome[castle];
        return income.provisions - income.provisionsExpense - fief >= daimyoKeeps;
    }
    return l.fief - l.expenses - fief >= lordKeeps;
}

bool IsRecruitableMasterless(int person, int castle, int men) {
    const Person& p = persons[person];
    if (p.state != personActive || p.house != 0 || p.status != statusMasterless || p.injury == injuryDead) return false;
    if (p.superior != 0 || p.dispatchingMaster != 0) return false;
    if (IsPlayerPerson(person) && (gameHeader.lordOrderCooldown != 0 || p.fame - p.notoriety < kFamousEnough)) {
        return false;
    }
    if (!IsCastleInRecruitRange(castle, CastleOrNone(p.location))) return false;
    // A lord who already keeps kMenKeptAtCastle men takes only the well known.
    if (men >= kMenKeptAtCastle && p.fame - 2 * p.notoriety < kFamousEnough) return false;
    return !(IsPassedOverAsWoman(person) && StrengthOf(p) < kWomanLeastStrength);
}

// Commander 0 counts the house's castles under direct rule.
int CountCastles(int house, int commander) {
    int count = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsHouseCastle(c, house) && castles[c].corpsCommander == commander) ++count;
    }
    return count;
}

// With 12 castles, 5 direct ones exceed 12 / 3 = 4, so the daimyo rules many directly.
bool RulesManyDirectly(int direct, int castleCount) {
    return direct > castleCount / 3 || direct > kManyDirectCastles;
}

int CorpsCastleWeight(int castle) {
    const Castle& c = castles[castle];
    const int weight = c.officerCount * kOfficerWeight + c.population / kPeoplePerWeight;
    return c.lord == 0 ? weight / 2 : weight;
}

// The castle the offer of a corps is made at: the one the appointee holds,
// not the one he happens to stand in. The offer goes to the lord of the castle
// it is made at, and while the appointee visits another castle that lord is
// somebody else, at the capital the daimyo himself.
int CastleHeldBy(int person) {
    const int here = CastleOrNone(persons[person].location);
    if (here > 0 && castles[here].lord == person) return here;
    const int home = CastleOrNone(persons[person].homeCastle);
    return home > 0 && castles[home].lord == person ? home : 0;
}

bool IsOwnChild(int lord, int person) {
    switch (kinship[lord][person]) {
        case kinSon:
        case kinDaughter:
        case kinSonInLaw:
        case kinDaughterInLaw: return true;
        default: return false;
    }
}

// Counts his men with CountSubordinates(…, 2, 1), the same count MoveCommanderToFrontAi and
// ChooseAuxiliaryPair use.
bool MayReceiveAuxiliary(int person) {
    const Person& p = persons[person];
    const int men = CountSubordinates(person, 2, 1);
    if (p.status < statusCorpsCommander && men >= kReceiverMostMen) return false;
    if (p.status == statusCorpsCommander && men >= kCommanderMostMen) return false;
    return !IsPassedOverAsWoman(person) && StrengthOf(p) >= kReceiverLeastStrength;
}

// Beyond what the lending command itself allows: a man at his lord's side,
// not the player's kin by marriage, of less worth than the commander, no
// son or daughter of the lord, no fighter he would miss, with few men.
bool MayBeLent(int person, int acting, int commander) {
    if (!IsLendableRetainer(acting, person, commander, 1) || IsLeftOut(person)) return false;
    const Person& p = persons[person];
    const int player = PersonOrNobody(gameHeader.playerPerson);
    if (p.location != persons[acting].location || AreMarried(acting, person) || AreMarried(player, person)) return false;
    if (IsAtLeastPercentOf(p.achievement, persons[commander].achievement, kAuxiliaryAchievementPercent)) return false;
    if (IsOwnChild(acting, person) || StrengthOf(p) >= kAuxiliaryMostStrength) return false;
    if (MenAtCastle(person) >= kAuxiliaryMostMen) return false;
    return !(acting == kKeepingLord && person == kKeptMan);
}

// The lowest sum is lent, so the lord keeps his abler men.
int AuxiliaryAbilities(const Person& p) { return p.leadership + p.valor + p.intellect + p.politics; }

}  // namespace

// Returns 1 when any enemy of the acting house, including an ownerless castle, is linked by road.
// For enemyByRoadOrMarch, a castle within Manhattan distance 180 also counts. Otherwise it returns
// 0.
int IsEnemyCastleNear(int castle, int reach) {
    if (!IsCastleOnMap(castle)) return 0;
    const int house = HouseOrNone(uiState.actingHouse);
    const Castle& c = castles[castle];
    for (int other = 1; other <= kLastCastle; ++other) {
        if (other == castle || !IsEnemyOf(other, house)) continue;
        if (castleLinks[castle][other] != 0) return 1;
        if (reach == enemyByRoad) continue;
        if (ManhattanDistance(c.mapX, c.mapY, castles[other].mapX, castles[other].mapY) <= kMarchDistance) return 1;
    }
    return 0;
}

// After the points and rice checks, every recruitable person who passes the draw is weighed. The
// weighing uses no recruiter and no fief, just to see whether he would listen at all. The most
// famous wins, the first on ties. The real offer is left to TryRecruitPersonAi.
void RecruitMasterlessPersons() {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    const int castle = CastleOrNone(uiState.selectedCastle);
    if (acting == 0 || house == 0 || !IsCastleOnMap(castle)) return;
    const Person& a = persons[acting];
    if (a.actionPoints < kRecruitLeastPoints) return;
    if (a.duty != dutyNone && a.actionPoints < kRecruitMagistratePoints) return;
    if (!CanPayFief(acting, castle, 0, kDaimyoRiceForNewMan, kLordFiefForNewMan)) return;

    const int men = MenAtCastle(acting);
    // The threshold for the difficulty; higher thresholds mean fewer persons looked at.
    const int threshold = kLookThreshold[GameDifficulty()];
    int chosen = 0;
    for (int p = 1; p < personLimit; ++p) {
        if (!IsRecruitableMasterless(p, castle, men)) continue;
        if (KitRand() % kLookDrawModulus < threshold) continue;
        const ServiceOffer offer{0, p, 0, 0, castle, house, acting};
        if (ComputeRecruitAcceptance(offer) == 0) continue;
        if (chosen == 0 || persons[p].fame > persons[chosen].fame) chosen = p;
    }
    if (chosen > 0) TryRecruitPersonAi(chosen);
}

// Returns 1 once an offer is executed, 2 when nobody can go, and 0 otherwise. The offer starts at
// 100 and is raised by 100 after each refusal, for up to 99 weighings. It returns 0 as soon as a
// fief can no longer be paid.
int TryRecruitPersonAi(int person) {
    const int target = PersonOrNobody(person);
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    const int castle = CastleOrNone(uiState.selectedCastle);
    if (target == 0 || acting == 0 || house == 0 || castle == 0) return 0;
    const int recruiter = ChooseRecruiter(target);
    if (recruiter == 0 && persons[acting].actionPoints < kGoingHimselfPoints) return 2;

    ServiceOffer offer{recruiter, target, kFiefStep, 0, castle, house, acting};
    const Person& t = persons[target];
    const bool lowRank = t.status < statusCastleLord;
    if (!CanPayFief(acting, castle, offer.fief, kDaimyoRiceKept, kLordFiefKept)) return 0;
    int score = 0;
    for (int weighed = 0; weighed < kOfferWeighings; ++weighed) {
        score = ComputeRecruitAcceptance(offer);
        if (score > 0) break;
        const int raised = offer.fief + kFiefStep;
        // The cap check comes before the raise, so the last fief weighed is the highest under the
        // cap.
        if (lowRank && (raised > kLowRankFiefCap || raised > t.fame / kFameShareOfFief)) break;
        offer.fief = raised;
        if (!CanPayFief(acting, castle, offer.fief, kDaimyoRiceKept, kLordFiefKept)) return 0;
    }
    // The player's person always hears the offer and answers for himself.
    if (score <= 0 && !IsPlayerPerson(target)) return 0;
    ExecuteRecruitPerson(offer);
    return 1;
}

// Returns the person with the highest acceptance score, the first on ties. Even a non-positive
// score is returned when he is the only one. Returns 0 when nobody qualifies.
int ChooseRecruiter(int person) {
    const int target = PersonOrNobody(person);
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    const int castle = CastleOrNone(uiState.selectedCastle);
    if (acting == 0 || house == 0 || castle == 0) return 0;
    // A lord sends one of the castle's own: its lord or a man of his. A castle
    // without a lord has nobody to send.
    const int head = persons[acting].status >= statusCastleLord ? PersonOrNobody(castles[castle].lord) : acting;
    if (head == 0) return 0;
    int chosen = 0, best = 0;
    for (int q = 1; q < personLimit; ++q) {
        const Person& p = persons[q];
        // A man lent to the lord serves him in the field, not as his envoy.
        if (q != head && !IsDirectSubordinate(q, head, house)) continue;
        if (!IsLiving(p) || p.house != house || p.location != castle || p.actionPoints < kRecruiterLeastPoints) continue;
        const ServiceOffer offer{q, target, 0, 0, castle, house, acting};
        const int score = ComputeRecruitAcceptance(offer);
        if (chosen == 0 || score > best) {
            chosen = q;
            best = score;
        }
    }
    return chosen;
}

// Runs the castle work in this order: the home residence, commanders to the front, castles
// returned by a commander, castle lords appointed, a new corps, and then the residences of the
// other lorded castles in the home's corps.
void ReorganiseCorpsAndCastles() {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return;
    const int castleCount = houses[house].castleCount;
    if (castleCount <= 1) return;

    ConsiderResidenceMove(persons[acting].homeCastle);
    const int home = CastleOrNone(persons[acting].homeCastle);

    const bool daimyo = persons[acting].status == statusDaimyo;
    int direct = 0;
    if (daimyo) {
        // Counted once here. Only FillNewCorpsAi's returned count updates it.
        direct = CountCastles(house, 0);
        if (RulesManyDirectly(direct, castleCount)) MoveCommandersToFrontAi();
    }
    if (persons[acting].status == statusCorpsCommander) ReturnCorpsCastlesAi();
    AppointCastleLordsAi();
    if (daimyo && castleCount >= kCorpsHouseLeastCastles && RulesManyDirectly(direct, castleCount)) {
        const int commander = ChooseAppointee(appointCorpsCommander);
        // An appointee who holds no castle gets no offer.
        const int seat = commander > 0 ? CastleHeldBy(commander) : 0;
        if (seat > 0) {
            OfferCorpsCommand(seat);
            // A refusal leaves him without a corps to fill.
            if (castles[seat].corpsCommander == commander) direct = FillNewCorpsAi(commander, direct);
        }
    }

    // Every other lorded castle in the same corps, or under direct rule when the home is, may also
    // move.
    if (!IsHouseCastle(home, house)) return;
    const int corps = castles[home].corpsCommander;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (c == home || !IsHouseCastle(c, house)) continue;
        if (castles[c].lord > 0 && castles[c].corpsCommander == corps) ConsiderResidenceMove(c);
    }
}

// Besides the founder's seat, only a castle with no enemy linked by road may move its lord. He
// goes to a lordless castle of the same corps that does face an enemy, preferring the fewest
// officers. On equal officers, a later castle with the same or more people wins.
void ConsiderResidenceMove(int castle) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    const int from = CastleOrNone(castle);
    if (acting == 0 || !IsHouseCastle(from, house)) return;

    // The house's founder takes the mountain castle for his seat once it is his and free.
    const Castle& seat = castles[kSeatMoveCastle];
    if (acting == kSeatMoveLord && persons[acting].status == statusDaimyo && progressFlags[kSeatMoveDoneFlag] == 0 &&
        IsHouseCastle(kSeatMoveCastle, house) && seat.lord == 0 && seat.corpsCommander == 0 &&
        from != kSeatMoveCastle && ContainsText(CastleName(kSeatMoveCastle), kSeatMoveCastleName)) {
        ExchangeCastleResidences(from, kSeatMoveCastle);
        return;
    }

    const Castle& here = castles[from];
    if (IsLeftOut(here.lord) || IsEnemyCastleNear(from, enemyByRoad)) return;
    const bool threatened = IsEnemyCastleNear(from, enemyByRoadOrMarch) != 0;
    int choice = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (c == from || !IsHouseCastle(c, house)) continue;
        const Castle& k = castles[c];
        if (k.corpsCommander != here.corpsCommander || k.lord != 0) continue;
        if (!IsEnemyCastleNear(c, enemyByRoadOrMarch)) continue;
        // Example: from a town of 50000, a castle of 55000 is 110 % and is skipped, while one of
        // 62000 is 124 % and qualifies.
        if (threatened && !IsAtLeastPercentOf(k.population, here.population, kLargerTownPercent)) continue;
        const Castle& ch = castles[choice];
        if (choice == 0 || k.officerCount < ch.officerCount ||
            (k.officerCount == ch.officerCount && k.population >= ch.population)) {
            choice = c;
        }
    }
    if (choice == 0) return;
    // The size checks apply only when the acting lord himself lives there.
    if (here.lord == acting) {
        const int people = castles[choice].population;
        if (here.population >= kBigTown && people < kBigTown) return;
        if (ComputePercentage(here.population, people) < kSmallerTownPercent) return;
    }
    ExchangeCastleResidences(from, choice);
}

void MoveCommandersToFrontAi() {
    // Stops at the first move that fails, so up to five commanders.
    for (int i = 0; i < kCommanderMoves; ++i) {
        if (MoveCommanderToFrontAi() != 1) return;
    }
}

// Takes the commander with the most men whose castle faces no enemy, the first on ties. It finds
// the first lordless, directly ruled castle linked by road to an enemy, adds it to his corps and
// swaps residences so he moves there. Returns 1 after a move and 0 when either castle is missing.
int MoveCommanderToFrontAi() {
    const int house = ActingHouseOrNone();
    int from = 0, most = -1;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsHouseCastle(c, house)) continue;
        const int lord = PersonOrNobody(castles[c].lord);
        if (lord == 0 || persons[lord].status != statusCorpsCommander || IsLeftOut(lord)) continue;
        if (IsEnemyCastleNear(c, enemyByRoadOrMarch)) continue;
        const int men = CountSubordinates(lord, 2, 1);
        if (men > most) {
            most = men;
            from = c;
        }
    }
    if (from == 0) return 0;
    int to = 0;
    for (int c = 1; c <= kLastCastle && to == 0; ++c) {
        if (!IsHouseCastle(c, house) || castles[c].corpsCommander != 0 || castles[c].lord != 0) continue;
        if (IsEnemyCastleNear(c, enemyByRoad)) to = c;
    }
    if (to == 0) return 0;
    AddCastleToCorps(castles[from].lord, to);
    ExchangeCastleResidences(from, to);
    return 1;
}

// Acts only while the commander holds at least as many castles as the daimyo rules directly, more
// than one, and the daimyo rules fewer than three. Lordless castles go back first, then those with
// fewest officers; his own castle never does. Example: held 4, direct 1 returns two castles and
// stops at 2 against 3.
void ReturnCorpsCastlesAi() {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return;
    int held = CountCastles(house, acting);
    int direct = CountCastles(house, 0);
    if (held < direct || held == 1 || direct >= kDirectCastlesKept) return;
    for (int i = 0; i < kCastleReturns && held >= direct; ++i) {
        int choice = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsHouseCastle(c, house) || castles[c].corpsCommander != acting || castles[c].lord == acting) continue;
            const Castle& k = castles[c];
            const Castle& ch = castles[choice];
            const bool lordless = k.lord == 0, choiceLordless = ch.lord == 0;
            if (choice == 0 || (lordless && !choiceLordless) ||
                (lordless == choiceLordless && k.officerCount <= ch.officerCount)) {
                choice = c;
            }
        }
        if (choice == 0) return;
        ReturnCastleToDirectRule(choice);
        --held;
        ++direct;
    }
}

// The frontier pass always runs first. A second pass, for the player's person, follows only when
// men remain and he is a retainer of this house.
void AppointCastleLordsAi() {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return;
    int men = MenAtCastle(acting);
    if (men <= kMenKeptAtCastle) return;
    men = FillLordlessCastlesAi(men, lordsForTheFront);
    const int player = PersonOrNobody(gameHeader.playerPerson);
    if (men > kMenKeptAtCastle && IsPlayerPerson(player) && persons[player].status == statusRetainer &&
        persons[player].house == house) {
        FillLordlessCastlesAi(men, lordshipForThePlayer);
    }
}

// A daimyo fills directly ruled castles, and a commander fills his corps' castles. Anyone else
// fills only castles belonging to some corps. Each offer spends a man whether or not it is taken.
// In the player's pass the player's person must be the best choice; otherwise the pass ends.
int FillLordlessCastlesAi(int men, int pass) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return men;
    const int status = persons[acting].status;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsHouseCastle(c, house) || castles[c].lord != 0) continue;
        const int corps = castles[c].corpsCommander;
        if (status == statusDaimyo ? corps != 0 : status == statusCorpsCommander ? corps != acting : corps == 0) continue;
        if (pass == lordsForTheFront && !IsEnemyCastleNear(c, enemyByRoadOrMarch)) continue;
        const int appointee = ChooseAppointee(appointCastleLord);
        if (pass != lordsForTheFront && !IsPlayerPerson(appointee)) return men;
        if (appointee == 0) continue;
        OfferCastleLordship(appointee, c);
        if (--men <= kMenKeptAtCastle) return men;
    }
    return men;
}

// Returns the highest-valued direct subordinate, the first on ties, or 0. At beginner, achievement
// 2500 with leadership 70 and politics 60 and no kin scores 250 + 195 = 445. Affinity, fidelity
// and ambition only count from the higher difficulties.
int ChooseAppointee(int post) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return 0;
    const int difficulty = GameDifficulty();
    const int home = persons[acting].homeCastle;
    int chosen = 0, best = 0;
    for (int q = 1; q < personLimit; ++q) {
        if (!IsDirectSubordinate(q, acting, house) || IsLeftOut(q) || IsPassedOverAsWoman(q)) continue;
        const Person& p = persons[q];
        const int closeness = GetKinshipCloseness(acting, q);
        if (post == appointCastleLord) {
            if (p.status != statusRetainer || p.location != home || AreMarried(acting, q)) continue;
            if (p.achievement < kLordLeastAchievement && closeness == 0) continue;
        } else if (p.status != statusCastleLord || p.achievement < kCommanderLeastAchievement) {
            continue;
        }
        const int liking = affinity[acting][q];
        if (difficulty >= difficultyIntermediate && liking < kLeastAffinity) continue;
        if (difficulty == difficultyAdvanced && ComputeLoyaltyScore(q) < kLeastLoyalty) continue;

        int value = p.achievement / 10;
        if (difficulty >= difficultyIntermediate) value += liking * 10;
        if (difficulty == difficultyAdvanced) value += p.fidelity * 50 - p.ambition * 25;
        value += (p.leadership + p.politics) * 150 / 100;
        value += closeness * 50;
        if (chosen == 0 || value > best) {
            chosen = q;
            best = value;
        }
    }
    return chosen;
}

// Adds up to five castles, stopping at 50 castles, at the room his achievement allows, once held ×
// 3 reaches the direct count, or when fewer than five direct castles remain. Returns the direct
// count after the additions. Example: room 5, held 1, direct 12 ends with 4 held and 9 direct.
int FillNewCorpsAi(int commander, int directCount) {
    const int k = PersonOrNobody(commander), house = ActingHouseOrNone();
    if (k == 0 || house == 0) return directCount;
    int held = CountCastles(house, k);
    const int room = persons[k].achievement / kAchievementPerCorpsCastle;
    for (int i = 0; i < kNewCorpsRounds; ++i) {
        if (directCount < kNewCorpsLeastDirect || held >= kCorpsMostCastles || 3 * held >= directCount || held >= room) {
            break;
        }
        int choice = 0, lightest = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsHouseCastle(c, house) || castles[c].corpsCommander != k) continue;
            // Each corps castle proposes its lightest neighbour, and the lightest of those is
            // added.
            const int found = FindCastleForCorps(k, c);
            if (found == 0) continue;
            const int weight = CorpsCastleWeight(found);
            if (choice == 0 || weight < lightest) {
                choice = found;
                lightest = weight;
            }
        }
        if (choice == 0) break;
        AddCastleToCorps(k, choice);
        --directCount;
        ++held;
    }
    return directCount;
}

// Only directly ruled castles linked by road or within march distance are eligible. Their lord, if
// any, must not be the player's person or the daimyo, and must be weaker and less manned than
// allowed. The lightest is returned, the first on ties, or 0.
int FindCastleForCorps(int commander, int corpsCastle) {
    const int k = PersonOrNobody(commander), house = ActingHouseOrNone();
    const int from = CastleOrNone(corpsCastle);
    if (k == 0 || !IsHouseCastle(from, house)) return 0;
    int choice = 0, lightest = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (c == from || !IsHouseCastle(c, house) || castles[c].corpsCommander != 0) continue;
        const int lord = PersonOrNobody(castles[c].lord);
        if (lord > 0) {
            if (IsPlayerPerson(lord) || persons[lord].status == statusDaimyo) continue;
            if (IsAtLeastPercentOf(persons[lord].achievement, persons[k].achievement, kCorpsLordAchievementPercent)) {
                continue;
            }
            if (MenAtCastle(lord) >= kCorpsLordMostMen) continue;
        }
        const Castle& a = castles[from];
        const Castle& b = castles[c];
        if (castleLinks[from][c] == 0 && ManhattanDistance(a.mapX, a.mapY, b.mapX, b.mapY) > kMarchDistance) continue;
        const int weight = CorpsCastleWeight(c);
        if (choice == 0 || weight < lightest) {
            choice = c;
            lightest = weight;
        }
    }
    return choice;
}

// Each round pairs the receiver with the fewest men with the weakest man to lend. It stops when
// either is missing, after ten rounds, or when the lord is down to kMenKeptAtCastle. Seven men
// allow at most three loans.
void DispatchAuxiliaries() {
    const int acting = ActingPersonOrNobody();
    if (acting == 0) return;
    int men = MenAtCastle(acting);
    if (men <= kMenKeptAtCastle) return;
    for (int i = 0; i < kAuxiliaryRounds; ++i) {
        const int receiver = ChooseAuxiliaryPair(auxiliaryReceiver, 0);
        if (receiver == 0) return;
        const int lent = ChooseAuxiliaryPair(auxiliarySent, receiver);
        if (lent == 0) return;
        YorikiOrder order{};
        order.commander = receiver;
        order.persons[0] = lent;
        DispatchYoriki(order, 0);
        if (--men <= kMenKeptAtCastle) return;
    }
}

int ChooseAuxiliaryPair(int role, int commander) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone();
    const int k = PersonOrNobody(commander);
    if (acting == 0 || house == 0) return 0;
    // Choosing a man to lend needs a receiver already chosen.
    if (role != auxiliaryReceiver && k == 0) return 0;
    int chosen = 0, best = 0, bestTie = 0;
    for (int q = 1; q < personLimit; ++q) {
        if (q == k || !IsDirectSubordinate(q, acting, house)) continue;
        const Person& p = persons[q];
        if (role == auxiliaryReceiver) {
            if (!MayReceiveAuxiliary(q)) continue;
            // The fewest men; among equals the later one who leads and governs no worse.
            const int men = CountSubordinates(q, 2, 1);
            const int skill = p.leadership + p.politics;
            // The >= lets a later equal candidate replace the earlier one.
            if (chosen == 0 || men < best || (men == best && skill >= bestTie)) {
                chosen = q;
                best = men;
                bestTie = skill;
            }
        } else {
            if (!MayBeLent(q, acting, k)) continue;
            const int abilities = AuxiliaryAbilities(p);
            if (chosen == 0 || abilities < best) {
                chosen = q;
                best = abilities;
            }
        }
    }
    return chosen;
}
