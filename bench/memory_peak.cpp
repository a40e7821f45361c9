// Peak resident memory of a game as a new player plays it: the program's own
// start (RunApplication, on the headless backend with every picture drawn), the
// title, "新しく始める", the largest sample scenario, the first person of the
// list confirmed on his sheet, the rules' "決定", and a year of turns (or as
// many as asked), each of the player's turns ended from the system menu; a
// proposal of another house to his is accepted. A small player reads the
// texts of each frame and clicks as a player would; whatever else asks him
// something (a message, a question, a scene) gets RETURN. He does not fight:
// an army sent against his castle leaves him on the sortie screen, and the
// run stops there, printing that screen's texts (the kit's random numbers
// are seeded from the clock, so the turn it happens at differs from run to
// run; a year mostly goes through).
//
// At each stage it prints the process's resident memory (/proc/self/status)
// and what holds it: the static tables (the world tables and the kit's fixed
// buffers), the pictures, the sounds and music, the fonts' glyph caches, and
// the rest (code, libraries, the heap's own bookkeeping). Goal: a peak of at
// most 150 MB.
//
//   build/bench/torvane_memory_peak [scenario] [turns, 6 by default]
//
// The headless backend has no window: the real program adds the SDL and X
// libraries and the window's own picture (bench/start_time.sh's program, at
// the title, shows how much).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/process_memory.h"
#include "frontend/start_up.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/game_header.h"

namespace {

const int kLargestScenario = 3;  // the most persons in play of the sample world
const int kTurnsPerYear = 6;
const double kGoalMb = 150;
// A turn (or the way to the first) that has not ended after this many
// frames is stuck somewhere.
const int kMostFramesPerTurn = 30000;
const int kSettle = 3;
const int kIdleBeforeReturn = 60;

const char* const kScenarioLabels[] = {
    nullptr,
    "1551年　～乱世の幕開け～　守護の威光が衰え、国人が自立を図る",
    "1560年　～東海の激突～　大軍が西へ上り、小勢の家が迎え撃つ",
    "1570年　～包囲の網～　都を押さえた覇者を諸家が取り囲む",
    "1582年　～覇者の急死～　天下を目前にした覇者が倒れ、後継を争う",
    "1590年　～統一前夜～　最後の大名たちが天下の兵に抗う",
    "1600年　～東西決戦～　天下を二分する大戦が迫る",
    "1614年　～落日の城～　旧き主家が最後の籠城に臨む",
    "1600年　～群雄割拠～　全国の城に新たな主が立つ",
};

// The kernel's VmHWM is raised only at some of the moments resident memory
// falls, so the peak is also taken from VmRSS at every frame.
int64_t sampledPeakKb = 0;

int64_t PeakKb() {
    const int64_t rss = StatusKb("VmRSS");
    if (rss > sampledPeakKb) sampledPeakKb = rss;
    const int64_t hwm = StatusKb("VmHWM");
    return hwm > sampledPeakKb ? hwm : sampledPeakKb;
}

void Report(const char* stage) {
    const KitMemoryUse kit = HeadlessMemoryUse();
    const int64_t rss = StatusKb("VmRSS");
    const int64_t tables = StaticTablesKb();
    const int64_t pictures = kit.pictures / 1024, sounds = kit.sounds / 1024, fonts = kit.fonts / 1024;
    std::printf("%-28s peak %6.1f MB  now %6.1f MB = tables %5.1f + pictures %5.1f + sounds %5.1f + fonts %4.1f"
                " + rest %5.1f (of it files %5.1f)\n",
                stage, PeakKb() / 1024.0, rss / 1024.0, tables / 1024.0, pictures / 1024.0,
                sounds / 1024.0, fonts / 1024.0, (rss - tables - pictures - sounds - fonts) / 1024.0,
                StatusKb("RssFile") / 1024.0);
    std::fflush(stdout);
}

// --- the player ---------------------------------------------------------------

enum Step { kAtTitle, kPickScenario, kPickPerson, kCloseSheet, kConfirmPerson, kRules, kPlaying, kDone };

struct Player {
    int scenario = kLargestScenario;
    int turns = kTurnsPerYear;
    Step step = kAtTitle;
    int wait = 0;           // frames before the next action
    int releaseButtons = 0;  // a click's button is let go the next frame
    int releaseKey = 0;
    int idle = 0;
    int shownFor = 0;  // frames the screen the player waits for has been up
    int frames = 0;
    int turnFirstFrame = 0;  // the frame the turn under way began at
    int turnSeen = -1;
    int firstTurn = -1;
    int playerTurnsEnded = 0;  // from the system menu
    int returnsPressed = 0;    // to other screens
    int proposalsAccepted = 0;
    int turnsReported = 0;
    bool failed = false;
};

Player player;

bool Shown(const char* text) { return HeadlessFindText(text) != nullptr; }

// True once the screen has stood a few frames: a screen takes no click
// while the press that opened it is still being let go.
bool Settled(bool screenShown) {
    player.shownFor = screenShown ? player.shownFor + 1 : 0;
    return player.shownFor > kSettle;
}

void ClickAt(int x, int y, int button) {
    HeadlessMovePointer(x, y);
    HeadlessSetButtons(button == 0 ? kMouseLeft : kMouseRight);
    player.releaseButtons = 1;
    player.idle = 0;
}

bool ClickText(const char* text, int button = 0) {
    const DrawnText* t = HeadlessFindText(text);
    if (t == nullptr) return false;
    ClickAt(t->x + t->width / 2, t->y + t->height / 2, button);
    return true;
}

void PressReturn() {
    ++player.returnsPressed;
    HeadlessSetKey(0x1C, 1);
    player.releaseKey = 0x1C;
    player.idle = 0;
}

bool OnPlayersOwnScreen() {
    return uiState.mainState == GameState::strategyTurn && uiState.actingPerson == gameHeader.playerPerson &&
           (Shown("政略ターン") || Shown("戦術ターン") || Shown("個人ターン"));
}

void Stop(const char* why) {
    if (why != nullptr) {
        std::fprintf(stderr, "memory_peak: %s\n", why);
        player.failed = true;
    }
    player.step = kDone;
    HeadlessRequestClose();
}

// A turn that does not end: the texts of the screen it stands on say where.
void StopStuck() {
    std::fprintf(stderr, "memory_peak: turn %d did not end; main state %d, acting person %d; the screen shows:\n",
                 gameHeader.turnsElapsed, uiState.mainState, uiState.actingPerson);
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        std::fprintf(stderr, "  (%d, %d) %s\n", t->x, t->y, t->text);
    }
    Stop("the turns did not end");
}

// One frame of the player: at most one action, then a few frames' pause.
void Play(void*) {
    Player& p = player;
    PeakKb();
    if (p.step == kDone) return;
    if (gameHeader.turnsElapsed != p.turnSeen) {
        p.turnSeen = gameHeader.turnsElapsed;
        p.turnFirstFrame = p.frames;
    }
    if (++p.frames - p.turnFirstFrame > kMostFramesPerTurn) return StopStuck();
    if (p.releaseButtons != 0 || p.releaseKey != 0) {
        HeadlessSetButtons(0);
        if (p.releaseKey != 0) HeadlessSetKey(p.releaseKey, 0);
        p.releaseButtons = p.releaseKey = 0;
        p.wait = kSettle;
        return;
    }
    if (p.wait > 0) {
        --p.wait;
        return;
    }
    ++p.idle;
    switch (p.step) {
        case kAtTitle:
            if (Settled(Shown("新しく始める")) && ClickText("新しく始める")) {
                Report("title");
                p.step = kPickScenario;
            }
            return;
        case kPickScenario:
            if (Settled(Shown(kScenarioLabels[p.scenario])) && ClickText(kScenarioLabels[p.scenario]))
                p.step = kPickPerson;
            return;
        case kPickPerson:
            // The person list: the first name under the name column's head.
            if (Settled(Shown("身分") && Shown("忠誠") && Shown("奉行"))) {
                const DrawnText* head = HeadlessFindText("姓名");
                for (int i = 0; head != nullptr && i < HeadlessTextCount(); ++i) {
                    const DrawnText* t = HeadlessText(i);
                    if (t->x < head->x - 20 || t->x > head->x + 20 || t->y <= head->y) continue;
                    Report("scenario loaded");
                    ClickAt(t->x + t->width / 2, t->y + t->height / 2, 0);
                    p.step = kCloseSheet;
                    break;
                }
            }
            return;
        case kCloseSheet:
            // The sheet, with words the list has not.
            if (Settled(Shown("悪名") && Shown("支出"))) {
                ClickAt(320, 400, 1);
                p.step = kConfirmPerson;
            }
            return;
        case kConfirmPerson:
            if (Settled(Shown("この人物でよろしいですか？")) && ClickText("はい")) p.step = kRules;
            return;
        case kRules:
            if (Settled(Shown("主人公")) && ClickText("決定")) p.step = kPlaying;
            return;
        case kPlaying:
            break;
        case kDone:
            return;
    }
    if (p.firstTurn >= 0 && uiState.mainState >= GameState::playerDeathEnding)
        return Stop("the game ended within the turns");
    if (p.firstTurn < 0 && OnPlayersOwnScreen()) {
        p.firstTurn = gameHeader.turnsElapsed;
        Report("new game, first turn");
        std::printf("(scenario %d, %d persons in play)\n", p.scenario, gameHeader.personsInPlay);
    }
    if (p.firstTurn >= 0) {
        const int turns = gameHeader.turnsElapsed - p.firstTurn;
        // Every turn of a year, every tenth of a longer run.
        if (turns > p.turnsReported && (p.turns <= 12 || turns % 10 == 0 || turns == p.turns)) {
            p.turnsReported = turns;
            std::string stage = "turn " + std::to_string(turns);
            Report(stage.c_str());
        }
        if (turns >= p.turns) return Stop(nullptr);
    }
    const bool askEnd = Shown("ターンを終了しますか？");
    const bool menu = !askEnd && Shown("行動終了");
    // Another house's proposal to the player's house waits for a button.
    const bool proposal = !askEnd && !menu && Shown("受諾") && Shown("拒否");
    const bool own = !askEnd && !menu && !proposal && OnPlayersOwnScreen();
    if (!Settled(askEnd || menu || proposal || own)) {
        if (p.idle > kIdleBeforeReturn) PressReturn();
    } else if (proposal) {
        ClickText("受諾");
        ++p.proposalsAccepted;
    } else if (askEnd) {
        ClickText("はい");
        ++p.playerTurnsEnded;
    } else if (menu) {
        ClickText("行動終了");
    } else if (own) {
        ClickAt(100, 400, 1);  // the system menu
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) player.scenario = std::atoi(argv[1]);
    if (argc > 2) player.turns = std::atoi(argv[2]);
    if (player.scenario < 1 || player.scenario > 8 || player.turns < 1) {
        std::fprintf(stderr, "memory_peak: [a scenario from 1 to 8] [turns, 1 or more]\n");
        return 2;
    }
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(TORVANE_SAMPLE_WORLD_DIR);
    SetFileSyncEnabled(0);
    InstallGameWiring();
    HeadlessSetFrameHook(Play, nullptr);
    Report("exec");
    const int result = RunApplication();
    HeadlessSetFrameHook(nullptr, nullptr);
    Report("shut down");
    if (result != 0 || player.failed || player.step != kDone) {
        std::fprintf(stderr, "memory_peak: the turns were not played through\n");
        return 1;
    }
    std::printf("the player ended %d turns from the system menu, accepted %d proposals and pressed RETURN on %d"
                " other screens\n",
                player.playerTurnsEnded, player.proposalsAccepted, player.returnsPressed);
    const double peak = PeakKb() / 1024.0;
    std::printf("peak resident memory over %d turns: %.1f MB, goal %.0f MB: %s\n", player.turns, peak, kGoalMb,
                peak <= kGoalMb ? "met" : "MISSED");
    return 0;
}
