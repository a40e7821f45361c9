#include "world/scenario_loader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_data.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"
#include "world/world_tables.h"

namespace {

// One table image and the table it fills from slot 0 on.
struct TableImage {
    void* table;
    size_t size;
    bool names;  // 32-byte names, terminated after reading
};

// The file layouts of the scenario folder: every table whole, slot 0 included.
static_assert(sizeof persons == 816816);
static_assert(sizeof familyNames == 64064 && sizeof givenNames == 64064);
static_assert(sizeof personSkills == 176176);
static_assert(sizeof personItems == 96096);
static_assert(sizeof affinity == 16032016);
static_assert(sizeof castleLinks == 495616);
static_assert(sizeof houseNames == 12864 && sizeof powerNames == 12864);
static_assert(sizeof houses == 51456 && sizeof localPowers == 51456);
static_assert(sizeof houseRelations == 5817744 && sizeof powerRelations == 5817744);
static_assert(sizeof castleNames == 11264);
static_assert(sizeof castles == 115456);
static_assert(sizeof gameHeader == 208);

// sdata00.dat .. sdata15.dat in reading order.
const TableImage kScenarioTables[kScenarioFileCount] = {
    {persons, sizeof persons, false},
    {familyNames, sizeof familyNames, true},
    {givenNames, sizeof givenNames, true},
    {personSkills, sizeof personSkills, false},
    {personItems, sizeof personItems, false},
    {affinity, sizeof affinity, false},
    {castleLinks, sizeof castleLinks, false},
    {houseNames, sizeof houseNames, true},
    {houses, sizeof houses, false},
    {houseRelations, sizeof houseRelations, false},
    {castleNames, sizeof castleNames, true},
    {castles, sizeof castles, false},
    {&gameHeader, sizeof gameHeader, false},
    {powerNames, sizeof powerNames, true},
    {localPowers, sizeof localPowers, false},
    {powerRelations, sizeof powerRelations, false},
};

// The base person data share the first six layouts of a scenario.
const int kBaseFileCount = 6;
const char* const kBaseFileNames[kBaseFileCount] = {
    "data\\data00.dat", "data\\data01.dat", "data\\data02.dat",
    "data\\data03.dat", "data\\data04.dat", "data\\data05.dat",
};

const int kScenarioReadSteps = 17;  // the opening step and one per file
const int kPreparationSteps = 8;
const int kAgeOfMajority = 12;
const int32_t kNeutralAffinity = 50;
const int32_t kOpeningIncomeRate = 40;

// A short file is as unusable as a missing one: the records after its end
// would be whatever the table held before. Its size is looked at first, so
// such a file leaves its table untouched. With clamped given, the tables
// clamped word by word are brought into range as they are read (see
// ReadTableInParts).
bool ReadWholeTable(const char* name, void* table, size_t size, int* clamped) {
    FILE* f = OpenGameFile(name, "rb");
    if (f == nullptr) return false;
    const bool whole = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= static_cast<long>(size) &&
                       std::fseek(f, 0, SEEK_SET) == 0 && ReadTableInParts(f, table, size, clamped) == size;
    std::fclose(f);
    return whole;
}

// A name that fills its 32 bytes has no zero of its own: it is cut at a
// character boundary and its last byte made zero, so no text routine reads
// past it.
void TerminateNames(void* table, size_t size) {
    NameText* names = static_cast<NameText*>(table);
    for (size_t i = 0; i < size / kNameSize; ++i) {
        CopyText(names[i], names[i]);
        names[i][kNameSize - 1] = '\0';
    }
}

bool ReadTableFile(const char* name, const TableImage& image, int* clamped) {
    if (!ReadWholeTable(name, image.table, image.size, clamped)) return false;
    if (image.names) TerminateNames(image.table, image.size);
    return true;
}

// Every step of the load is drawn: there are few of them.
void BeginProgress(int steps) {
    uiState.loadDone = 0;
    uiState.loadTotal = steps;
    uiState.loadCountdown = 0;
    uiState.loadInterval = 0;
}

// The next step shown is the last one: the bar stands full under its text.
void ReachLastProgressStep() {
    uiState.loadDone = uiState.loadTotal - 1;
}

// Play runs on odd months; an even month starts the month after, and
// December starts January of the same year.
void MakeMonthOdd() {
    int32_t& month = gameHeader.month;
    if (month == 12) {
        month = 1;
    } else if (month >= 2 && month <= 10 && month % 2 == 0) {
        ++month;
    }
}

// A person the file leaves at state 0 comes into play by his age: a child
// under 12, dead once past his death year, else active. Among the base
// persons of a random scenario he is dead.
void DecidePersonState(Person& p, int from) {
    if (from == basePersons) {
        if (p.birthYear > 0 && p.state == personAbsent) p.state = personDead;
        if (p.state == personDead) p.injury = injuryDead;
        return;
    }
    if (p.birthYear <= 0) return;
    if (p.state == personAbsent) {
        const int age = gameHeader.year - p.birthYear;
        if (age < kAgeOfMajority) p.state = personChild;
        if (p.deathYear < gameHeader.year) {
            p.state = personDead;
            p.injury = injuryDead;
        }
        if (age >= kAgeOfMajority && p.deathYear >= gameHeader.year) p.state = personActive;
    }
    if (p.state == personDead) p.injury = injuryDead;
}

// No house has scouted anything yet when the game begins.
void PrepareHouses() {
    for (int h = 0; h <= kLastHouse; ++h) {
        if (houses[h].head > 0) houses[h].established = 1;
        std::memset(castleKnowledge[h], 0, (kLastCastle + 1) * sizeof(int32_t));
    }
}

// House 0 and castle 0 stand for "none": whatever the file put there goes,
// up to their reserved words.
void ClearNoneSlots() {
    std::memset(&houses[0], 0, 30 * sizeof(int32_t));
    std::memset(&castles[0], 0, 80 * sizeof(int32_t));
}

// Whoever holds a feeling other than indifference towards another has met
// him, and the meeting counts for both. Every person of the scenario is
// looked at, in play or not. The feelings are read row after row; the
// meetings the other way round are gathered for a band of persons and
// written row by row after it, rather than one far-apart row per meeting.
void MeetEveryoneFeltFor() {
    const int kBand = 64;
    const int kRun = 16;  // feelings looked at together: mostly all indifferent
    static_assert(personLimit % kRun == 0);
    uint64_t metBy[personLimit];
    for (int first = 1; first < personLimit; first += kBand) {
        const int last = std::min(first + kBand, personLimit);
        std::memset(metBy, 0, sizeof metBy);
        for (int person = first; person < last; ++person) {
            const int32_t* feelings = affinity[person];
            const uint64_t bit = uint64_t{1} << (person - first);
            for (int run = 0; run < personLimit; run += kRun) {
                int32_t felt = 0;
                for (int other = run; other < run + kRun; ++other) felt |= feelings[other] ^ kNeutralAffinity;
                if (felt == 0) continue;
                for (int other = run; other < run + kRun; ++other) {
                    if (feelings[other] == kNeutralAffinity) continue;
                    acquaintance[person][other] = 1;
                    metBy[other] |= bit;
                }
            }
        }
        for (int other = 0; other < personLimit; ++other) {
            for (uint64_t met = metBy[other]; met != 0; met &= met - 1) {
                acquaintance[other][first + std::countr_zero(met)] = 1;
            }
        }
    }
}

// The fiefs each lord pays, as the preparation of the persons goes on: a
// lord's expenses count the persons before him as prepared and those after
// him as read. Kept up to date person by person, so no lord reads every
// person again.
int64_t fiefsPaidBy[personLimit];

void CountFiefPaid(int lord, int64_t fief) {
    if (lord > 0 && lord < personLimit) fiefsPaidBy[lord] += fief;
}

// SumSubordinateFiefs from the tally.
int FiefsPaidBy(int lord) {
    const int64_t sum = fiefsPaidBy[lord];
    return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

}  // namespace

void PrepareScenarioPersons(int from) {
    gameHeader.personsInPlay = 0;
    std::memset(fiefsPaidBy, 0, sizeof fiefsPaidBy);
    for (int id = 1; id < personLimit; ++id) CountFiefPaid(ServedLord(persons[id]), persons[id].fief);
    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        const int lordAsRead = ServedLord(p);
        const int32_t fiefAsRead = p.fief;
        ComposePersonFullName(id);
        // A castle id the file holds outside the table stands for none.
        if (!IsValidCastleId(p.location)) p.location = 0;
        p.homeCastle = p.location;
        DecidePersonState(p, from);
        // A daimyo's retainers are paid from his castles' incomes, not by him.
        p.expenses = p.status == statusDaimyo ? 0 : FiefsPaidBy(id);
        if (p.state == personActive) ComputeMonthlyActionPoints(id);
        const bool keptDead = from == basePersons && p.state == personDead;
        if (!keptDead && !IsCastleOnMap(p.location)) DeactivatePerson(id);
        // Counted once his castle is known to stand: the count is of those
        // who will act, and one taken out of play here never does.
        if (p.state == personActive) ++gameHeader.personsInPlay;
        // His preparation may have corrected whom he serves and his fief.
        CountFiefPaid(lordAsRead, -int64_t{fiefAsRead});
        CountFiefPaid(ServedLord(p), p.fief);
    }
    // Nothing above reads an acquaintance or changes a feeling.
    MeetEveryoneFeltFor();
}

void PrepareScenarioCastles() {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        castles[c].incomeRate = kOpeningIncomeRate;
        InitCastleMarket(c);
        StockCastleShop(c);
        GenerateCastleRequests(c);
        ClampCastleValues(c);
    }
}

int ReadScenarioFiles(int n) {
    ClearScenarioTables();
    BeginProgress(kScenarioReadSteps);
    ShowLoadingProgress("シナリオデータを読込中。");
    // A scenario holds no acquaintance and no skill progress: those tables
    // keep what the game held, in range already.
    int clamped = kTablesNoScenarioHolds;
    for (int file = 0; file < kScenarioFileCount; ++file) {
        char name[48];
        std::snprintf(name, sizeof name, "sdata\\sdata%d\\sdata%02d.dat", n, file);
        if (!ReadTableFile(name, kScenarioTables[file], &clamped)) {
            char message[64];
            std::snprintf(message, sizeof message, "s%02d%s", file, "ファイルがありません");
            ShowMessage(message);
            return -1;
        }
        ShowLoadingProgress("シナリオデータを読込中。");
    }
    ReachLastProgressStep();
    ShowLoadingProgress("シナリオデータを読込完了。");
    // The preparation trusts the tables: what the files held is brought
    // into range first.
    ClampLoadedWorld(clamped);
    return 0;
}

int LoadScenario(int n) {
    if (ReadScenarioFiles(n) != 0) return -1;
    MakeMonthOdd();
    BeginProgress(kPreparationSteps);
    // Before the persons are prepared, so the fictional ones go through it too.
    CreateFictionalPersons();

    ShowLoadingProgress("人物設定処理中です。");
    PrepareScenarioPersons(scenarioPersons);

    ShowLoadingProgress("城設定処理中です。");
    PrepareScenarioCastles();

    ShowLoadingProgress("大名設定処理中です。");
    PrepareHouses();
    ClearNoneSlots();

    SetNamelessCommanderAbilities();
    ValidateCastleLords();
    // Only once the castle lords are settled do the posts follow from them.
    ShowLoadingProgress("城設定処理中です。");
    RecomputePosts();

    ShowLoadingProgress("人物設定処理中です。");
    ShowLoadingProgress("人物関係設定処理中です。");
    RebuildKinship();

    RecomputeAllPersonAbilities();
    RecountCastlePersonnel();
    // The incomes go in before the house totals are summed.
    ComputeAllCastleIncomes();
    RecomputeHouseTotals();
    CountPersonsPerHouse();

    ShowLoadingProgress("設定処理中です。");
    ReachLastProgressStep();
    ShowLoadingProgress("設定完了しました。");
    return 0;
}

void CreateFictionalPersons() {
    if (gameHeader.noFictionalPersons == 1) return;
    ShowLoadingProgress("架空人物設定中です。");
    for (int i = 0; i < kFictionalPersonCount; ++i) {
        // No free generic slot now means none for the rest either.
        if (CreateGenericPerson(0, 0, 0, kGenericSlotKind, kRandomSex) == 0) break;
    }
}

int LoadBasePersonData(int* clamped) {
    for (int file = 0; file < kBaseFileCount; ++file) {
        if (!ReadTableFile(kBaseFileNames[file], kScenarioTables[file], clamped)) {
            ShowMessage("ファイルがありません");
            return -1;
        }
    }
    for (int id = 0; id < personLimit; ++id) ComposePersonFullName(id);
    SetNamelessCommanderAbilities();
    return 0;
}
