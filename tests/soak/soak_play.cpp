#include "tests/soak/soak_play.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "battle/unit_actions.h"
#include "diplomacy/mission_order.h"
#include "domestic/castle_policy.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "personal/dojo.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/system_menu.h"
#include "tests/driver/computer_play.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/random_scenario.h"
#include "world/saved_games.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

// The rules that send envoys and agents, reached through the linker's
// --wrap: every call the computer players make is counted on its way in.
extern "C" {
void __real__Z23ExecuteDiplomacyMissionR14DiplomacyOrderi(DiplomacyOrder& order, int kind);
void __real__Z22ExecuteCovertOperationR11CovertOrderi(CovertOrder& order, int kind);
void __real__Z19ExecutePowerRequestR17PowerRequestOrder(PowerRequestOrder& order);
void __wrap__Z23ExecuteDiplomacyMissionR14DiplomacyOrderi(DiplomacyOrder& order, int kind);
void __wrap__Z22ExecuteCovertOperationR11CovertOrderi(CovertOrder& order, int kind);
void __wrap__Z19ExecutePowerRequestR17PowerRequestOrder(PowerRequestOrder& order);
}

namespace soak {

const char* const kHappeningNames[kHappenings] = {
    "a battle",          "an engagement",  "a diplomatic mission", "a covert operation", "a power request",
    "an uprising",       "a house destroyed", "a succession",      "a historical event", "a personal combat",
};

namespace {

using testing_support::HeadlessGame;

Tally tally = {};

// The last historical event's done flag.
const int kLastHistoricalFlag = 9;

// --- what the frames show ------------------------------------------------------

bool uprisingShown = false;
bool fightShown = false;
bool clickHeld = false;
// While the player's bout runs, his party fights under the computer's hand.
bool boutRunning = false;

// The sortie screen under the player's command: composed by the computer and
// launched; when nothing can go out, the castle is left.
enum SortieStep { sortieCompose, sortieLaunch, sortieLeave, sortieConfirmLeaving };
int sortieStep = sortieCompose;

void ClickOn(const DrawnText* text) {
    HeadlessMovePointer(text->x + text->width / 2, text->y + text->height / 2);
    HeadlessSetButtons(kMouseLeft);
    clickHeld = true;
}

bool AnswerSortieScreen() {
    const DrawnText* compose = HeadlessFindText("全自動編成");
    if (sortieStep == sortieConfirmLeaving) {
        if (const DrawnText* yes = HeadlessFindText("はい")) {
            ClickOn(yes);
            sortieStep = sortieCompose;
            return true;
        }
        if (compose == nullptr) sortieStep = sortieCompose;
        return false;
    }
    if (compose == nullptr) {
        sortieStep = sortieCompose;
        return false;
    }
    const DrawnText* launch = HeadlessFindText("出陣");
    switch (sortieStep) {
        case sortieCompose: ClickOn(compose); sortieStep = sortieLaunch; return true;
        case sortieLaunch:
            if (launch == nullptr) return false;
            ClickOn(launch);
            sortieStep = sortieLeave;
            return true;
        default:
            HeadlessSetButtons(kMouseRight);
            clickHeld = true;
            sortieStep = sortieConfirmLeaving;
            return true;
    }
}

// What the player away from the keyboard sees every frame: counted, and the
// choices that are his answered as one who leaves everything to the computer.
bool WatchFrame() {
    const bool uprising = HeadlessFindTextContaining("一揆が発生しました") != nullptr ||
                          HeadlessFindTextContaining("不穏な動きを見せています") != nullptr;
    if (uprising && !uprisingShown) ++tally.count[happenedUprising];
    uprisingShown = uprising;
    const bool fight = uiState.sceneKind == kScenePersonalCombat;
    if (fight && !fightShown) ++tally.count[happenedPersonalCombat];
    fightShown = fight;

    if (clickHeld) {
        HeadlessSetButtons(0);
        clickHeld = false;
        return true;
    }
    // An uprising under the player's own castle waits for his choice: he
    // puts it down.
    if (const DrawnText* putDown = HeadlessFindText("鎮圧する")) {
        ClickOn(putDown);
        return true;
    }
    if (testing_support::AnswerHeirChoice()) {
        clickHeld = true;
        return true;
    }
    // A captive taken by the player's person is let go.
    if (const DrawnText* release = HeadlessFindText("解き放つ")) {
        ClickOn(release);
        return true;
    }
    if (AnswerSortieScreen()) return true;
    // A battle of his own castle first asks for reinforcements and staff: he
    // asks for none.
    if (HeadlessFindText("援軍と参謀設定") != nullptr) {
        if (const DrawnText* done = HeadlessFindText("終了")) {
            ClickOn(done);
            return true;
        }
    }
    if (boutRunning) {
        for (int k = 1; k <= 4; ++k) combatants[k].playerCommanded = 0;
        // A first turn that was already his waits on a command.
        if (const DrawnText* guard = HeadlessFindText("防御")) {
            ClickOn(guard);
            return true;
        }
    }
    return false;
}

StateHandler realSetUpBattle = nullptr;
StateHandler realEngagement = nullptr;
StateHandler realAutoEngagement = nullptr;
StateHandler realUnitAction = nullptr;

// The wrapped state that ran last: a state called again for the next step of
// the same battle or engagement is not counted twice.
int lastWrapped = 0;

void CountEntry(int state, Happening happening) {
    if (lastWrapped != state) ++tally.count[happening];
    lastWrapped = state;
}
void CountedSetUpBattle() {
    CountEntry(GameState::battleSetup, happenedBattle);
    realSetUpBattle();
}
void CountedEngagement() {
    CountEntry(GameState::engagement, happenedEngagement);
    realEngagement();
}
void CountedAutoEngagement() {
    CountEntry(GameState::autoEngagement, happenedEngagement);
    realAutoEngagement();
}
// The player's units are handed to the computer ("委任") before they act.
void DelegatedUnitAction() {
    lastWrapped = GameState::unitAction;
    for (int u = 1; u < kBattleUnitSlots; ++u) {
        if (battleUnits[u].slot[0].playerControlled == 1) DelegateUnit(u);
    }
    realUnitAction();
}

// Wraps the handlers the wiring installed, so each battle and engagement
// that starts is counted on its way to the game's own handler, and the
// player's units are delegated before their turns.
void CountBattleStates() {
    realSetUpBattle = GetStateHandler(GameState::battleSetup);
    realEngagement = GetStateHandler(GameState::engagement);
    realAutoEngagement = GetStateHandler(GameState::autoEngagement);
    realUnitAction = GetStateHandler(GameState::unitAction);
    if (realSetUpBattle != nullptr) SetStateHandler(GameState::battleSetup, CountedSetUpBattle);
    if (realEngagement != nullptr) SetStateHandler(GameState::engagement, CountedEngagement);
    if (realAutoEngagement != nullptr) SetStateHandler(GameState::autoEngagement, CountedAutoEngagement);
    if (realUnitAction != nullptr) SetStateHandler(GameState::unitAction, DelegatedUnitAction);
}

// --- what changed between two turns --------------------------------------------

struct Snapshot {
    int32_t heads[kUprisingHouse];
    int32_t flags[kLastHistoricalFlag + 1];
};

void Snap(Snapshot& s) {
    for (int h = 0; h < kUprisingHouse; ++h) s.heads[h] = houses[h].head;
    for (int f = 0; f <= kLastHistoricalFlag; ++f) s.flags[f] = progressFlags[f];
}

void CountChanges(const Snapshot& before, const Snapshot& after) {
    for (int h = 1; h < kUprisingHouse; ++h) {
        if (before.heads[h] <= 0) continue;
        if (after.heads[h] <= 0) ++tally.count[happenedHouseDestroyed];
        else if (after.heads[h] != before.heads[h]) ++tally.count[happenedSuccession];
    }
    for (int f = 1; f <= kLastHistoricalFlag; ++f) {
        if (before.flags[f] == 0 && after.flags[f] != 0) ++tally.count[happenedHistoricalEvent];
    }
}

// --- the players -----------------------------------------------------------------

bool IsLiving(int p) { return persons[p].state == personActive && persons[p].injury != injuryDead; }

// The players to choose from, best first: for the masterless run the grown
// masterless persons, youngest first, who have the most years ahead of them;
// for the daimyo run the heads of houses, those with the most castles first.
std::vector<int> PlayerCandidates(PlayerKind kind) {
    std::vector<int> found;
    for (int p = 1; p < personLimit; ++p) {
        if (!IsLiving(p)) continue;
        if (kind == playerMasterless && persons[p].status == statusMasterless &&
            gameHeader.year - persons[p].birthYear >= 16) {
            found.push_back(p);
        }
        if (kind == playerDaimyo && persons[p].status == statusDaimyo && IsValidHouseId(persons[p].house) &&
            persons[p].house > 0 && houses[persons[p].house].head == p) {
            found.push_back(p);
        }
    }
    std::stable_sort(found.begin(), found.end(), [kind](int a, int b) {
        if (kind == playerMasterless) return persons[a].birthYear > persons[b].birthYear;
        return houses[persons[a].house].castleCount > houses[persons[b].house].castleCount;
    });
    return found;
}

// Every castle the daimyo rules directly and holds through no lord of his
// own gets a policy other than manual, stepped on as "方針変更" steps it.
void DelegateEveryCastle(int daimyo) {
    const int house = persons[daimyo].house;
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& k = castles[c];
        if (!IsCastleOnMap(c) || k.house != house || k.lord == daimyo || k.corpsCommander > 0) continue;
        while (k.policy == policyManual) k.policy = NextCastlePolicy(k.policy);
    }
}

int workedTurn = -1;
bool boutFought = false;

void FightDojoBout() {
    boutFought = true;
    boutRunning = true;
    TrainDojoStudents();
    boutRunning = false;
}

// The daimyo's turn: his castles delegated, the computer works them as his
// "行動終了" has it do, and the turn ends; once, in a personal phase, he
// trains the pupils at the dojo.
void RunDelegatingPlayerTurn() {
    const int player = gameHeader.playerPerson;
    if (uiState.actingPerson != player) {
        testing_support::RunPersonTurnHeadless();
        return;
    }
    if (persons[player].status == statusDaimyo) DelegateEveryCastle(player);
    const int key = gameHeader.turnsElapsed * 4 + gameHeader.phase;
    if (key != workedTurn) {
        workedTurn = key;
        if (WorksDelegatedCastlesAtTurnEnd(player) == 1) {
            RunDelegatedCastlesAtTurnEnd();
            if (uiState.quitFlag != 0 || uiState.mainState != GameState::strategyTurn) return;
        }
    }
    if (!boutFought && gameHeader.phase == phasePersonal && persons[player].actionPoints >= kDojoActionPoints) {
        FightDojoBout();
        if (uiState.quitFlag != 0 || uiState.mainState != GameState::strategyTurn) return;
    }
    testing_support::EndTurnAtOnce();
}

// While one lives, the headless wall clock shows one fixed moment.
struct StillClock {
    StillClock() {
        const LocalTime moment = {2026, 1, 4, 1, 12, 0, 0, 0};
        HeadlessSetLocalTime(&moment);
    }
    ~StillClock() {
        const LocalTime running = {};
        HeadlessSetLocalTime(&running);
    }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;
};

// --- the world -------------------------------------------------------------------

bool LoadWorld(const HeadlessGame& game, int scenario, unsigned seed) {
    const std::string world = TORVANE_SAMPLE_WORLD_DIR;
    if (!std::filesystem::exists(world + "/sdata/sdata1/sdata11.dat")) return false;
    game.LinkSampleWorld({"data", "gdata", "mdata", "music", "sdata", "se"});
    HeadlessSetRasterizing(0);
    LoadVocabularyTables();
    LoadMasterData();
    KitSrand(seed);
    if (scenario == kRandomWorld) {
        const RandomScenarioSettings settings = {2, 1, 2, 0};
        if (BuildRandomScenario(settings) != 1) return false;
        gameHeader.noOldAgeDeath = 1;
        gameHeader.youngParentBirths = 1;
    } else if (LoadScenario(scenario) != 0) {
        return false;
    }
    // As the new-game screen leaves them.
    gameHeader.reinforcementCount = 3;
    gameHeader.resortieRule = 0;
    return true;
}

std::string Describe(int scenario, PlayerKind kind, int turn) {
    std::ostringstream out;
    out << (scenario == kRandomWorld ? std::string("the random scenario") : "scenario " + std::to_string(scenario))
        << (kind == playerMasterless ? ", masterless player" : ", daimyo player") << ", turn " << turn << ": ";
    return out.str();
}

// Moves the files of the run's saved game into a temporary folder of their
// own, which outlives the run's game folder; an empty save when it cannot.
KeptSave KeepSave(const std::string& saveFolder) {
    KeptSave kept(testing_support::MakeTempFolder());
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder, failed)) {
        std::filesystem::rename(entry.path(), std::filesystem::path(kept.Folder()) / entry.path().filename(), failed);
        if (failed) break;
    }
    if (failed) return KeptSave();
    return kept;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(folder, unreadable)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Compares two files of one size a piece at a time: -1 when alike, else the
// offset of the first byte that differs.
int64_t FirstDifference(const std::string& first, const std::string& second) {
    static char a[1 << 16];
    static char b[1 << 16];
    std::ifstream one(first, std::ios::binary);
    std::ifstream other(second, std::ios::binary);
    // A copy that cannot be opened differs from its first byte.
    if (!one || !other) return 0;
    int64_t offset = 0;
    while (one && other) {
        one.read(a, sizeof a);
        other.read(b, sizeof b);
        const std::streamsize n = one.gcount();
        if (n != other.gcount()) return offset + std::min(n, other.gcount());
        if (n == 0) break;
        if (std::memcmp(a, b, static_cast<size_t>(n)) != 0) {
            return offset + (std::mismatch(a, a + n, b).first - a);
        }
        offset += n;
    }
    return -1;
}

}  // namespace

Tally CurrentTally() { return tally; }

KeptSave::~KeptSave() {
    if (!folder_.empty()) testing_support::RemoveTree(folder_);
}

KeptSave& KeptSave::operator=(KeptSave&& other) noexcept {
    if (this != &other) {
        if (!folder_.empty()) testing_support::RemoveTree(folder_);
        folder_ = std::move(other.folder_);
        other.folder_.clear();
    }
    return *this;
}

std::string CompareSaves(const KeptSave& first, const KeptSave& second) {
    if (first.empty() || second.empty()) return "a run kept no save\n";
    const std::vector<std::string> ones = FileNames(first.Folder());
    const std::vector<std::string> others = FileNames(second.Folder());
    std::ostringstream out;
    for (const std::string& name : ones) {
        if (!std::binary_search(others.begin(), others.end(), name)) out << name << " is only in the first save\n";
    }
    for (const std::string& name : others) {
        if (!std::binary_search(ones.begin(), ones.end(), name)) out << name << " is only in the second save\n";
    }
    for (const std::string& name : ones) {
        if (!std::binary_search(others.begin(), others.end(), name)) continue;
        const std::string one = first.Folder() + "/" + name;
        const std::string other = second.Folder() + "/" + name;
        std::error_code unreadable;
        const auto size = std::filesystem::file_size(one, unreadable);
        const auto otherSize = std::filesystem::file_size(other, unreadable);
        if (unreadable) {
            out << name << " cannot be read\n";
        } else if (size != otherSize) {
            out << name << " is " << size << " bytes in the first save, " << otherSize << " in the second\n";
        } else if (const int64_t at = FirstDifference(one, other); at >= 0) {
            out << name << " differs from byte " << at << "\n";
        }
    }
    return out.str();
}

RunReport PlayScenario(int scenario, PlayerKind kind, int turns, unsigned seed, bool keepSave, int candidate) {
    RunReport report;
    HeadlessGame game;
    // The frames read the wall clock and a save is dated with it: it stands
    // at one moment for every run, so that two saves of one game are alike
    // to the byte.
    const StillClock stillClock;
    if (!LoadWorld(game, scenario, seed)) {
        report.failure = Describe(scenario, kind, 0) + "the world did not load (is the sample world built?)";
        return report;
    }
    const std::vector<int> candidates = PlayerCandidates(kind);
    if (candidate < 0 || candidate >= static_cast<int>(candidates.size())) {
        report.failure = Describe(scenario, kind, 0) + "no such player in the world";
        return report;
    }
    const int player = candidates[candidate];
    testing_support::StartComputerGame(player);
    // A world loaded for a player who will never be given a turn would be
    // played on by the computer alone.
    if (IsPlayablePerson(gameHeader.playerPerson) != 1) {
        report.failure = Describe(scenario, kind, 0) + "the player's person " + std::to_string(player) +
                         " will get no turn in the world as loaded";
        return report;
    }
    if (kind == playerDaimyo) SetStateHandler(GameState::strategyTurn, RunDelegatingPlayerTurn);
    CountBattleStates();
    workedTurn = -1;
    boutFought = false;
    uprisingShown = fightShown = clickHeld = boutRunning = false;
    // The game ended (the player's death, the unification) or left for the
    // title: play stops there.
    testing_support::StopPlayAtEndings();
    lastWrapped = 0;
    sortieStep = sortieCompose;
    testing_support::AbsentPlayer absent(WatchFrame);

    const int start = gameHeader.turnsElapsed;
    static Snapshot before, after;
    Snap(before);
    for (int turn = 1; turn <= turns; ++turn) {
        if (!testing_support::PlayUntil([&] { return gameHeader.turnsElapsed >= start + turn; })) {
            const int endedIn = testing_support::StateThatStoppedPlay();
            if (endedIn == GameState::playerDeathEnding) {
                report.playerDied = true;
                return report;
            }
            if (endedIn == GameState::unificationEnding) {
                report.unified = true;
                return report;
            }
            report.failure = Describe(scenario, kind, turn) + "play stopped in main state " +
                             std::to_string(endedIn != 0 ? endedIn : uiState.mainState) + (uiState.quitFlag != 0 ? " (quitting)" : "");
            return report;
        }
        report.turnsPlayed = turn;
        const std::string broken = testing_support::CheckWorldInvariants();
        if (!broken.empty()) {
            report.failure = Describe(scenario, kind, turn) + "the world is broken:\n" + broken;
            return report;
        }
        Snap(after);
        CountChanges(before, after);
        before = after;
    }
    if (kind == playerDaimyo && !boutFought) {
        report.failure = Describe(scenario, kind, turns) + "the player never had the points for his bout";
    }
    if (keepSave) {
        if (WriteSaveSlot(0) != saveDone) {
            report.failure += Describe(scenario, kind, turns) + "the game could not be saved";
        } else {
            report.save = KeepSave(game.Folder() + "/savedata/save0");
            if (report.save.empty()) report.failure += Describe(scenario, kind, turns) + "the save could not be kept";
        }
    }
    return report;
}

int64_t PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return 0;
}

}  // namespace soak

void __wrap__Z23ExecuteDiplomacyMissionR14DiplomacyOrderi(DiplomacyOrder& order, int kind) {
    ++soak::tally.count[soak::happenedMission];
    __real__Z23ExecuteDiplomacyMissionR14DiplomacyOrderi(order, kind);
}

void __wrap__Z22ExecuteCovertOperationR11CovertOrderi(CovertOrder& order, int kind) {
    ++soak::tally.count[soak::happenedCovertOperation];
    __real__Z22ExecuteCovertOperationR11CovertOrderi(order, kind);
}

void __wrap__Z19ExecutePowerRequestR17PowerRequestOrder(PowerRequestOrder& order) {
    ++soak::tally.count[soak::happenedPowerRequest];
    __real__Z19ExecutePowerRequestR17PowerRequestOrder(order);
}
