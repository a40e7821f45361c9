// Plays the real game under an X server the way a player would, each road
// from its own start of the program: a new game from the title (the first
// scenario, a protagonist confirmed on his sheet, the rules' "決定", soldiers
// recruited from his castle's menu, the turn ended from the system menu), the
// unification ending, a war left by the commander's withdrawal and one
// marched to a fight, the first historical event, "登用", gifts to a
// house and to a local power, a visit's chat, a castle left to the computer,
// a whole turn through its three phases and the month end with the computer
// lords' war decisions, a retainer's purchase of rice ordered on "指示", an
// uprising at the player's castle talked down, a year played as a castle
// lord of the largest scenario (a war, a visit, a save loaded again from the
// title on the way), and "終了" on the title. Each
// screen is checked on a screenshot of the window; a road ends by closing the
// window the way a window manager does (a WM_DELETE_WINDOW client message)
// and the program must then exit with code 0. `torvane_e2e GAME OUTDIR ROAD`
// runs one road; without ROAD every road runs in turn.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kTitle[] = "Torvanever1.8b";

long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// The game's window may be made and remade while its renderer starts; a
// window that vanishes between two requests is not an error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool HasTitle(Display* d, Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes) || attributes.map_state != IsViewable) return false;
    char* name = nullptr;
    bool match = false;
    if (XFetchName(d, w, &name) && name != nullptr) {
        match = std::strcmp(name, kTitle) == 0;
        XFree(name);
    }
    return match;
}

Window FindWindow(Display* d, Window root) {
    if (HasTitle(d, root)) return root;
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) found = FindWindow(d, children[i]);
    if (children != nullptr) XFree(children);
    return found;
}

void SendDeleteWindow(Display* d, Window w) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

std::string Run(const std::string& command);

// The seed of the road's games (TORVANE_SEED, which every game it starts
// inherits): a road that fails names it, so that it can be played again on
// the same world.
std::string gSeed;

// The road's folder of screenshots, for the last one a failure names.
std::string gOutDir;

int Fail(pid_t game, const char* why) {
    const std::string last =
        gOutDir.empty() ? "" : Run("ls -t '" + gOutDir + "'/e2e-*.png 2>/dev/null | head -n 1");
    std::fprintf(stderr, "e2e: %s (seed %s; the last screenshot is %s)\n", why, gSeed.c_str(),
                 last.empty() ? "none" : last.c_str());
    if (game > 0) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    return 1;
}

pid_t StartGame(const std::string& game) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The game's window once it stands; 0 when it did not come, or the game ended.
Window WaitForWindow(Display* d, pid_t pid) {
    Window w = 0;
    for (long start = NowMs(); w == 0 && NowMs() - start < 60000; SleepMs(50)) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return 0;
        w = FindWindow(d, DefaultRootWindow(d));
    }
    if (w == 0) return 0;
    // SDL may remake the window while its renderer starts: look again.
    SleepMs(500);
    w = 0;
    for (long start = NowMs(); w == 0 && NowMs() - start < 30000; SleepMs(50)) {
        w = FindWindow(d, DefaultRootWindow(d));
    }
    return w;
}

std::string Run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The pointer rests on (x, y) a moment before the click and the button is
// held over a few frames, so a button the game lights under the pointer is
// lit when the press comes and no frame misses it.
void SteadyClick(Window w, int x, int y) {
    std::string command = "xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " +
                          std::to_string(y) + " sleep 0.3 mousedown 1 sleep 0.15 mouseup 1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "e2e: xdotool click failed\n");
}

// The pointer rests a moment before the press and the button is held a tenth
// of a second, so that a game slowed by a busy machine has lit what lies under
// the pointer and still sees the button down in one of its frames.
void Click(Window w, int x, int y, int button = 1) {
    const std::string b = std::to_string(button);
    std::string command = "xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " +
                          std::to_string(y) + " sleep 0.15 mousedown " + b + " sleep 0.1 mouseup " + b;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "e2e: xdotool click failed\n");
}

// The pointer's height over the window's top, where the game may have put
// it; -1 when it cannot be told.
int PointerY(Window w) {
    const std::string pointer = Run("xdotool getmouselocation --shell | sed -n 's/^Y=//p'");
    const std::string window = Run("xdotool getwindowgeometry --shell " + std::to_string(w) + " | sed -n 's/^Y=//p'");
    if (pointer.empty() || window.empty()) return -1;
    return std::atoi(pointer.c_str()) - std::atoi(window.c_str());
}

std::string Shot(Window w, const std::string& outDir, const std::string& name) {
    std::string path = outDir + "/e2e-" + name + ".png";
    std::string command = "import -window " + std::to_string(w) + " " + path;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "e2e: screenshot %s failed\n", name.c_str());
    return path;
}

// The X connection of the roads, for the quick grabs below.
Display* gDisplay = nullptr;

// The window's pixels as they stand (0xRRGGBB each), read straight from the X
// server: quick enough to catch what stands for under a second on a busy
// machine, where a screenshot written and read back by ImageMagick may miss it.
struct Grab {
    int w = 0, h = 0;
    std::vector<unsigned> rgb;
};

bool GrabWindow(Window w, Grab* g) {
    XWindowAttributes a;
    if (gDisplay == nullptr || !XGetWindowAttributes(gDisplay, w, &a)) return false;
    XImage* image = XGetImage(gDisplay, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        return mask == 0 ? 0u : static_cast<unsigned>((pixel & mask) >> __builtin_ctzl(mask)) & 255u;
    };
    g->w = a.width;
    g->h = a.height;
    g->rgb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            g->rgb[y * a.width + x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                                      channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

// A grab kept as a picture beside the screenshots.
void SaveGrab(const Grab& g, const std::string& png) {
    const std::string ppm = png + ".ppm";
    FILE* f = std::fopen(ppm.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6\n%d %d\n255\n", g.w, g.h);
    for (const unsigned p : g.rgb) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    Run("convert '" + ppm + "' '" + png + "' && rm -f '" + ppm + "'");
}

// "r,g,b" of a pixel of a picture file.
std::string Pixel(const std::string& picture, int x, int y) {
    return Run("convert '" + picture + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
               std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
               "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
}

struct Probe {
    int x, y;
    const char* colour;  // "r,g,b"; nullptr: anything but black
};

bool Shows(const std::string& shot, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        const std::string seen = Pixel(shot, p.x, p.y);
        const bool ok = p.colour != nullptr ? seen == p.colour : (!seen.empty() && seen != "0,0,0");
        if (!ok) return false;
    }
    return true;
}

// How many pixels differ between a w x h region of one picture at (x1, y1)
// and of another at (x2, y2); -1 when it cannot be told.
long RegionDifference(const std::string& a, int x1, int y1, const std::string& b, int x2, int y2,
                      int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string out = Run("compare -metric AE '" + a + "[" + size + "+" + std::to_string(x1) + "+" +
                                std::to_string(y1) + "]' '" + b + "[" + size + "+" + std::to_string(x2) +
                                "+" + std::to_string(y2) + "]' null: 2>&1");
    char* end = nullptr;
    const long n = std::strtol(out.c_str(), &end, 10);
    return end == out.c_str() ? -1 : n;
}

// How long a step waits for the screen it expects. A window opened by a
// click comes within a moment on a quiet machine; a scenario's load, a new
// game and the computer's turns (with their messages and proposals) take
// minutes on a busy one, where the game gets a fraction of a core.
const long kStepWait = 60000;
const long kLoadWait = 240000;
const long kTurnsWait = 480000;
// Between two screenshots of a wait.
const long kPoll = 500;

// Screenshots of the window (outDir/e2e-name.png) until one shows what is
// waited for or ms pass. The screenshot that showed it, or "" after saying
// what was waited for, for how long, and where the last screenshot is.
template <typename Seen>
std::string WaitFor(Window w, const std::string& outDir, const std::string& name, const char* what, Seen seen,
                    long ms = kStepWait) {
    const long start = NowMs();
    for (;;) {
        const std::string shot = Shot(w, outDir, name);
        if (seen(shot)) {
            std::printf("e2e: %s shown after %ld ms\n", what, NowMs() - start);
            return shot;
        }
        if (NowMs() - start >= ms) {
            std::fprintf(stderr, "e2e: waited %ld s for %s; the last screenshot is %s\n", (NowMs() - start) / 1000,
                         what, shot.c_str());
            return "";
        }
        SleepMs(kPoll);
    }
}

// Waits for the pixels the probes name.
std::string WaitShows(Window w, const std::string& outDir, const std::string& name, const char* what,
                      const std::vector<Probe>& probes, long ms = kStepWait) {
    return WaitFor(w, outDir, name, what, [&](const std::string& shot) { return Shows(shot, probes); }, ms);
}

// A click that changes the screen: a screenshot before it, the click, then
// screenshots until at least minPixels differ from the one before (a lit
// button under the pointer changes fewer), and a moment for the new window to
// finish drawing. The screenshot after, or "" as WaitFor says.
std::string ClickAndWait(Window w, int x, int y, const std::string& outDir, const std::string& name,
                         const char* what, int button = 1, long minPixels = 1500) {
    const std::string before = Shot(w, outDir, name + "-before");
    Click(w, x, y, button);
    const std::string after = WaitFor(w, outDir, name, what, [&](const std::string& shot) {
        return RegionDifference(shot, 0, 0, before, 0, 0, 640, 480) >= minPixels;
    });
    if (after.empty()) return after;
    SleepMs(300);
    return Shot(w, outDir, name);
}

// The bright pixels of the command bar's text at the bottom left.
int CommandBarBrightness(const std::string& shot) {
    const std::string bright = Run("convert '" + shot +
                                   "' -crop 80x14+10+458 +repage -colorspace gray -threshold 78% "
                                   "-format '%[fx:int(mean*w*h+0.5)]' info:");
    return std::atoi(bright.c_str());
}

// The player's strategy-turn screen: the date window's frame at x (the same
// left border as the rule screen's window at (75, 97)), the person's window
// below it (at 455 when the date stands at the right), and the white text of
// the command bar at the bottom left over the map. The battle map's terrain
// window has the date's corner but nothing under it, and its rain can
// brighten the bar's place as the command bar's words do.
bool PlayerScreenShown(const std::string& shot, const std::string& rules, int x, const char* what) {
    const long corner = RegionDifference(shot, x, 5, rules, 75, 97, 4, 12);
    const long person = RegionDifference(shot, x == 5 ? 5 : 455, 50, rules, 75, 97, 4, 12);
    const int white = CommandBarBrightness(shot);
    std::printf("e2e: %s: window corner differs in %ld pixels, the person's window's in %ld, %d bright bar pixels\n",
                what, corner, person, white);
    return corner == 0 && person == 0 && white > 20;
}

// The light, slightly grained inside of a window at the pixel.
bool IsParchment(const std::string& shot, int x, int y) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(Pixel(shot, x, y).c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
    return r >= 220 && g >= 210 && b >= 185 && r > b;
}

// The recruiting screen's four windows, each with the standard frame's top
// left corner, as the rule screen's window at (75, 97) has it.
bool RecruitWindowsShown(const std::string& shot, const std::string& rules) {
    const int tops[] = {90, 150, 210, 265};
    for (int y : tops) {
        if (RegionDifference(shot, 190, y, rules, 75, 97, 4, 12) != 0) return false;
    }
    return true;
}

// A castle's command menu over the map: its columns' light inside along the
// bottom of the screen, below their last entries (the war menu has two
// columns, the castle menu five).
bool CommandMenuShown(const std::string& shot) {
    return IsParchment(shot, 10, 470) && IsParchment(shot, 40, 470) && IsParchment(shot, 100, 470);
}

// A click on the castle at (x, y) of the strategy map opens its menu (and its
// window at the right): the screenshot of it, or "" as WaitFor says.
std::string OpenCastleMenu(Window w, const std::string& outDir, const std::string& name, int x = 330, int y = 250) {
    Click(w, x, y);
    const std::string menu = WaitFor(w, outDir, name, "the castle's menu", CommandMenuShown);
    if (!menu.empty()) SleepMs(300);
    return menu.empty() ? menu : Shot(w, outDir, name);
}

// A right click closes the castle's menu over the map; tried again when it
// went to nothing. false when the menu stayed.
bool CloseCastleMenu(Window w, const std::string& outDir) {
    const auto closed = [](const std::string& shot) { return !CommandMenuShown(shot); };
    for (int tries = 0; tries < 3; ++tries) {
        if (closed(Shot(w, outDir, "castle-menu-closed"))) return true;
        Click(w, 320, 400, 3);
        if (!WaitFor(w, outDir, "castle-menu-closed", "the castle's menu closed", closed, 10000).empty()) {
            SleepMs(300);
            return true;
        }
    }
    return false;
}

// Waits for the game to exit; 0 when it exited 0 within ms.
int WaitExit(pid_t pid, long ms, const char* after) {
    int status = 0;
    long since = NowMs();
    while (NowMs() - since < ms) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                std::printf("e2e: the game exited 0 %ld ms after %s\n", NowMs() - since, after);
                return 0;
            }
            std::fprintf(stderr, "e2e: the game ended with status %d after %s\n", status, after);
            return 1;
        }
        SleepMs(10);
    }
    return Fail(pid, "the game did not exit in time");
}

bool AnswerEnvoy(Window w, const std::string& shot);
bool NoticeAtCentre(const std::string& shot);
bool SystemMenuShown(const std::string& shot);

const char kTitleGrey[] = "177,177,177";
// Where 稲葉山城 stands on the map when the third edit scenario opens.
const int kDelegatedX = 329, kDelegatedY = 137;
const char kBlack[] = "0,0,0";

// A new game from the title to the strategy map: the title menu, "新しく始める",
// the scenario's row (the first unless told), the person of the given row
// of the list's first page (the first unless told) confirmed on his sheet,
// the rule buttons at the points given clicked once each, the rules' "決定"
// and his strategy-turn screen, each checked on a screenshot named prefix +
// the step. The game's window, or 0 when a step failed (the game is then
// ended).
Window NewGameOnMap(Display* d, const std::string& game, const std::string& outDir, const std::string& prefix,
                    pid_t* started, int scenario = 1, int personRow = 0,
                    const std::vector<std::pair<int, int>>& ruleClicks = {}) {
    pid_t pid = StartGame(game);
    *started = pid;
    if (pid < 0) {
        Fail(0, "cannot start the game");
        return 0;
    }
    Window w = WaitForWindow(d, pid);
    if (w == 0) {
        Fail(pid, "no window titled Torvanever1.8b");
        return 0;
    }
    std::printf("e2e: found the window 0x%lx\n", static_cast<unsigned long>(w));

    // The title pictures fade in over 32 frames.
    if (WaitShows(w, outDir, prefix + "title", "the title menu", {{10, 10, kTitleGrey}, {630, 470, kTitleGrey}},
                  kLoadWait).empty()) {
        Fail(pid, "no title menu");
        return 0;
    }
    SleepMs(500);  // the menu answers once the fade is over
    if (ClickAndWait(w, 280, 337, outDir, prefix + "scenarios", "the scenario list after \"新しく始める\"").empty() ||
        WaitShows(w, outDir, prefix + "scenarios", "the scenario list", {{10, 10, kBlack}, {300, 240, nullptr}})
            .empty()) {
        Fail(pid, "no scenario list");
        return 0;
    }
    Click(w, 60, 89 + 20 * scenario);  // the scenario's row: it loads, then the person list opens
    if (WaitShows(w, outDir, prefix + "persons", "the person list", {{3, 3, nullptr}, {320, 240, nullptr}}, kLoadWait)
            .empty()) {
        Fail(pid, "no person list");
        return 0;
    }
    SleepMs(300);
    // The person's name opens his sheet, which a right click closes; then
    // "はい" of "この人物でよろしいですか？".
    if (ClickAndWait(w, 40, 47 + 20 * personRow, outDir, prefix + "sheet", "his sheet").empty()) {
        Fail(pid, "no sheet of the person picked");
        return 0;
    }
    Click(w, 320, 400, 3);
    if (WaitFor(w, outDir, prefix + "confirm", "\"この人物でよろしいですか？\" alone on the screen",
                [&](const std::string& shot) { return Shows(shot, {{10, 10, kBlack}}) && NoticeAtCentre(shot); })
            .empty()) {
        Fail(pid, "no question after the sheet");
        return 0;
    }
    Click(w, 240, 262);  // "はい"
    const std::string rules = WaitShows(w, outDir, prefix + "rules", "the rule screen", {{10, 10, kBlack}, {300, 300, nullptr}});
    if (rules.empty()) {
        Fail(pid, "no rule screen");
        return 0;
    }
    SleepMs(300);
    for (const std::pair<int, int>& at : ruleClicks) {
        SteadyClick(w, at.first, at.second);
        SleepMs(400);
    }
    if (!ruleClicks.empty()) Shot(w, outDir, prefix + "rules-set");
    Click(w, 487, 364);  // "決定": the screen closes, the turns begin, the player's screen opens
    // A retainer's or a castle lord's turn comes after his seniors': their
    // news waits for a click (at the right, where the pointer must rest for
    // the panels to stand at the left).
    bool shown = false;
    for (long start = NowMs(); !shown && NowMs() - start < kTurnsWait; SleepMs(500)) {
        const std::string map = Shot(w, outDir, prefix + "map");
        shown = PlayerScreenShown(map, rules, 5, "the strategy map");
        if (shown || AnswerEnvoy(w, map)) continue;
        if (NoticeAtCentre(map) || SystemMenuShown(map)) Click(w, 600, 420, 3);
    }
    if (!shown) {
        Fail(pid, "no strategy-turn screen after the set-up");
        return 0;
    }
    return w;
}

// The colour of a pixel; false when it cannot be read.
bool PixelColour(const std::string& shot, int x, int y, int* r, int* g, int* b) {
    return std::sscanf(Pixel(shot, x, y).c_str(), "%d,%d,%d", r, g, b) == 3;
}

// A speech bubble's light inside at the pixel (the window's parchment).
bool BubbleAt(const std::string& shot, int x, int y) {
    int r = 0, g = 0, b = 0;
    return PixelColour(shot, x, y, &r, &g, &b) && r >= 220 && g >= 210 && b >= 185 && r > b;
}

// What a screenshot of a service scene shows: the theatre's backdrop (the
// talk room's gilded wall, or the visit's paper screens with the dark alcove)
// and the bubbles above the right speaker and below the left one.
struct SceneShot {
    bool talkRoom, visitRoom, upperBubble, lowerBubble;
};

SceneShot ReadScene(const std::string& shot) {
    SceneShot seen{};
    int r = 0, g = 0, b = 0, ar = 0, ag = 0, ab = 0;
    if (PixelColour(shot, 240, 205, &r, &g, &b) && PixelColour(shot, 385, 205, &ar, &ag, &ab)) {
        seen.talkRoom = r > 190 && g > 150 && g < 200 && b < 110 && ar > 190 && ab < 110;
        seen.visitRoom = r > 215 && g > 215 && b > 200 && ar < 100 && ag < 100 && ab < 100;
    }
    seen.upperBubble = BubbleAt(shot, 430, 150) && BubbleAt(shot, 560, 110);
    seen.lowerBubble = BubbleAt(shot, 120, 385);
    return seen;
}

// A command screen's three windows in a row at y (at x 100, 260 and 375),
// each with the standard frame's top left corner, as the rule screen's window
// at (75, 97) has it.
bool CommandWindowsShown(const std::string& shot, const std::string& rules, int y) {
    for (int x : {100, 260, 375}) {
        if (RegionDifference(shot, x, y, rules, 75, 97, 4, 12) != 0) return false;
    }
    return true;
}

// The recruiting screen's windows stand at y 265.
bool RecruitPersonWindowsShown(const std::string& shot, const std::string& rules) {
    return CommandWindowsShown(shot, rules, 265);
}

// As the young daimyo: "登用" from his castle's menu, his own castle picked in
// the castle choice (the masterless man standing there is in range), the
// man picked, "決定". He sends the nameless officer: the order's scene, then
// the offer's scene with the offer's bubble and the man's answer below it,
// each seen on a screenshot, and the recruiting window again. 0 when every
// step was seen and the game closed cleanly.
int RecruitPersonRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "recruit-person-", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-recruit-person-rules.png";
    // his castle
    if (OpenCastleMenu(w, outDir, "recruit-person-castle-menu").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 290, 324);  // "登用", first of the fifth column
    if (WaitFor(w, outDir, "recruit-person-screen", "the recruiting window", [&](const std::string& shot) { return RecruitPersonWindowsShown(shot, rules); }).empty()) {
        return Fail(pid, "no recruiting window after \"登用\"");
    }
    // "対象": the castles in range, on the map, the recruiting window gone.
    if (ClickAndWait(w, 280, 302, outDir, "recruit-person-castles", "the castles in range").empty())
        return Fail(pid, "no castle choice after \"対象\"");
    Click(w, 330, 250);  // his own castle
    if (WaitShows(w, outDir, "recruit-person-men", "the men standing in his castle", {{3, 3, nullptr}, {320, 240, nullptr}})
            .empty()) {
        return Fail(pid, "no list of the men in his castle");
    }
    Click(w, 60, 47);  // the one man of no house standing there: the recruiting window again
    if (WaitFor(w, outDir, "recruit-person-chosen", "the recruiting window with the man chosen",
                [&](const std::string& shot) { return RecruitPersonWindowsShown(shot, rules); })
            .empty()) {
        return Fail(pid, "no recruiting window after the man was chosen");
    }
    SleepMs(300);
    Click(w, 280, 342);  // "決定"

    bool order = false, answer = false, back = false;
    for (long start = NowMs(); !back && NowMs() - start < kLoadWait;) {
        SleepMs(1200);
        const std::string shot = Shot(w, outDir, "recruit-person-scene");
        const SceneShot seen = ReadScene(shot);
        if (seen.talkRoom && seen.lowerBubble && !order) {
            order = true;
            Shot(w, outDir, "recruit-person-order");
            std::printf("e2e: the order's scene and its bubble shown\n");
        }
        if (seen.visitRoom && seen.upperBubble && seen.lowerBubble && !answer) {
            answer = true;
            Shot(w, outDir, "recruit-person-answer");
            std::printf("e2e: the offer's bubble and the man's answer shown\n");
        }
        back = answer && RecruitPersonWindowsShown(shot, rules);
        if (!back) Click(w, 600, 460);  // the next line
    }
    if (!order) return Fail(pid, "no order scene after \"決定\"");
    if (!answer) return Fail(pid, "no offer and answer in the offer's scene");
    if (!back) return Fail(pid, "the recruiting window did not come back after the offer");
    std::printf("e2e: the recruiting window came back after the offer\n");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed");
}

// The diplomacy screen's windows stand at y 320.
bool DiplomacyWindowsShown(const std::string& shot, const std::string& rules) {
    return CommandWindowsShown(shot, rules, 320);
}

// On a diplomacy screen: "贈金" opens the step pad under the pointer,
// "+1000", and the pad's "決定" gives the amount back to the screen. false
// when the pad or the screen after it did not come.
bool GiveOnStepPad(Window w, const std::string& outDir, const std::string& prefix, const std::string& rules) {
    if (ClickAndWait(w, 280, 377, outDir, prefix + "pad", "the step pad after \"贈金\"").empty()) return false;
    Click(w, 357, 336);  // "+1000"
    SleepMs(400);
    Click(w, 233, 422);  // the pad's "決定"
    const std::string amount =
        WaitFor(w, outDir, prefix + "amount", "the diplomacy screen after the pad",
                [&](const std::string& shot) { return DiplomacyWindowsShown(shot, rules); });
    if (!amount.empty()) SleepMs(300);
    return !amount.empty();
}

// As the young daimyo: "音物" from his castle's menu, the first house of the
// list, 1000 gold on the step pad, "決定". The nameless envoy goes: the
// order's scene, the envoy before the other house's lord, and his closing
// line, each on a screenshot, then the diplomacy screen again. 0 when every
// step was seen and the game closed cleanly.
int DiplomacyGiftRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "gift-", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-gift-rules.png";
    // his castle
    if (OpenCastleMenu(w, outDir, "gift-castle-menu").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 95, 324);  // "音物", first of the second column
    if (WaitFor(w, outDir, "gift-screen", "the diplomacy screen", [&](const std::string& shot) { return DiplomacyWindowsShown(shot, rules); }).empty()) {
        return Fail(pid, "no diplomacy screen after \"音物\"");
    }
    Click(w, 280, 357);  // "対象": the house list
    if (WaitShows(w, outDir, "gift-houses", "the house list", {{3, 3, nullptr}, {320, 240, nullptr}}).empty()) {
        return Fail(pid, "no house list");
    }
    Click(w, 30, 47);  // the first house
    if (WaitFor(w, outDir, "gift-chosen", "the chosen house's panel", [&](const std::string& shot) {
            return RegionDifference(shot, 60, 170, rules, 75, 97, 4, 12) == 0;
        }).empty()) {
        return Fail(pid, "no house panel after the house was picked");
    }
    SleepMs(300);
    if (!GiveOnStepPad(w, outDir, "gift-", rules)) return Fail(pid, "no 1000 given on the step pad");
    Click(w, 280, 447);  // "決定"

    // Each click brings the next line: the order (the lord below, then the
    // envoy above), then at the other castle the envoy alone above for his
    // greeting and his proposal (a shot may miss one of them) and, last, for
    // his closing line.
    bool order = false, back = false;
    int envoyAlone = 0;
    for (long start = NowMs(); !back && NowMs() - start < kLoadWait;) {
        SleepMs(1200);
        const std::string shot = Shot(w, outDir, "gift-scene");
        const SceneShot seen = ReadScene(shot);
        if (seen.talkRoom && seen.lowerBubble && !order) {
            order = true;
            Shot(w, outDir, "gift-order");
            std::printf("e2e: the order's scene and its bubble shown\n");
        } else if (order && seen.talkRoom && seen.upperBubble && !seen.lowerBubble) {
            Shot(w, outDir, ++envoyAlone == 1 ? "gift-envoy" : "gift-result");
            if (envoyAlone == 1) std::printf("e2e: the envoy before the other house's lord shown\n");
        }
        back = envoyAlone > 0 && DiplomacyWindowsShown(shot, rules);
        if (!back) Click(w, 600, 460);  // the next line
    }
    if (!order) return Fail(pid, "no order scene after \"決定\"");
    if (envoyAlone == 0) return Fail(pid, "no envoy scene");
    if (envoyAlone < 2) return Fail(pid, "no closing line of the envoy after his proposal");
    if (!back) return Fail(pid, "the diplomacy screen did not come back after the mission");
    std::printf("e2e: the envoy's closing line shown, the diplomacy screen back\n");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed");
}

// A bubble's parchment anywhere in the band of rows below the figures,
// where the representative of a local power speaks.
bool LowerBandBubble(const std::string& shot) {
    for (int y = 330; y <= 420; y += 15)
        for (int x = 60; x <= 520; x += 20)
            if (BubbleAt(shot, x, y)) return true;
    return false;
}

// As the young daimyo: "諸勢力" from his castle's menu, the first power of
// the list, a gift of 1000 on the step pad, "決定". The nameless envoy goes:
// the order's scene in the talk room, then, before another backdrop, the
// power's representative greets him below the figures; then the request
// screen again. 0 when every step was seen and the game closed cleanly.
int PowerGiftRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "power-", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-power-rules.png";
    // his castle
    if (OpenCastleMenu(w, outDir, "power-castle-menu").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 100, 457);  // "諸勢力", eighth of the second column
    if (WaitFor(w, outDir, "power-screen", "the local-power request screen", [&](const std::string& shot) { return DiplomacyWindowsShown(shot, rules); }).empty()) {
        return Fail(pid, "no request screen after \"諸勢力\"");
    }
    Click(w, 240, 227);  // "対象１": the list of powers
    if (WaitShows(w, outDir, "power-list", "the list of powers", {{3, 3, nullptr}, {320, 240, nullptr}}).empty())
        return Fail(pid, "no list of powers");
    Click(w, 40, 47);  // the first power, never greyed: the list puts those in reach first
    if (WaitFor(w, outDir, "power-chosen", "the request screen with the power chosen",
                [&](const std::string& shot) { return DiplomacyWindowsShown(shot, rules); })
            .empty()) {
        return Fail(pid, "no request screen after the power was chosen");
    }
    SleepMs(300);
    if (!GiveOnStepPad(w, outDir, "power-", rules)) return Fail(pid, "no 1000 given on the step pad");
    Click(w, 280, 447);  // "決定"

    bool order = false, greeted = false, back = false;
    for (long start = NowMs(); !back && NowMs() - start < kLoadWait;) {
        SleepMs(1200);
        const std::string shot = Shot(w, outDir, "power-scene");
        const SceneShot seen = ReadScene(shot);
        if (seen.talkRoom && seen.lowerBubble && !order) {
            order = true;
            Shot(w, outDir, "power-order");
            std::printf("e2e: the order's scene shown\n");
        } else if (order && !greeted && !seen.talkRoom && LowerBandBubble(shot)) {
            greeted = true;
            Shot(w, outDir, "power-greeting");
            std::printf("e2e: the representative's line shown\n");
        }
        back = greeted && DiplomacyWindowsShown(shot, rules);
        if (!back) Click(w, 600, 460);  // the next line
    }
    if (!order) return Fail(pid, "no order scene after \"決定\"");
    if (!greeted) return Fail(pid, "no line of the power's representative");
    if (!back) return Fail(pid, "the request screen did not come back after the envoy's visit");
    std::printf("e2e: the request screen back\n");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed");
}

// The theatre of a conversation scene with the council backdrop: its top
// strip, above every figure and under every bubble, as the picture has it.
bool CouncilTheatreShown(const std::string& shot, const std::string& backdrop) {
    return RegionDifference(shot, 222, 190, "png:" + backdrop, 2, 0, 80, 7) == 0;
}

bool PlayerScreenBack(const std::string& shot, const std::string& rules) {
    return PlayerScreenShown(shot, rules, 5, "the player's screen") ||
           PlayerScreenShown(shot, rules, 370, "the player's screen");
}

// RETURN held a while answers a page or a line each frame.
void HoldReturn() {
    Run("xdotool keydown Return");
    SleepMs(1500);
    Run("xdotool keyup Return");
}

// Another house's envoy at the player's castle: while he speaks in the
// reception room, RETURN held a moment moves his lines on; when the proposal window waits
// for an answer (its light inside on both sides of the row of answers and at
// its top left), "拒否" is clicked. true when the envoy was answered.
bool AnswerEnvoy(Window w, const std::string& shot) {
    const auto light = [&](int x, int y) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(Pixel(shot, x, y).c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
        return r >= 220 && g >= 210 && b >= 185 && r > b;
    };
    if (light(115, 160) && light(115, 335) && light(295, 335)) {
        std::printf("e2e: another house's proposal refused\n");
        SteadyClick(w, 196, 348);
        return true;
    }
    if (Pixel(shot, 230, 200) == "214,176,74" && Pixel(shot, 225, 280) == "200,190,120") {
        // Held a few frames only: a window after the scene must not go unseen.
        Run("xdotool keydown Return sleep 0.3 keyup Return");
        return true;
    }
    return false;
}

// The system menu's "行動終了" (the last of a daimyo's ten entries) and "はい"
// of "ターンを終了しますか？", which stands in the menu's place. false when
// the menu or the question did not come (a right click may have closed a
// notice instead).
bool EndTurn(Window w, const std::string& outDir) {
    bool menu = false;
    for (int tries = 0; tries < 4 && !menu; ++tries) {
        menu = SystemMenuShown(Shot(w, outDir, "system-menu"));
        if (!menu) {
            Click(w, 100, 400, 3);
            menu = !WaitFor(w, outDir, "system-menu", "the system menu", SystemMenuShown, 10000).empty();
        }
    }
    if (!menu) return false;
    SleepMs(300);
    Click(w, 230, 327);
    if (WaitFor(w, outDir, "end-turn", "\"ターンを終了しますか？\"", [](const std::string& shot) {
            return NoticeAtCentre(shot) && !SystemMenuShown(shot);
        }).empty())
        return false;
    SleepMs(300);
    Click(w, 255, 262);
    return true;
}

bool CopyGameWithSlot(const std::string& self, const std::string& game, const std::string& folder,
                      const std::string& slotKind);
Window LoadFirstSlot(Display* d, const std::string& folder, const std::string& outDir, const std::string& prefix,
                     pid_t* pid);

// The second scenario as its young daimyo: a new game shows his screen (the
// reference for his windows), then a slot of that start with every other
// house cold to his and the computer's battles not shown ("quiet") is
// loaded from the title, so that his month passes without envoys. His turns
// are ended until the first month end, when the invader's ambush tells its
// first pages and opens its war council in the theatre; everything is
// clicked through until the player's screen is back. The window is closed at
// the end.
int PlayTheFirstHistoricalEvent(Display* d, const std::string& self, const std::string& game,
                                const std::string& outDir) {
    const std::string gameFolder = game.substr(0, game.find_last_of('/'));
    const std::string backdrop = gameFolder + "/gdata/ehai00.gdat";
    const std::string rules = outDir + "/e2e-event-rules.png";
    pid_t pid = 0;
    Window w = NewGameOnMap(d, game, outDir, "event-", &pid, 2);
    if (w == 0) return 1;
    SendDeleteWindow(d, w);
    if (WaitExit(pid, 30000, "the window was closed after the new game") != 0) return 1;
    const std::string folder = outDir + "/event-game";
    if (!CopyGameWithSlot(self, game, folder, "quiet")) return Fail(0, "the quiet slot was not written");
    w = LoadFirstSlot(d, folder, outDir, "event", &pid);
    if (w == 0) return 1;
    if (WaitFor(w, outDir, "event-map", "the strategy-turn screen after the load",
                [&](const std::string& shot) { return PlayerScreenBack(shot, rules); }, kLoadWait)
            .empty())
        return Fail(pid, "no strategy-turn screen after the load");
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    int pages = 0;
    std::string lastLook;
    int sameLooks = 0;
    bool council = false;
    bool back = false;
    for (long start = NowMs(); !back && NowMs() - start < kTurnsWait;) {
        SleepMs(400);
        const std::string shot = Shot(w, outDir, "event-now");
        // The council's theatre before an envoy: RETURN must not pass it unseen.
        if (!council && CouncilTheatreShown(shot, backdrop)) {
            council = true;
            Run("cp '" + shot + "' '" + outDir + "/e2e-event-council.png'");
            std::printf("e2e: the war council shown after %d pages\n", pages);
            HoldReturn();
            continue;
        }
        if (AnswerEnvoy(w, shot)) continue;
        if (SystemMenuShown(shot)) {
            Click(w, 320, 400, 3);  // a right click that found no question
            continue;
        }
        const bool playerScreen = PlayerScreenBack(shot, rules);
        if (council) {
            back = playerScreen;
            if (!back) HoldReturn();
            continue;
        }
        if (playerScreen) {
            EndTurn(w, outDir);  // another phase of the month
            continue;
        }
        // A screen the clicks do not move on is a question of the month end
        // (a merchant at the door): a right click answers it "いいえ".
        const std::string look = Run("identify -format '%#' '" + shot + "'");
        sameLooks = look == lastLook ? sameLooks + 1 : 0;
        lastLook = look;
        if (sameLooks >= 3) {
            Click(w, 630, 470, 3);
            sameLooks = 0;
            continue;
        }
        if (IsParchment(shot, 320, 240)) {
            Run("cp '" + shot + "' '" + outDir + "/e2e-event-page" + std::to_string(pages) + ".png'");
            ++pages;
        }
        Click(w, 630, 470);  // the next page or line
    }
    if (!council) return Fail(pid, "the war council of the ambush never showed");
    if (pages == 0) return Fail(pid, "no page before the war council");
    if (!back) return Fail(pid, "the map did not come back after the event");
    std::printf("e2e: the map came back after the event\n");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed after the event");
}

bool TitleShown(const std::string& shot) {
    return Pixel(shot, 10, 10) == kTitleGrey && Pixel(shot, 630, 470) == kTitleGrey;
}

// A message window or page over the middle of the screen: the light inside
// of a window at its centre.
bool WindowAtCentre(const std::string& shot) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(Pixel(shot, 320, 240).c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
    return r >= 220 && g >= 210 && b >= 185 && r > b;
}

// A message window or a yes/no question over the middle of the screen: its
// parchment shows somewhere down the middle column, whatever its text covers.
bool NoticeAtCentre(const std::string& shot) {
    const std::string column = Run("convert '" + shot + "' -crop 1x81+320+200 +repage -depth 8 txt:-");
    for (size_t at = column.find(": ("); at != std::string::npos; at = column.find(": (", at + 1)) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(column.c_str() + at, ": (%d,%d,%d", &r, &g, &b) == 3 && r >= 220 && g >= 210 &&
            b >= 185 && r > b) {
            return true;
        }
    }
    return false;
}

// The system menu over the map: its two columns of light, the dark rule
// between them.
bool SystemMenuShown(const std::string& shot) {
    const auto light = [&](int x, int y) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(Pixel(shot, x, y).c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
        return r >= 220 && g >= 210 && b >= 185 && r > b;
    };
    return light(310, 140) && light(310, 335) && light(435, 140) && light(435, 335) && !light(320, 240);
}

// Closes a notice of the computer turns or the month end with a right click,
// which also answers a question "いいえ" (a travelling merchant's offer, say).
void DismissNoticeAtCentre(Window w, const std::string& shot) {
    if (NoticeAtCentre(shot)) Click(w, 320, 240, 3);
}

// A copy of the game folder whose saves are its own; false when it failed.
bool CopyGameFolder(const std::string& game, const std::string& folder) {
    const std::string from = game.substr(0, game.find_last_of('/'));
    std::string copy = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp '" + game + "' '" + folder +
                       "/torvane' && ln -s '" + from + "/sdata' '" + folder + "/sdata'";
    for (const char* sub : {"data", "gdata", "mdata", "music", "se", "savedata"})
        copy += std::string(" && cp -r '") + from + "/" + sub + "' '" + folder + "/" + sub + "'";
    return std::system(copy.c_str()) == 0;
}

// A copy of the game folder with slot 1 written by the game's own save
// routine (the torvane_e2e_slot tool beside this program; slotKind as it takes
// it after the folder). false when either fails.
bool CopyGameWithSlot(const std::string& self, const std::string& game, const std::string& folder,
                      const std::string& slotKind) {
    const std::string tools = self.substr(0, self.find_last_of('/') + 1);
    if (!CopyGameFolder(game, folder)) return false;
    return std::system(("'" + tools + "torvane_e2e_slot' '" + folder + "' " + slotKind).c_str()) == 0;
}

// On the title: "続きから始める", the first slot's "記録" and "はい"; the
// game then loads. false when the slots or the question did not come.
bool LoadFirstSlotFromTitle(Window w, const std::string& outDir, const std::string& prefix) {
    // "続きから始める"
    if (ClickAndWait(w, 280, 367, outDir, prefix + "-slots", "the saved games after \"続きから始める\"").empty())
        return false;
    Click(w, 232, 159);  // "記録" of the first slot
    if (WaitFor(w, outDir, prefix + "-load", "\"この記録を読み込みますか？\"", NoticeAtCentre).empty()) return false;
    SleepMs(300);
    Click(w, 240, 262);  // "はい"
    return true;
}

// The copied game started and its slot 1 loaded from the title: its window,
// 0 after a failure (reported).
Window LoadFirstSlot(Display* d, const std::string& folder, const std::string& outDir, const std::string& prefix,
                     pid_t* pid) {
    *pid = StartGame(folder + "/torvane");
    if (*pid < 0) {
        Fail(0, "cannot start the copied game");
        return 0;
    }
    Window w = WaitForWindow(d, *pid);
    if (w == 0) {
        Fail(*pid, "no window for the copied game");
        return 0;
    }
    if (WaitFor(w, outDir, prefix + "-title", "the title menu", TitleShown, kLoadWait).empty()) {
        Fail(*pid, "no title menu in the copied game");
        return 0;
    }
    SleepMs(500);  // the menu answers once the fade is over
    if (!LoadFirstSlotFromTitle(w, outDir, prefix)) {
        Fail(*pid, "the first slot could not be loaded from the title");
        return 0;
    }
    return w;
}

// The realm won: a slot written by the game's own save routine (the
// unification_slot tool, beside this program) into a copy of the game
// folder is loaded from the title; the player ends his turn, the next phase
// change finds his house over every other, and the unification messages and
// his epilogue lead back to the title.
int RunUnificationEnding(Display* d, const std::string& self, const std::string& game, const std::string& outDir) {
    const std::string folder = outDir + "/unification-game";
    if (!CopyGameWithSlot(self, game, folder, "")) return Fail(0, "the realm-won slot was not written");
    pid_t pid = 0;
    const Window w = LoadFirstSlot(d, folder, outDir, "unification", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-rules.png";
    if (WaitFor(w, outDir, "unification-map", "the strategy-turn screen after the load",
                [&](const std::string& shot) { return PlayerScreenBack(shot, rules); }, kLoadWait)
            .empty())
        return Fail(pid, "no strategy-turn screen after the load");
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");

    // Each window is seen before it is clicked away; the clicks fall where
    // the title menu has nothing.
    int windows = 0;
    bool title = false;
    for (long start = NowMs(); !title && NowMs() - start < kTurnsWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "unification-ending");
        title = TitleShown(shot);
        if (title) break;
        if (AnswerEnvoy(w, shot)) continue;
        if (WindowAtCentre(shot) && ++windows == 1) Run("cp '" + shot + "' '" + outDir + "/e2e-unification-message.png'");
        Click(w, 630, 20);
    }
    std::printf("e2e: %d message windows and pages before the title\n", windows);
    if (!title) return Fail(pid, "the unification ending did not lead back to the title");
    if (windows < 3) return Fail(pid, "too few unification messages and epilogue pages");
    std::printf("e2e: the unification ending came back to the title\n");
    SendDeleteWindow(d, w);
    const int exited = WaitExit(pid, 30000, "the window was closed after the ending");
    Run("rm -rf '" + folder + "'");
    return exited;
}

// The uprising at the player's castle: a slot written by the game's own save
// routine, whose player's castle is restless, is loaded from the title; the
// turn is ended, the tactics phase opens with the warning and "どうしますか？",
// "説得する" opens the persuasion screen, "決定" sends the nameless envoy
// through the scene, and the player's screen comes back.
int UprisingRun(Display* d, const std::string& self, const std::string& game, const std::string& outDir) {
    const std::string folder = outDir + "/uprising-game";
    if (!CopyGameWithSlot(self, game, folder, "uprising")) return Fail(0, "the restless slot was not written");
    pid_t pid = 0;
    const Window w = LoadFirstSlot(d, folder, outDir, "uprising", &pid);
    if (w == 0) return 1;
    // The strategy map with its command bar, the slot loaded.
    if (WaitFor(w, outDir, "uprising-map", "the strategy-turn screen after the load",
                [](const std::string& shot) { return CommandBarBrightness(shot) > 20; }, kLoadWait)
            .empty())
        return Fail(pid, "no strategy-turn screen after the load");
    SleepMs(500);
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");

    // A message window first, then the question's taller window; the
    // computer's turns in between are clicked through where nothing waits.
    bool warned = false, asked = false;
    for (long start = NowMs(); !asked && NowMs() - start < kTurnsWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "uprising-opening");
        if (AnswerEnvoy(w, shot)) continue;
        // Below the one line of a message; the question's window reaches lower.
        const bool window = IsParchment(shot, 375, 256);
        asked = window && IsParchment(shot, 375, 286);
        if (asked) {
            Run("cp '" + shot + "' '" + outDir + "/e2e-uprising-question.png'");
        } else if (window) {
            if (!warned) Run("cp '" + shot + "' '" + outDir + "/e2e-uprising-warning.png'");
            warned = true;
            Click(w, 630, 20);
        }
    }
    if (!warned) return Fail(pid, "no warning before the question");
    if (!asked) return Fail(pid, "the question never came");
    Click(w, 290, 232);  // "説得する"
    // The envoy's window and the castle's stocks beside it.
    const std::string screen = WaitFor(w, outDir, "uprising-persuasion", "the persuasion screen", [](const std::string& shot) {
        return IsParchment(shot, 200, 300) && IsParchment(shot, 460, 225);
    });
    if (screen.empty()) return Fail(pid, "the persuasion screen did not open");
    SleepMs(300);
    Click(w, 199, 292);  // "決定"
    if (WaitFor(w, outDir, "uprising-scene", "the scene after the envoy was sent, the stocks gone",
                [](const std::string& shot) { return !IsParchment(shot, 460, 225); })
            .empty())
        return Fail(pid, "no scene after the envoy was sent");

    // The lines are clicked away until the player's window is back, with
    // the standard frame's corner as the persuasion screen drew it.
    bool back = false;
    for (long start = NowMs(); !back && NowMs() - start < kLoadWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "uprising-after");
        back = RegionDifference(shot, 5, 5, screen, 165, 175, 4, 12) == 0 ||
               RegionDifference(shot, 370, 5, screen, 165, 175, 4, 12) == 0;
        if (back) Run("cp '" + shot + "' '" + outDir + "/e2e-uprising-back.png'");
        if (!back) Click(w, 630, 470);
    }
    if (!back) return Fail(pid, "the map did not come back after the persuasion");
    std::printf("e2e: the persuaded uprising gave the map back\n");
    SendDeleteWindow(d, w);
    const int exited = WaitExit(pid, 30000, "the window was closed after the uprising");
    Run("rm -rf '" + folder + "'");
    return exited;
}

// A cell the additive marks of a unit's reach brightened between two
// pictures of the battle map, at the rim of the reach (farthest from the
// middle of the brightened cells); false when none was brightened. A point
// counts only with its four neighbours 8 pixels away brightened too, so it
// lies well inside its cell; a red one is a unit's mark, never a cell in
// reach. Heading north, the topmost such cell instead. The cell around
// (skipX, skipY), where the unit itself stands, is passed over. Every
// heading scores a cell at zero or more: a negative best means none was left.
enum Heading { headingRim, headingNorth };
bool FindMarkedCell(const std::string& marked, const std::string& plain, int* x, int* y, Heading heading = headingRim,
                    int skipX = -100, int skipY = -100) {
    const std::string out = Run("convert '" + marked + "' '" + plain +
                                "' -sample 80x60! -fx 'u.r-u.g>0.2 ? 1 : (u.r+u.g+u.b-v.r-v.g-v.b)/3' -depth 8 txt:- | tail -n +2");
    static bool lit[60][80];
    std::memset(lit, 0, sizeof lit);
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        int cx = 0, cy = 0, v = 0;
        if (std::sscanf(out.c_str() + at, "%d,%d: (%d", &cx, &cy, &v) == 3 && cx >= 0 && cx < 80 && cy >= 0 &&
            cy < 60) {
            lit[cy][cx] = v >= 8 && v <= 110;
        }
        at = end + 1;
    }
    int count = 0, sumX = 0, sumY = 0;
    for (int cy = 8; cy < 52; ++cy)
        for (int cx = 1; cx < 79; ++cx)
            if (lit[cy][cx] && lit[cy - 1][cx] && lit[cy + 1][cx] && lit[cy][cx - 1] && lit[cy][cx + 1]) {
                ++count;
                sumX += cx;
                sumY += cy;
            }
    if (count < 8) return false;
    int best = -100000;
    for (int cy = 8; cy < 52; ++cy)
        for (int cx = 1; cx < 79; ++cx)
            if (lit[cy][cx] && lit[cy - 1][cx] && lit[cy + 1][cx] && lit[cy][cx - 1] && lit[cy][cx + 1]) {
                if (std::abs(cx * 8 + 4 - skipX) < 24 && std::abs(cy * 8 + 4 - skipY) < 24) continue;
                const int far = heading == headingNorth ? 60 - cy
                                                        : std::abs(cx * count - sumX) + std::abs(cy * count - sumY);
                if (far > best) {
                    best = far;
                    *x = cx * 8 + 4;
                    *y = cy * 8 + 4;
                }
            }
    return best >= 0;
}

// The weather and day panel of the battle map, at the top or the bottom
// (away from the pointer): a window's light inside between its two rows of
// text, where no count of soldiers or rice reaches.
bool BattlePanelShown(const std::string& shot) { return IsParchment(shot, 450, 30) || IsParchment(shot, 450, 450); }

// The battle map's tiles: the middle of the field is neither black nor a window.
bool BattleFieldShown(const std::string& shot) {
    int r = 0, g = 0, b = 0;
    return PixelColour(shot, 320, 200, &r, &g, &b) && r + g + b > 60 && !(r >= 220 && g >= 210 && b >= 185);
}

// The pulse over the acting unit's cell: red added between a picture of his
// turn and one of the map drawn without it (under a question), where the
// white marks of his reach add as much to every colour and the pure red
// sight over an enemy in reach keeps little green; the panels at the
// top and the pointer at the bottom right stand outside. Its middle, false
// when no pulse was seen. Beside the window: a banner the question's window
// hides counts as red added too, so what lies under the window counts only
// when no pulse is seen around it.
bool FindPulse(const std::string& marked, const std::string& plain, int* x, int* y, bool besideWindow = false) {
    const std::string out = Run("convert '" + marked + "' '" + plain +
                                "' -sample 80x60! -fx '(u.g>0.35)*min(u.r-v.r-u.g+v.g,u.r-v.r-u.b+v.b)+0.5' -depth 8 txt:- | tail -n +2");
    int count = 0, sumX = 0, sumY = 0, under = 0, underX = 0, underY = 0;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        int cx = 0, cy = 0, v = 0;
        if (std::sscanf(out.c_str() + at, "%d,%d: (%d", &cx, &cy, &v) == 3 && cy >= 9 && cy < 55 && cx < 75 && v >= 160) {
            if (besideWindow && cx >= 28 && cx <= 51 && cy >= 24 && cy <= 35) {
                ++under;
                underX += cx;
                underY += cy;
            } else {
                ++count;
                sumX += cx;
                sumY += cy;
            }
        }
        at = end + 1;
    }
    if (count < 2) {
        count += under;
        sumX += underX;
        sumY += underY;
    }
    std::printf("e2e: %d cells of the pulse seen\n", count);
    if (count < 2) return false;
    *x = sumX * 8 / count + 4;
    *y = sumY * 8 / count + 4;
    return true;
}

// The question whether to start an engagement: its small window in the
// middle, under the place where a plain question's window begins.
bool EngagementAskShown(const std::string& shot) {
    return IsParchment(shot, 320, 240) && IsParchment(shot, 270, 265) && !IsParchment(shot, 320, 200);
}

// One of his units withdraws on its turn, the unit's pulse at (x, y):
// "自部隊情報" of its cell opens the unit's command menu at the pointer (in
// a base the cell offers three entries in a menu centred on the pointer,
// "自部隊情報" the middle one), "退却" and "はい". False when the menu did
// not open or "退却" was greyed (his turn is then ended).
bool WithdrawUnit(Window w, const std::string& outDir, int x, int y, int withdrawn) {
    const int menuX = x < 560 ? x : 560, menuY = y < 315 ? y : 315;
    const auto menuShown = [&](const std::string& shot) { return IsParchment(shot, menuX + 65, menuY + 30); };
    bool menu = false;
    for (int tries = 0; tries < 2 && !menu; ++tries) {
        Click(w, x, y);
        menu = !WaitFor(w, outDir, "war-command-menu", "his unit's command menu", menuShown, 15000).empty();
    }
    if (!menu) {
        Click(w, 630, 470, 3);  // whatever opened closes
        return false;
    }
    const std::string name = "war-command-menu" + std::to_string(withdrawn);
    Run("cp '" + outDir + "/e2e-war-command-menu.png' '" + outDir + "/e2e-" + name + ".png'");
    Click(w, menuX + 24, menuY + 57);  // "退却", third of the menu
    if (WaitFor(w, outDir, "war-retreat-ask" + std::to_string(withdrawn), "\"この部隊を退却させますか？\"",
                WindowAtCentre, 8000)
            .empty()) {
        // "退却" is greyed on a day the unit has moved or acted: the menu
        // closes and his turn ends ("はい" of "行動を終了しますか？"), to
        // withdraw on another day.
        Click(w, 630, 470, 3);
        SleepMs(700);
        Click(w, 630, 470, 3);
        SleepMs(700);
        Click(w, 255, 262);
        SleepMs(800);
        return false;
    }
    Click(w, 240, 262);  // "はい" of "この部隊を退却させますか？"
    SleepMs(800);
    return true;
}

// The days after his first move: every other unit takes its turn; an
// engagement the enemy opens against him is left to the automatic fight (a
// right click). Each of his units withdraws on its next turn, on a day it
// has not moved ("退却" of its command menu; on a day it has, his turn
// ends); the commander's withdrawal takes his whole side along: the battle
// ends, and the strategy map comes back with the turn going on. Unless
// mustWithdraw, a battle ended by victory first ends the road as well.
// 0 when the strategy map came back.
int WithdrawUntilMapBack(Window w, pid_t pid, const std::string& outDir, const std::string& rules,
                         bool mustWithdraw) {
    int fights = 0, withdrawn = 0;
    bool back = false;
    for (long start = NowMs(); !back && NowMs() - start < kTurnsWait;) {
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(700);
        const std::string marked = Shot(w, outDir, "war-day");
        back = (withdrawn > 0 || !mustWithdraw) && PlayerScreenBack(marked, rules);
        if (back) {
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-strategy-map.png'");
            break;
        }
        if (EngagementAskShown(marked)) {
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-engagement-ask.png'");
            std::printf("e2e: the engagement window shown\n");
            ++fights;
        }
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string plain = Shot(w, outDir, "war-day-ask");
        if (!WindowAtCentre(plain)) continue;
        int unitX = 0, unitY = 0;
        const bool his = FindPulse(marked, plain, &unitX, &unitY);
        Click(w, 320, 262);  // "いいえ", or the message closes
        SleepMs(500);
        if (his && WithdrawUnit(w, outDir, unitX, unitY, withdrawn)) {
            std::printf("e2e: his unit at (%d, %d) withdrew from its command menu\n", unitX, unitY);
            ++withdrawn;
        }
    }
    std::printf("e2e: %d of his units withdrew; %d engagements\n", withdrawn, fights);
    if (withdrawn == 0 && mustWithdraw) return Fail(pid, "no unit of his withdrew");
    if (!back) return Fail(pid, "the strategy map did not come back after the withdrawal");
    std::printf("e2e: the strategy map came back after the retreat\n");
    return 0;
}

// The days after his first move as WithdrawUntilMapBack plays them; the
// window is closed at the end.
int WarRoadLaterDays(Display* d, Window w, pid_t pid, const std::string& outDir, const std::string& rules,
                     bool mustWithdraw) {
    if (WithdrawUntilMapBack(w, pid, outDir, rules, mustWithdraw) != 0) return 1;
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed after the war");
}

int LaunchWar(Window w, pid_t pid, const std::string& outDir, const std::string& prefix, int targetX,
              int targetY);

// From the strategy map into the battle: the turn ended, in the tactics
// phase the war menu at his castle (in the middle of the view), "合戦"; on
// the sortie screen "全自動編成", "目標" on the target's icon (by default
// 稲葉山城, the second scenario's neighbour of another house, bound to his
// by no treaty), "出陣"; "援軍と参謀設定" closed with "終了",
// "直接采配を取りますか？" answered "はい"; the battle map with its tiles and
// the weather and day panel. 0 when every step was seen.
int OpenBattleMap(Window w, pid_t pid, const std::string& outDir, const std::string& rules,
                  const std::string& prefix, int targetX = 329, int targetY = 137) {
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    bool tactics = false;
    for (long start = NowMs(); !tactics && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, prefix + "tactics");
        tactics = PlayerScreenBack(shot, rules);
        if (!tactics) AnswerEnvoy(w, shot);
    }
    if (!tactics) return Fail(pid, "the player's screen did not come back in the tactics phase");
    return LaunchWar(w, pid, outDir, prefix, targetX, targetY);
}

// The sortie screen's window of funds and "出陣" at its bottom right.
bool SortieShown(const std::string& shot) { return IsParchment(shot, 470, 330); }

// From the composed sortie screen onto the battle map: "目標" shows the
// castles on the map, the one at (targetX, targetY) is picked and the sortie
// screen comes back; "出陣"; "援軍と参謀設定" closed with "終了";
// "直接采配を取りますか？" answered "はい"; the battle map with its tiles
// and the weather and day panel. 0 when every step was seen.
int SortieToBattleMap(Window w, pid_t pid, const std::string& outDir, const std::string& prefix, int targetX,
                      int targetY) {
    Click(w, 484, 428);  // "目標"
    if (WaitFor(w, outDir, prefix + "targets", "the castles on the map after \"目標\"",
                [](const std::string& shot) { return !SortieShown(shot) && !IsParchment(shot, 375, 250); })
            .empty())
        return Fail(pid, "no castles to aim at after \"目標\"");
    SleepMs(300);
    Click(w, targetX, targetY);
    if (WaitFor(w, outDir, prefix + "target", "the sortie screen with its target", SortieShown).empty())
        return Fail(pid, "the sortie screen did not come back with the target");
    SleepMs(300);
    Click(w, 434, 448);  // "出陣"
    if (WaitFor(w, outDir, prefix + "setup", "\"援軍と参謀設定\"", [](const std::string& shot) {
            return IsParchment(shot, 375, 250) && !SortieShown(shot);
        }).empty())
        return Fail(pid, "no \"援軍と参謀設定\" window after \"出陣\"");
    SleepMs(300);
    // "終了": the question takes the window's place.
    if (ClickAndWait(w, 284, 287, outDir, prefix + "direct", "\"直接采配を取りますか？\"").empty() ||
        WaitFor(w, outDir, prefix + "direct", "\"直接采配を取りますか？\"", NoticeAtCentre).empty())
        return Fail(pid, "no question whether to direct the battle");
    Click(w, 255, 262);  // "はい"
    if (WaitFor(w, outDir, prefix + "field", "the battle map with its weather and day panel", [](const std::string& shot) {
            return BattleFieldShown(shot) && BattlePanelShown(shot);
        }, kLoadWait).empty())
        return Fail(pid, "no battle map after \"はい\"");
    return 0;
}

// In the tactics phase, the war menu at the player's castle in the middle
// of the map, "合戦"; the sortie screen's "全自動編成", "目標" on the castle
// at (targetX, targetY), "出陣"; "援軍と参謀設定" closed with "終了",
// "直接采配を取りますか？" answered "はい"; the battle map with its tiles
// and the weather and day panel. 0 when every step was seen.
int LaunchWar(Window w, pid_t pid, const std::string& outDir, const std::string& prefix, int targetX,
              int targetY) {
    // his castle
    if (OpenCastleMenu(w, outDir, prefix + "menu").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 29, 324);  // "合戦", first of the war menu
    if (WaitFor(w, outDir, prefix + "sortie", "the sortie screen", [&](const std::string& shot) { return IsParchment(shot, 470, 330); }).empty()) return Fail(pid, "no sortie screen after \"合戦\"");
    // "全自動編成": the units' rows fill in.
    if (ClickAndWait(w, 360, 448, outDir, prefix + "composed", "the units composed").empty())
        return Fail(pid, "no units composed by \"全自動編成\"");
    return SortieToBattleMap(w, pid, outDir, prefix, targetX, targetY);
}

// A new game on the second scenario as its young daimyo, taken onto the
// battle map of his war. The game's window, or 0 when a step failed (the game
// is then ended).
Window WarOnBattleMap(Display* d, const std::string& game, const std::string& outDir, pid_t* pid) {
    const Window w = NewGameOnMap(d, game, outDir, "war-", pid, 2);
    if (w == 0) return 0;
    return OpenBattleMap(w, *pid, outDir, outDir + "/e2e-war-rules.png", "war-") == 0 ? w : 0;
}

// His unit, its turn shown in marked, goes to the cell at (goalX, goalY) in
// its reach: a click shows the route ("この場所に移動"), a second walks it,
// until the goal cell shows his icon; a right click there asks
// "行動を終了しますか？" and "はい" ends his turn. false when a step did not
// come.
bool MoveAndEndTurn(Window w, const std::string& outDir, const std::string& prefix, const std::string& marked,
                    int goalX, int goalY) {
    if (ClickAndWait(w, goalX, goalY, outDir, prefix + "route", "the route to the goal cell", 1, 200).empty())
        return false;
    Click(w, goalX, goalY);  // the unit walks the route
    if (WaitFor(w, outDir, prefix + "moved", "his unit's icon on the goal cell", [&](const std::string& shot) {
            const long changed =
                RegionDifference(shot, goalX - 12, goalY - 12, marked, goalX - 12, goalY - 12, 24, 24);
            std::printf("e2e: the goal cell changed in %ld pixels after the walk\n", changed);
            return changed >= 100;
        }).empty())
        return false;
    SleepMs(1000);  // the walk's last steps
    Click(w, goalX, goalY, 3);
    if (WaitFor(w, outDir, prefix + "end-turn", "\"行動を終了しますか？\"", WindowAtCentre).empty()) return false;
    SleepMs(300);
    Click(w, 255, 262);  // "はい"
    return true;
}

// A war led by the player: the second scenario's young daimyo, in the
// tactics phase, opens the war menu at 宮浜城, "合戦"; on the sortie screen
// "全自動編成", "目標" on 稲葉山城 (the neighbour of another house, bound to
// his by no treaty in that scenario), "出陣"; "援軍と参謀設定" closed with
// "終了", "直接采配を取りますか？" answered "はい". The battle map stands with
// its tiles and the weather and day panel; his unit moves, then on the later
// days his units withdraw until the commander's withdrawal ends the battle
// and the strategy map comes back. TORVANE_SEED makes every draw the same
// from run to run.
int WarRoadRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = WarOnBattleMap(d, game, outDir, &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-war-rules.png";

    // His unit's turn: the cells in his reach are brightened. A right click
    // asks "行動を終了しますか？" over the map drawn without them; "いいえ"
    // keeps the turn. The brightened cell at the rim of his reach is where he
    // goes.
    int goalX = 0, goalY = 0;
    std::string marked;
    for (long start = NowMs(); goalX == 0 && NowMs() - start < kTurnsWait;) {
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(700);
        marked = Shot(w, outDir, "war-turn");
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string plain = Shot(w, outDir, "war-ask");
        if (!WindowAtCentre(plain)) continue;
        FindMarkedCell(marked, plain, &goalX, &goalY);
        Click(w, 320, 262);  // "いいえ", or the message closes
        SleepMs(500);
    }
    if (goalX == 0) return Fail(pid, "his unit's turn never showed the cells in reach");
    std::printf("e2e: his unit's turn with the cells in reach; he goes to (%d, %d)\n", goalX, goalY);
    if (!MoveAndEndTurn(w, outDir, "war-", marked, goalX, goalY))
        return Fail(pid, "his unit did not walk to the goal cell and end its turn");
    return WarRoadLaterDays(d, w, pid, outDir, rules, true);
}

// The mark of an enemy in reach of an attack: its red sight over the
// enemy's cell, the only pure red of the battle map. Its middle, false when
// none is drawn.
bool FindTargetMark(const std::string& shot, int* x, int* y) {
    const std::string out = Run("convert '" + shot +
                                "' -channel G,B -negate +channel -channel R -threshold 75% -channel G,B -threshold 70% "
                                "+channel -separate -evaluate-sequence min -format '%[fx:int(mean*w*h+0.5)] %@' info: "
                                "2>/dev/null");
    int count = 0, w = 0, h = 0, left = 0, top = 0;
    if (std::sscanf(out.c_str(), "%d %dx%d+%d+%d", &count, &w, &h, &left, &top) != 5) return false;
    if (count < 300 || w > 64 || h > 64) return false;
    *x = left + w / 2;
    *y = top + h / 2;
    return true;
}

// The order screen of an engagement the player directs: the windows of his
// side's orders and the buttons "決定" and "自動" under them, on the right.
bool OrderScreenShown(const std::string& shot) {
    return IsParchment(shot, 620, 200) && IsParchment(shot, 330, 300) && IsParchment(shot, 395, 300);
}

// A tactic's timeline during its veil: the scene blacked out around the
// officers it concerns, and the tactic's scroll lit over it. A fade between
// the scene and the map darkens everything at once and lights nothing.
bool TacticVeilShown(const Grab& g) {
    long black = 0, bright = 0;
    for (const unsigned p : g.rgb) {
        const int r = p >> 16 & 255, gr = p >> 8 & 255, b = p & 255;
        const int luma = (2126 * r + 7152 * gr + 722 * b) / 10000;  // as ImageMagick's grey
        if (luma <= 7) ++black;
        if (luma > 204) ++bright;
    }
    const long all = static_cast<long>(g.rgb.size());
    return all > 0 && black * 100 >= all * 60 && black * 100 <= all * 97 && bright * 100 >= all;
}

// The word a map tactic leaves over its target: white (250, 250, 250) text
// over a grey shadow, in the cells around the target's middle (x, y). It
// stands twenty frames.
bool TacticWordShown(const Grab& g, int x, int y) {
    int count = 0;
    for (int py = std::max(y - 15, 0); py < std::min(y + 25, g.h); ++py)
        for (int px = std::max(x - 40, 0); px < std::min(x + 40, g.w); ++px)
            if (g.rgb[py * g.w + px] == 0xFAFAFAu) ++count;
    return count >= 30;
}

// His unit at (unitX, unitY) shakes the enemy beside it at (foeX, foeY):
// "戦術" of the unit's command menu opens the tactic list at the pointer,
// "威嚇" is its third row (after the two every unit has), the enemy's cell
// is aimed at and "決定" confirms; the tactic's scene plays and its word
// stands over the enemy. His turn then ends. 0 when every step was seen.
int ShakeTheEnemy(Window w, pid_t pid, const std::string& outDir, int unitX, int unitY, int foeX, int foeY) {
    const int menuX = unitX < 560 ? unitX : 560, menuY = unitY < 315 ? unitY : 315;
    Click(w, unitX, unitY);
    if (WaitFor(w, outDir, "war-tactic-menu", "the unit's command menu", [&](const std::string& shot) { return IsParchment(shot, menuX + 65, menuY + 30); }).empty())
        return Fail(pid, "no command menu on his unit beside the enemy");
    const int pickX = menuX + 24, pickY = menuY + 17;
    SteadyClick(w, pickX, pickY);  // "戦術"
    const int listX = std::min(std::max(pickX - 20, 0), 150), listY = std::min(std::max(pickY - 20, 0), 220);
    if (WaitFor(w, outDir, "war-tactic-list", "the tactic list", [&](const std::string& shot) { return IsParchment(shot, listX + 400, listY + 200); }).empty())
        return Fail(pid, "no tactic list after \"戦術\"");
    std::printf("e2e: the tactic list shown\n");
    SteadyClick(w, listX + 30, listY + 77);  // "威嚇": the list closes for the aim
    if (WaitFor(w, outDir, "war-tactic-aim", "the tactic list closed for the aim", [&](const std::string& shot) {
            return !IsParchment(shot, listX + 400, listY + 200);
        }).empty())
        return Fail(pid, "the tactic list did not close after \"威嚇\"");
    SleepMs(300);
    SteadyClick(w, foeX, foeY);
    if (WaitFor(w, outDir, "war-tactic-confirm", "the tactic's \"決定\" window", EngagementAskShown).empty())
        return Fail(pid, "no \"決定\" window after the enemy was aimed at");
    SteadyClick(w, 282, 227);  // "決定"
    bool word = false;
    for (long begin = NowMs(); !word && NowMs() - begin < kStepWait;) {
        Grab g;
        word = GrabWindow(w, &g) && TacticWordShown(g, foeX, foeY);
        if (word) SaveGrab(g, outDir + "/e2e-war-tactic-word.png");
    }
    if (!word) return Fail(pid, "no tactic's word over the enemy");
    std::printf("e2e: the tactic's word stands over the enemy\n");
    SleepMs(1500);
    Click(w, 630, 470, 3);
    if (WaitFor(w, outDir, "war-tactic-end-turn", "\"行動を終了しますか？\"", WindowAtCentre).empty())
        return Fail(pid, "no question whether to end his turn after the tactic");
    SleepMs(300);
    Click(w, 255, 262);  // "はい"
    return 0;
}

int FightOneEngagement(Window w, pid_t pid, const std::string& outDir, bool shake);

// A war marched to its end: his units go north each day, toward the enemy's
// castle, to the topmost cell in reach, until an enemy unit stands next to
// one of them; that unit shakes it with "威嚇" from "戦術", and on its next
// turn attacks it ("攻撃" on the marked enemy), the
// "戦闘開始" window is answered "戦闘開始(指示)", the order screen filled by
// "自動" and confirmed by "決定", and the engagement is played until a
// tactic's scroll is caught under its veil; then his units withdraw as in
// the "war" road until the strategy map is back.
int WarFightRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    // A start whose draws bring an enemy within reach, and leave his
    // commander free to withdraw after the fight.
    const Window w = WarOnBattleMap(d, game, outDir, &pid);
    if (w == 0) return 1;
    if (FightOneEngagement(w, pid, outDir, true) != 0) return 1;
    // After the fight the battle may end by victory before any of his units
    // has withdrawn.
    return WarRoadLaterDays(d, w, pid, outDir, outDir + "/e2e-war-rules.png", false);
}

// On the battle map his units march north, each to the topmost cell in its
// reach other than its own (a unit with none ends its turn), until one
// stands in reach of an enemy; with shake it first shakes it with "威嚇".
// Then it attacks it, the engagement is directed and played until a
// tactic's veil, and the attacker's day is ended. 0 when every step was seen.
int FightOneEngagement(Window w, pid_t pid, const std::string& outDir, bool shake) {
    int turns = 0;
    bool fought = false;
    bool shaken = false;
    for (long start = NowMs(); !fought && NowMs() - start < kTurnsWait;) {
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(700);
        const std::string marked = Shot(w, outDir, "war-march");
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string plain = Shot(w, outDir, "war-march-ask");
        if (!WindowAtCentre(plain)) continue;
        // An enemy has opened an engagement against one of his units: the
        // next round's right click leaves it to the automatic fight. Its
        // question is no turn of his, and a cell picked from it would be
        // no cell in his reach.
        if (EngagementAskShown(plain)) {
            std::printf("e2e: an enemy's engagement left to the automatic fight\n");
            continue;
        }
        int goalX = 0, goalY = 0, foeX = 0, foeY = 0;
        // A unit held by an enemy beside it may have no cell in reach: the
        // sight over that enemy still marks his turn.
        const bool foe = FindTargetMark(marked, &foeX, &foeY);
        int unitX = -100, unitY = -100;
        FindPulse(marked, plain, &unitX, &unitY);
        const bool his = FindMarkedCell(marked, plain, &goalX, &goalY, headingNorth, unitX, unitY);
        Click(w, 320, 262);  // "いいえ", or the message closes
        SleepMs(500);
        if (!his && !foe && unitX >= 0) {
            Click(w, 630, 470, 3);
            SleepMs(700);
            Click(w, 255, 262);  // "はい" of "行動を終了しますか？"
            SleepMs(1000);
        }
        if (!his && !foe) continue;
        ++turns;
        if (foe && shake && !shaken) {
            if (unitX < 0) return Fail(pid, "his unit beside the enemy was not found");
            std::printf("e2e: his unit at (%d, %d) stands beside an enemy at (%d, %d)\n", unitX, unitY, foeX, foeY);
            if (ShakeTheEnemy(w, pid, outDir, unitX, unitY, foeX, foeY) != 0) return 1;
            shaken = true;
            continue;
        }
        if (foe) {
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-foe-marked.png'");
            std::printf("e2e: an enemy in reach of an attack at (%d, %d) after %d turns\n", foeX, foeY, turns);
            // "攻撃"
            std::string ask =
                ClickAndWait(w, foeX, foeY, outDir, "war-engagement-ask", "a question or a menu on the enemy", 1, 800);
            if (ask.empty()) return Fail(pid, "nothing opened on the enemy in reach");
            if (!EngagementAskShown(ask)) {
                // On a base cell "拠点情報" is offered too: "攻撃" is the first
                // of two entries in a menu centred on the pointer.
                Run("cp '" + ask + "' '" + outDir + "/e2e-war-attack-menu.png'");
                SteadyClick(w, foeX - 18, foeY - 10);
                ask = WaitFor(w, outDir, "war-engagement-ask", "\"戦闘開始\" window", EngagementAskShown);
                if (ask.empty()) ask = Shot(w, outDir, "war-engagement-ask");
            }
            if (!EngagementAskShown(ask)) return Fail(pid, "no \"戦闘開始\" window after \"攻撃\"");
            std::printf("e2e: the engagement window shown\n");
            SteadyClick(w, 300, 227);  // "戦闘開始(指示)"
            bool orders = false;
            std::string shot;
            for (long begin = NowMs(); !orders && NowMs() - begin < kStepWait;) {
                SleepMs(500);
                shot = Shot(w, outDir, "war-orders");
                orders = OrderScreenShown(shot);
            }
            if (!orders) return Fail(pid, "no order screen after \"戦闘開始(指示)\"");
            std::printf("e2e: the engagement's order screen shown\n");
            // "自動": the orders filled in.
            if (ClickAndWait(w, 370, 312, outDir, "war-orders-filled", "the orders filled in", 1, 300).empty())
                return Fail(pid, "no orders filled in by \"自動\"");
            SteadyClick(w, 304, 312);  // "決定": the engagement is played
            // Pictures as fast as they come, until a tactic's veil is caught.
            bool veil = false;
            for (long begin = NowMs(); !veil && NowMs() - begin < kStepWait;) {
                Grab g;
                veil = GrabWindow(w, &g) && TacticVeilShown(g);
                if (veil) SaveGrab(g, outDir + "/e2e-war-tactic-veil.png");
            }
            if (!veil) return Fail(pid, "no tactic's veil during the engagement");
            std::printf("e2e: a tactic played under its veil during the engagement\n");
            SleepMs(6000);  // the engagement plays on
            if (WaitFor(w, outDir, "war-fight", "the screen after the fight", [&](const std::string& shot) {
                    const long changed = RegionDifference(shot, 0, 0, ask, 0, 0, 640, 480);
                    std::printf("e2e: the screen after the fight differs in %ld pixels\n", changed);
                    return changed >= 5000;
                }).empty())
                return Fail(pid, "no fight after the orders");
            fought = true;
            continue;
        }
        if (!MoveAndEndTurn(w, outDir, "war-march-", marked, goalX, goalY))
            std::printf("e2e: his unit's move to (%d, %d) did not end as planned\n", goalX, goalY);
    }
    if (!fought) return Fail(pid, "no enemy came within reach of an attack");
    // The fight played out, the attacker's day ends.
    bool ended = false;
    for (long start = NowMs(); !ended && NowMs() - start < kTurnsWait;) {
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(700);
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "war-after-fight");
        if (!WindowAtCentre(shot)) continue;
        ended = !EngagementAskShown(shot);
        // "はい" of "行動を終了しますか？", or the message closes; with no
        // window there the click would pick a cell of the map instead.
        Click(w, 255, 262);
        SleepMs(1000);
    }
    return 0;
}

// The white patches of a picture the convert arguments turn black and
// white, as ImageMagick's connected components list them.
struct Patch {
    int w, h, left, top, area;
};
std::vector<Patch> WhitePatches(const std::string& shot, const std::string& toBlackAndWhite) {
    const std::string out = Run("convert '" + shot + "' " + toBlackAndWhite +
                                " -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null");
    std::vector<Patch> patches;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        int id = 0;
        Patch p{};
        double cx = 0, cy = 0;
        if (line.find("gray(255)") != std::string::npos &&
            std::sscanf(line.c_str(), " %d: %dx%d+%d+%d %lf,%lf %d", &id, &p.w, &p.h, &p.left, &p.top, &cx, &cy,
                        &p.area) == 8) {
            patches.push_back(p);
        }
        at = end + 1;
    }
    return patches;
}

// The middles of up to max of the white patches (as WhitePatches finds
// them) that keep accepts; their count.
template <typename Keep>
int PatchMiddles(const std::string& shot, const std::string& toBlackAndWhite, Keep keep, int* xs, int* ys, int max) {
    int count = 0;
    for (const Patch& p : WhitePatches(shot, toBlackAndWhite)) {
        if (count < max && keep(p)) {
            xs[count] = p.left + p.w / 2;
            ys[count] = p.top + p.h / 2;
            ++count;
        }
    }
    return count;
}

// Every sight of an attack on the battle map (over an enemy or a castle in
// reach), as FindTargetMark sees one: up to max middles, their count.
int FindTargetMarks(const std::string& shot, int* xs, int* ys, int max) {
    return PatchMiddles(shot,
                        "-channel G,B -negate +channel -channel R -threshold 75% -channel G,B "
                        "-threshold 70% +channel -separate -evaluate-sequence min",
                        [](const Patch& p) { return p.area >= 300 && p.w <= 64 && p.h <= 64; }, xs, ys, max);
}

// The castle attack's question: "決定" and "中止" in the small window in the
// middle, and under it the window naming the skill used; a question to start
// an engagement has nothing there.
bool CastleAttackAskShown(const std::string& shot) {
    return EngagementAskShown(shot) && IsParchment(shot, 430, 300);
}

// The panel of the cell under the pointer, at the top or the bottom of the
// battle map (away from the pointer): its top, or -1 when neither is drawn.
int CellPanelTop(const std::string& shot) {
    if (IsParchment(shot, 140, 12) && IsParchment(shot, 140, 48)) return 5;
    if (IsParchment(shot, 140, 432) && IsParchment(shot, 140, 468)) return 425;
    return -1;
}

// His unit's sight at (x, y). Over the castle a click offers "城攻め" in a
// menu centred on the pointer, the middle of three entries when an enemy
// stands on the castle ("攻撃" above it, "拠点情報" below), else the first of
// two. Over an enemy away from any castle the click asks at once whether to
// fight (on a base cell "攻撃" is the first of two entries first): with fight
// the engagement is left to the computer ("戦闘開始(自動)"), else declined.
// sightCastle when the castle attack's question is shown, sightFought when an
// engagement was started.
enum SightOutcome { sightNothing, sightCastle, sightFought };
SightOutcome OpenSight(Window w, const std::string& outDir, int x, int y, bool fight) {
    std::string menu = ClickAndWait(w, x, y, outDir, "war-siege-menu", "a menu or a question on the sight", 1, 800);
    if (menu.empty()) return sightNothing;
    if (!EngagementAskShown(menu)) {
        // A third entry's row at the bottom: the menu's light inside on both
        // sides of its middle, where a unit's white number below a menu of
        // two may show at one point.
        const bool three = IsParchment(menu, x - 25, y + 32) && IsParchment(menu, x + 25, y + 32);
        std::printf("e2e: a menu of %d entries on the sight\n", three ? 3 : 2);
        SteadyClick(w, x - 18, three ? y : y - 10);
        menu = WaitFor(w, outDir, "war-siege-ask", "the question of the entry picked", EngagementAskShown, 15000);
        if (menu.empty()) menu = Shot(w, outDir, "war-siege-ask");
        if (CastleAttackAskShown(menu)) return sightCastle;
    }
    if (fight && EngagementAskShown(menu)) {
        std::printf("e2e: his unit attacks the enemy at (%d, %d)\n", x, y);
        SteadyClick(w, 300, 252);  // "戦闘開始(自動)"
        SleepMs(6000);
        return sightFought;
    }
    Click(w, 630, 470, 3);  // the question, a list or the menu closes
    SleepMs(700);
    return sightNothing;
}

bool FindCastleKeep(const std::string& shot, int* x, int* y);

// His unit batters the castle at (x, y): "決定" of the castle attack's
// question, whose cell panel shows the castle's defence, starts it; the
// attack plays on the map. Once the map is back, the pointer over the castle
// shows its panel again, the defence figure changed. 0 when every step was
// seen.
int BatterTheCastle(Window w, pid_t pid, const std::string& outDir, int x, int y) {
    const std::string ask = outDir + "/e2e-war-siege-defence.png";
    Run("cp '" + outDir + "/e2e-war-siege-ask.png' '" + ask + "'");
    // The castle's panel sits under the skill's window, lower when a unit in
    // the castle is the target and its panel takes that place.
    const int panelTop = IsParchment(ask, 140, 340) && IsParchment(ask, 140, 368) ? 330 : 275;
    SteadyClick(w, 282, 227);  // "決定"
    long moved = 0;
    for (long begin = NowMs(); NowMs() - begin < 15000;) {
        const std::string shot = Shot(w, outDir, "war-siege");
        const long changed = RegionDifference(shot, 0, 60, ask, 0, 60, 640, 140);
        if (changed > moved) {
            moved = changed;
            Run("cp '" + shot + "' '" + outDir + "/e2e-war-siege-attack.png'");
        }
    }
    std::printf("e2e: the castle's surroundings changed in %ld pixels during the attack\n", moved);
    if (moved < 2000) return Fail(pid, "no castle attack played on the map");
    // The view may have moved on and a message may hide the walls: the keep
    // is looked for again until the pointer over it brings up the castle's
    // own panel (its name and the word "防御" as before), drawn once one of
    // his units has its turn.
    // The struck cell itself is tried in turn with the keep, whose middle may
    // be the courtyard's road rather than a castle cell.
    std::string after;
    int top = -1;
    bool same = false;
    for (long begin = NowMs(), look = 0; !same && NowMs() - begin < 2 * kStepWait; ++look) {
        SleepMs(1000);
        int px = x, py = y;
        if (look % 2 == 1) FindCastleKeep(Shot(w, outDir, "war-siege-view"), &px, &py);
        Run("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(px) + " " + std::to_string(py));
        SleepMs(1000);
        after = Shot(w, outDir, "war-siege-after");
        top = CellPanelTop(after);
        same = top >= 0 && RegionDifference(after, 13, top + 6, ask, 13, panelTop + 6, 110, 16) < 10;
    }
    if (!same) return Fail(pid, "the castle's panel was not shown again after the attack");
    const long figure = RegionDifference(after, 93, top + 26, ask, 93, panelTop + 26, 55, 20);
    std::printf("e2e: the castle's defence figure differs in %ld pixels after the attack\n", figure);
    if (figure < 10) return Fail(pid, "the castle's defence figure did not change after the attack");
    return 0;
}

// The flags of the bases on the battle map: one tile, the same for both
// sides, of a red no unit and no roof shares; up to max middles, their count.
// A base whose unit stands on it hides its flag.
int FindBaseFlags(const std::string& shot, int* xs, int* ys, int max) {
    return PatchMiddles(shot, "-fill white -opaque 'rgb(245,98,98)' -fill black +opaque white -colorspace gray",
                        [](const Patch& p) {
                            return p.w >= 11 && p.w <= 15 && p.h >= 13 && p.h <= 17 && p.area >= 130 &&
                                   p.area <= 180;
                        },
                        xs, ys, max);
}

// His unit's turn ends: "はい" of "行動を終了しますか？", asked on a right
// click (a first right click may only close a panel a click opened).
void EndHisTurn(Window w, const std::string& outDir) {
    for (int tries = 0; tries < 3; ++tries) {
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "war-siege-end-ask");
        if (!WindowAtCentre(shot) || EngagementAskShown(shot)) continue;
        Click(w, 255, 262);
        SleepMs(1000);
        return;
    }
}

// A unit's command menu ("戦術" ... "委任") opened at the pointer (x, y). A
// list over the whole screen (of the units waiting in a base) is not one.
bool UnitCommandMenuShown(const std::string& shot, int x, int y) {
    const int menuX = x < 560 ? x : 560, menuY = y < 315 ? y : 315;
    return IsParchment(shot, menuX + 65, menuY + 30) && IsParchment(shot, menuX + 65, menuY + 130) &&
           !(IsParchment(shot, 10, 240) && IsParchment(shot, 630, 240));
}

// His acting unit, its pulse at (pulseX, pulseY) (plain: the map without
// it), is handed to the computer: its command menu
// (a click on the unit, or "自部隊情報" of the cell's menu when the unit
// waits inside its base: the middle of three entries, else the second of
// two; a click that showed a route instead walks the unit there first),
// "委任", RETURN for "はい" of "この部隊を委任しますか？". The
// computer then plays its turns, showing "…部隊は委任中です(Zキーで解除)"
// at the start of each. False when no command menu came.
bool DelegateHisUnit(Window w, const std::string& outDir, const std::string& plain, int pulseX, int pulseY) {
    // The middle of the cell under the pulse: the field's cells lie 32
    // pixels apart, their middles 16 pixels in, and the pulse as seen lies
    // a little left of its cell's middle. A unit waiting inside its base has
    // its pulse over the base's flag.
    int x = 16 + (pulseX + 12) / 32 * 32, y = 16 + pulseY / 32 * 32;
    int flagX[4] = {}, flagY[4] = {};
    for (int k = FindBaseFlags(plain, flagX, flagY, 4) - 1; k >= 0; --k) {
        if (std::abs(flagX[k] - pulseX) + std::abs(flagY[k] - pulseY) < 24) {
            x = 16 + flagX[k] / 32 * 32;
            y = 16 + flagY[k] / 32 * 32;
        }
    }
    std::string shot = ClickAndWait(w, x, y, outDir, "war-siege-own", "a menu or a route on his unit's cell", 1, 300);
    if (shot.empty()) shot = Shot(w, outDir, "war-siege-own");
    int px = x, py = y;
    if (!UnitCommandMenuShown(shot, px, py)) {
        if (IsParchment(shot, x - 18, y) || IsParchment(shot, x - 18, y + 10)) {
            // The cell's menu.
            const bool three = IsParchment(shot, x, y + 32);
            px = x - 18;
            py = three ? y : y + 10;
            SteadyClick(w, px, py);
        } else {
            // Another cell in reach, its route shown: the unit walks there
            // and is clicked on its new cell.
            Click(w, x, y);
            SleepMs(2500);
            Click(w, x, y);
        }
        shot = WaitFor(w, outDir, "war-siege-own-menu", "his unit's command menu",
                       [&](const std::string& seen) { return UnitCommandMenuShown(seen, px, py); }, 15000);
        if (shot.empty()) {
            Click(w, 630, 470, 3);  // whatever opened closes
            SleepMs(700);
            return false;
        }
    }
    const int menuX = px < 560 ? px : 560, menuY = py < 315 ? py : 315;
    Click(w, menuX + 24, menuY + 117);  // "委任", the last of six
    SleepMs(800);
    Shot(w, outDir, "war-siege-delegate-ask");
    Run("xdotool key Return");
    SleepMs(1000);
    return true;
}

// The castle's towers, walls and gates: the patches of their slate roofs,
// as drawn under a clear sky or as any other weather shades the whole map,
// whichever covers more. The rain's streaks are never taken for slate's
// neighbours. Patches under 90 pixels are left out (rocks and the bases'
// flags come close to the slate under a clear sky, houses on the field have
// slate eaves), and so is any patch that would stretch the box around the
// largest one (a wall with its towers) beyond the walls' square, five cells
// a side: the outlines of banners and of the acting unit's pulse.
std::vector<Patch> SlatePatches(const std::string& shot) {
    const int side = 170;
    std::vector<Patch> best;
    int bestArea = -1;
    for (const char* slate : {"rgb(66,70,86)", "rgb(58,62,76)"}) {
        const std::vector<Patch> all = WhitePatches(
            shot, std::string("-fill white -fuzz 3% -opaque '") + slate +
                      "' -fuzz 0 -fill black +opaque white -colorspace gray");
        const Patch* largest = nullptr;
        for (const Patch& p : all)
            if (largest == nullptr || p.area > largest->area) largest = &p;
        std::vector<Patch> castle;
        int area = 0;
        for (const Patch& p : all) {
            if (p.area < 90 || largest == nullptr) continue;
            const int left = std::min(p.left, largest->left), top = std::min(p.top, largest->top);
            const int right = std::max(p.left + p.w, largest->left + largest->w);
            const int bottom = std::max(p.top + p.h, largest->top + largest->h);
            if (right - left > side || bottom - top > side) continue;
            castle.push_back(p);
            area += p.area;
        }
        if (area > bestArea) {
            best = castle;
            bestArea = area;
        }
    }
    return best;
}

// The castle's own map: the slate roofs of its corner towers and gates.
bool CastleRoofsShown(const std::string& shot) {
    long roofs = 0;
    for (const Patch& p : SlatePatches(shot)) roofs += p.area;
    std::printf("e2e: %ld pixels of slate roofs\n", roofs);
    return roofs >= 800;
}

// The castle's keep on its own map, in the middle of the walls' square, five
// cells a side: the box around the slate of its towers and gates. A box cut
// by the edge of the screen or the panels at the top is measured from its
// other side. False when too little of it is seen.
bool FindCastleKeep(const std::string& shot, int* x, int* y) {
    int total = 0, minX = 640, minY = 480, maxX = 0, maxY = 0;
    for (const Patch& p : SlatePatches(shot)) {
        total += p.area;
        minX = std::min(minX, p.left);
        minY = std::min(minY, p.top);
        maxX = std::max(maxX, p.left + p.w);
        maxY = std::max(maxY, p.top + p.h);
    }
    if (total < 500) return false;
    const int side = 160, half = side / 2;
    *x = maxX - minX >= side - 10 ? (minX + maxX) / 2 : minX <= 2 ? maxX - half : minX + half;
    *y = maxY - minY >= side - 10 ? (minY + maxY) / 2 : minY <= 64 ? maxY - half : minY + half;
    std::printf("e2e: the keep at (%d, %d)\n", *x, *y);
    return true;
}

// The attacking side's units on the battle map: their arrows, whose light
// body the side's red tint turns to (232, 91, 91) under any sky (the weather
// shades the ground only). Up to max middles, their count. A unit waiting
// inside its base is not drawn.
int FindAttackerUnits(const std::string& shot, int* xs, int* ys, int max) {
    return PatchMiddles(shot, "-fill white -opaque 'rgb(232,91,91)' -fill black +opaque white -colorspace gray",
                        [](const Patch& p) { return p.area >= 60 && p.w <= 40 && p.h <= 40; }, xs, ys, max);
}

// His units at the keep on the castle's own map: two of them in the
// courtyard, on the cells around the keep (within a cell and a half of its
// middle), where the castle stands in a unit's sight. One at a gate may still
// be on its way.
bool HisUnitsAtTheKeep(const std::string& shot) {
    int xs[8] = {}, ys[8] = {};
    const int units = FindAttackerUnits(shot, xs, ys, 8);
    int keepX = 0, keepY = 0;
    if (units < 2 || !FindCastleKeep(shot, &keepX, &keepY)) return false;
    int near = 0;
    for (int k = 0; k < units; ++k) {
        if (std::abs(xs[k] - keepX) <= 48 && std::abs(ys[k] - keepY) <= 48) ++near;
    }
    std::printf("e2e: %d of his units seen at the keep\n", near);
    return near >= 2;
}

// The banner that opens the turn of a unit handed to the computer,
// "…部隊は委任中です(Zキーで解除)": its window across the middle of the map,
// the frame's two sides and the light inside above and below its line.
bool DelegatedBannerShown(const Grab& g) {
    const auto at = [&](int x, int y) { return x < g.w && y < g.h ? g.rgb[y * g.w + x] : 0u; };
    const auto light = [&](int x, int y) {
        const unsigned p = at(x, y);
        const int r = p >> 16 & 255, gr = p >> 8 & 255, b = p & 255;
        return r >= 220 && gr >= 210 && b >= 185 && r > b;
    };
    return at(151, 237) == 0x683C24u && at(488, 237) == 0x683C24u && light(156, 226) && light(484, 226) &&
           light(156, 250) && light(484, 250);
}

// Z at a delegated unit's banner takes that unit back for its turn. The
// banner stands about a second: pictures are taken as fast as they come
// until one shows it, for up to ms. With *passOne the first banner seen is
// let go by (and *passOne cleared once it has gone). true when Z was
// pressed at a banner.
bool TakeBackAtBanner(Window w, const std::string& outDir, bool* passOne, long ms = 15000) {
    bool passing = false;
    for (long begin = NowMs(); NowMs() - begin < ms; SleepMs(40)) {
        Grab g;
        if (!GrabWindow(w, &g)) continue;
        const bool banner = DelegatedBannerShown(g);
        if (*passOne) {
            if (banner) passing = true;
            if (!banner && passing) *passOne = false;
            continue;
        }
        if (!banner) continue;
        Run("xdotool key z");
        SaveGrab(g, outDir + "/e2e-war-siege-banner.png");
        std::printf("e2e: Z at a delegated unit's banner\n");
        return true;
    }
    return false;
}

// A castle attacked. A computer lord meets an attack in the field first; a
// defender withdraws once the field is lost to an army three times his, and
// the siege follows on the castle's own map ("篭城戦へ移行します"), his army
// waiting inside the castle. So: the seventh scenario's heir at 葛葉城
// (third of the person list), no reinforcements and the middle difficulty,
// marches on 笛ヶ谷城, held by one officer. In the field each of his units is
// handed to the computer ("委任") on its first turn, and the computer fights
// the field out. On the castle's own map the computer marches his units on
// the keep; once they are seen there, Z at a unit's banner takes it back
// for its turn, and the first that has the castle in its sight attacks it:
// "城攻め", "決定", the attack on the map and the castle's defence figure
// after it. A unit without that
// sight goes back to the computer. Then the window is closed on the castle's map and the game must
// exit cleanly.
int WarSiegeRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "siege-", &pid, 7, 2, {{97, 164}, {107, 274}});
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-siege-rules.png";
    if (OpenBattleMap(w, pid, outDir, rules, "siege-", 240, 253) != 0) return 1;
    int delegated = 0, turns = 0;
    bool siege = false, battered = false, passBanner = false, atKeep = false;
    for (long start = NowMs(); !battered && NowMs() - start < 420000 + kTurnsWait;) {
        // The castle's map is the computer's alone until his units are seen
        // at the keep: worn by the field, they may rest in their base first,
        // and a unit taken back on its way has nothing there to attack.
        if (siege && atKeep) TakeBackAtBanner(w, outDir, &passBanner);
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(700);
        const std::string marked = Shot(w, outDir, "war-march");
        if (!siege && delegated > 0 && CastleRoofsShown(marked)) {
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-siege-begins.png'");
            std::printf("e2e: the castle's map after %d of his units were handed over\n", delegated);
            siege = true;
            continue;
        }
        if (siege && !atKeep && HisUnitsAtTheKeep(marked)) {
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-siege-at-keep.png'");
            atKeep = true;
        }
        Click(w, 630, 470, 3);
        SleepMs(700);
        const std::string plain = Shot(w, outDir, "war-march-ask");
        if (!WindowAtCentre(plain)) continue;
        int pulseX = 0, pulseY = 0;
        if (!FindPulse(marked, plain, &pulseX, &pulseY, true)) {
            // Not his unit's turn, or a message: "いいえ" or a click closes it.
            Click(w, 320, 262);
            SleepMs(500);
            continue;
        }
        ++turns;
        Run("cp '" + marked + "' '" + outDir + "/e2e-war-siege-turn" + std::to_string(turns) + ".png'");
        std::printf("e2e: turn %d: his unit at (%d, %d), siege %d\n", turns, pulseX, pulseY, siege);
        Click(w, 320, 262);  // "いいえ"
        SleepMs(500);
        if (!siege) {
            if (DelegateHisUnit(w, outDir, plain, pulseX, pulseY)) {
                ++delegated;
                std::printf("e2e: his unit at (%d, %d) handed to the computer\n", pulseX, pulseY);
            } else {
                EndHisTurn(w, outDir);
            }
            continue;
        }
        // The computer marches a siege's units on the keep's gates; his unit
        // is taken back at the start of each of its turns and looks there for
        // a sight over the castle. With none, it goes back to the computer,
        // which moves it on this very turn.
        int sightX[4] = {}, sightY[4] = {};
        const int sights = FindTargetMarks(marked, sightX, sightY, 4);
        for (int k = 0; k < sights && !battered; ++k) {
            std::printf("e2e: a sight at (%d, %d) after %d turns\n", sightX[k], sightY[k], turns);
            if (OpenSight(w, outDir, sightX[k], sightY[k], false) != sightCastle) continue;
            Run("cp '" + marked + "' '" + outDir + "/e2e-war-siege-sight.png'");
            std::printf("e2e: the castle attack's question shown\n");
            if (BatterTheCastle(w, pid, outDir, sightX[k], sightY[k]) != 0) return 1;
            battered = true;
        }
        if (battered) break;
        if (DelegateHisUnit(w, outDir, plain, pulseX, pulseY)) {
            std::printf("e2e: his unit at (%d, %d) handed back to the computer\n", pulseX, pulseY);
            // Its banner comes up at once: Z there would take it back where
            // it stands, so Z waits for another unit's.
            passBanner = true;
            continue;
        }
        EndHisTurn(w, outDir);
    }
    std::printf("e2e: %d turns of his, %d units handed over\n", turns, delegated);
    if (!siege) return Fail(pid, "the siege never began");
    if (!atKeep) return Fail(pid, "his units were never seen at the keep");
    if (!battered) return Fail(pid, "no castle came within reach of an attack");
    // The castle battered and seen to give, the window is closed on the
    // castle's map: the game leaves the battle and exits cleanly.
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed on the castle's map");
}

// As the young daimyo: his turns are ended until the personal phase; his
// castle's personal menu, "訪問", the first person standing there, then
// "雑談" of the visit menu. The chat's scene in the visit room and the
// closing message "両者は語り合い親交を深めました" in its window over the map
// are each seen on a screenshot. 0 when every step was seen and the game
// closed cleanly.
// The young daimyo's turns ended until his screen comes back in the personal
// phase: the tactics phase, then the personal one. prefix names the road's
// screenshots (its new game's). false when a phase never came back.
bool ReachPersonalPhase(Window w, const std::string& outDir, const std::string& prefix) {
    const std::string rules = outDir + "/e2e-" + prefix + "rules.png";
    std::string before = outDir + "/e2e-" + prefix + "map.png";
    for (int phase = 0; phase < 2; ++phase) {
        if (!EndTurn(w, outDir)) return false;
        bool next = false;
        for (long start = NowMs(); !next && NowMs() - start < kTurnsWait;) {
            SleepMs(500);
            const std::string shot = Shot(w, outDir, prefix + "phase" + std::to_string(phase));
            if (AnswerEnvoy(w, shot)) continue;
            next = PlayerScreenShown(shot, rules, 370, "the next phase") &&
                   RegionDifference(shot, 525, 15, before, phase == 0 ? 160 : 525, 15, 100, 20) > 20;
            if (next) {
                before = outDir + "/e2e-" + prefix + "phase-seen" + std::to_string(phase) + ".png";
                Run("cp '" + shot + "' '" + before + "'");
            } else if (SystemMenuShown(shot)) {
                Click(w, 320, 400, 3);  // a right click whose notice had closed by itself
            } else {
                // News of the computer's turns waits for a click.
                DismissNoticeAtCentre(w, shot);
            }
        }
        if (!next) return false;
    }
    std::printf("e2e: the personal phase reached\n");
    return true;
}

int VisitAndChat(Window w, pid_t pid, const std::string& outDir, const std::string& prefix);

int VisitChatRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "visit-", &pid);
    if (w == 0) return 1;
    if (!ReachPersonalPhase(w, outDir, "visit-")) {
        return Fail(pid, "the player's screen did not come back in the next phase");
    }
    if (VisitAndChat(w, pid, outDir, "visit-") != 0) return 1;
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed after the visit");
}

// In the personal phase: his castle's personal menu, "訪問", the first person
// standing there, then "雑談" of the visit menu. The chat's scene in the
// visit room and the closing message "両者は語り合い親交を深めました" in its
// window over the map are each seen on a screenshot named prefix + the
// step. 0 when every step was seen.
int VisitAndChat(Window w, pid_t pid, const std::string& outDir, const std::string& prefix) {
    // his castle in the middle of the map: the personal menu
    if (OpenCastleMenu(w, outDir, prefix + "menu-personal").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 30, 322);  // "訪問", first of the first column
    if (WaitShows(w, outDir, prefix + "list", "the persons standing in his castle", {{3, 3, nullptr}, {320, 240, nullptr}})
            .empty()) {
        return Fail(pid, "no list of the persons to visit");
    }
    Click(w, 40, 47);  // the first of them
    // The arrival: the greeting in the visit room, clicked through.
    bool arrived = false, menu = false;
    for (long start = NowMs(); !menu && NowMs() - start < kLoadWait;) {
        SleepMs(800);
        const SceneShot seen = ReadScene(Shot(w, outDir, prefix + "arrival"));
        if (seen.visitRoom) {
            arrived = true;
            Click(w, 600, 460);  // the next line
        } else {
            menu = arrived;
        }
    }
    if (!menu) return Fail(pid, "no arrival scene or no visit menu after it");
    SleepMs(800);
    Shot(w, outDir, prefix + "menu");
    std::printf("e2e: the arrival played and the visit menu shown\n");
    // The menu put the pointer at the left of its first entry, "雑談".
    Click(w, 284, PointerY(w) + 7);
    // The chat's lines close by themselves: a click on the last one would
    // also close the message that follows it.
    bool scene = false, message = false;
    for (long start = NowMs(); !message && NowMs() - start < kLoadWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, prefix + "chat");
        const SceneShot seen = ReadScene(shot);
        if (seen.visitRoom) {
            if (!scene && (seen.upperBubble || seen.lowerBubble)) {
                scene = true;
                Run("cp '" + shot + "' '" + outDir + "/e2e-" + prefix + "chat-scene.png'");
                std::printf("e2e: the chat's scene shown\n");
            }
            continue;
        }
        // The message window is wider than the visit menu behind it.
        message = scene && IsParchment(shot, 215, 250) && IsParchment(shot, 425, 250);
        if (message) {
            Run("cp '" + shot + "' '" + outDir + "/e2e-" + prefix + "chat-message.png'");
            std::printf("e2e: the chat's closing message shown\n");
        }
    }
    if (!scene) return Fail(pid, "no chat scene after \"雑談\"");
    if (!message) return Fail(pid, "no closing message after the chat");
    return 0;
}

// The tavern's backdrop in the theatre at (220, 190): the dark timber wall
// and the worn floor at its left edge, where no figure stands.
bool TavernRoom(const std::string& shot) {
    int r = 0, g = 0, b = 0, fr = 0, fg = 0, fb = 0;
    if (!PixelColour(shot, 225, 195, &r, &g, &b) || !PixelColour(shot, 225, 280, &fr, &fg, &fb)) return false;
    const bool timber = r > g && g > b && r >= 80 && r <= 140 && b <= 70;
    const bool floor = fr > fg && fg > fb && fr >= 105 && fr <= 160 && fb >= 60;
    return timber && floor;
}

// The drinker's tale: a bubble standing over the left of the room, where
// neither the drinker's neighbour nor the keeper speaks from.
bool DrinkersTale(const std::string& shot) { return BubbleAt(shot, 240, 100) && BubbleAt(shot, 330, 100); }

// As the young daimyo: his turns are ended until the personal phase; his
// castle's personal menu, "酒場", the keeper's greeting clicked through, then
// "酒を飲む" of the tavern window. The tavern room and the drinker's tale in
// its bubble are each seen on a screenshot. 0 when every step was seen and
// the game closed cleanly.
int TavernRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "tavern-", &pid);
    if (w == 0) return 1;
    if (!ReachPersonalPhase(w, outDir, "tavern-")) {
        return Fail(pid, "the player's screen did not come back in the next phase");
    }
    // his castle: the personal menu
    if (OpenCastleMenu(w, outDir, "tavern-menu-personal").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 95, 322);  // "酒場", first of the second column
    // The keeper's greeting in the tavern room, clicked through, then the
    // tavern window over the map.
    bool room = false, window = false;
    for (long start = NowMs(); !window && NowMs() - start < kLoadWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "tavern-greeting");
        if (TavernRoom(shot)) {
            if (!room) Run("cp '" + shot + "' '" + outDir + "/e2e-tavern-room.png'");
            room = true;
            Click(w, 600, 460);  // the next line
        } else {
            window = room && IsParchment(shot, 320, 265);
        }
    }
    if (!room) return Fail(pid, "no tavern room after \"酒場\"");
    if (!window) return Fail(pid, "no tavern window after the keeper's greeting");
    std::printf("e2e: the keeper's greeting played and the tavern window shown\n");
    SleepMs(300);
    SteadyClick(w, 290, 229);  // "酒を飲む", first of the window's entries
    // The order, the keeper's answer and the player's question are clicked
    // through; the tale is caught before anything closes it.
    bool tale = false;
    for (long start = NowMs(); !tale && NowMs() - start < kLoadWait;) {
        SleepMs(700);
        const std::string shot = Shot(w, outDir, "tavern-drink");
        if (!TavernRoom(shot)) continue;
        tale = DrinkersTale(shot);
        if (tale) {
            Run("cp '" + shot + "' '" + outDir + "/e2e-tavern-tale.png'");
            std::printf("e2e: the drinker's tale shown\n");
        } else {
            Click(w, 600, 460);  // the next line
        }
    }
    if (!tale) return Fail(pid, "no drinker's tale after \"酒を飲む\"");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed in the tavern");
}

// His castle's menu (his castle in the middle of the map), "募兵", "決定"
// with nobody in charge: he sends the nameless officer (the lines of a
// scene, each closed by a click), then the report window stands alone over
// the map; the report and the recruiting window close, the castle menu
// stays. Its screenshot from before, or "" when a step failed (the game is
// then ended).
std::string RecruitAtHisCastle(Window w, pid_t pid, const std::string& outDir, const std::string& rules,
                               const std::string& prefix) {
    const std::string menu = OpenCastleMenu(w, outDir, prefix + "castle-menu");  // his castle
    if (menu.empty()) {
        Fail(pid, "no menu at his castle");
        return "";
    }
    Click(w, 160, 362);  // "募兵", third of the fourth column
    if (WaitFor(w, outDir, prefix + "recruit", "the recruiting window", [&](const std::string& shot) { return RecruitWindowsShown(shot, rules); }).empty()) {
        Fail(pid, "no recruiting window");
        return "";
    }
    Click(w, 212, 284);  // "決定"
    bool reported = false;
    for (long start = NowMs(); !reported && NowMs() - start < kLoadWait;) {
        SleepMs(1500);
        const std::string report = Shot(w, outDir, prefix + "report");
        reported = !RecruitWindowsShown(report, rules) && IsParchment(report, 320, 240) &&
                   IsParchment(report, 300, 225);
        if (!reported) Click(w, 320, 400);  // the next line of the scene
    }
    if (!reported) {
        Fail(pid, "no report window after recruiting");
        return "";
    }
    std::printf("e2e: the report window shown\n");
    Click(w, 320, 400);  // the report closes, the recruiting window stays
    if (WaitFor(w, outDir, prefix + "recruited", "the recruiting window after the report",
                [&](const std::string& shot) { return RecruitWindowsShown(shot, rules); })
            .empty()) {
        Fail(pid, "the recruiting window did not come back after the report");
        return "";
    }
    SleepMs(300);
    Click(w, 320, 400, 3);  // the recruiting window closes, the castle menu stays
    if (WaitFor(w, outDir, prefix + "castle-menu-again", "the castle's menu without the recruiting window",
                [&](const std::string& shot) { return CommandMenuShown(shot) && !RecruitWindowsShown(shot, rules); })
            .empty()) {
        Fail(pid, "the castle's menu did not come back after recruiting");
        return "";
    }
    SleepMs(300);
    return menu;
}

// The first road: a new game, soldiers recruited, the turn ended; then the
// unification ending from a written slot, and "終了" on the title.
int NewGameRoad(Display* d, const std::string& self, const std::string& game, const std::string& outDir) {
    // A new game from the title to the strategy map.
    pid_t pid = 0;
    Window w = NewGameOnMap(d, game, outDir, "", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-rules.png";
    const std::string map = outDir + "/e2e-map.png";

    if (RecruitAtHisCastle(w, pid, outDir, rules, "").empty()) return 1;
    if (!CloseCastleMenu(w, outDir)) return Fail(pid, "the castle's menu did not close");

    // The system menu, "行動終了", "はい": the turn passes, and the player's
    // screen comes back in the tactics phase.
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    bool nextPhase = false;
    std::string next;
    for (long start = NowMs(); !nextPhase && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        next = Shot(w, outDir, "next-phase");
        if (AnswerEnvoy(w, next)) continue;
        // The pointer rests on the left half now: the date window at 370, the
        // phase window at 515 with another phase's word than before.
        nextPhase = PlayerScreenShown(next, rules, 370, "the next phase") &&
                    RegionDifference(next, 525, 15, map, 160, 15, 100, 20) > 20;
    }
    if (!nextPhase) return Fail(pid, "the player's screen did not come back in the next phase");
    std::printf("e2e: the player's screen came back in the next phase\n");

    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return Fail(0, "the game ended before it was closed");
    SendDeleteWindow(d, w);
    if (WaitExit(pid, 30000, "the window was closed") != 0) return 1;

    if (RunUnificationEnding(d, self, game, outDir) != 0) return 1;

    // "終了" on the title ends the program.
    pid = StartGame(game);
    if (pid < 0) return Fail(0, "cannot start the game again");
    w = WaitForWindow(d, pid);
    if (w == 0) return Fail(pid, "no window on the second start");
    if (WaitFor(w, outDir, "title-again", "the title menu", TitleShown, kLoadWait).empty())
        return Fail(pid, "no title menu on the second start");
    SleepMs(500);  // the menu answers once the fade is over
    Click(w, 264, 397);  // "終了"
    return WaitExit(pid, 30000, "\"終了\" was clicked");
}

// As the daimyo of the third edit scenario, whose castle 稲葉山城 is held with
// nobody posted there: its castle menu's "委任" shows its policy, "方針変更"
// goes round the four policies back to "委任（自由）", the turn is ended from
// the system menu, and when his screen comes back in the tactics phase the
// castle's window shows what the computer did there (its money, soldiers,
// order and support changed). 0 when every step was seen and the game closed
// cleanly.
int DelegateRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "delegate-", &pid, 11);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-delegate-rules.png";
    // 稲葉山城, above his own castle
    const std::string before = OpenCastleMenu(w, outDir, "delegate-castle-before", kDelegatedX, kDelegatedY);
    if (before.empty()) return Fail(pid, "no menu at 稲葉山城");
    // "委任", second of the fifth column: the castle's policy window.
    const std::string policy = ClickAndWait(w, 290, 343, outDir, "delegate-policy", "the policy window");
    if (policy.empty()) return Fail(pid, "no policy window after \"委任\"");
    // The policy's label: 委任（自由） as the scenario left it; 防衛, 輸送 and
    // 無し in turn, then 委任（自由） again. Each click changes the label.
    const int labelX = 258, labelY = 232, labelW = 110, labelH = 20;
    std::string shot = policy;
    for (int click = 1; click <= 4; ++click) {
        const std::string last = shot;
        Click(w, 275, 273);  // "方針変更"
        shot = WaitFor(w, outDir, "delegate-policy-" + std::to_string(click), "the next policy's label",
                       [&](const std::string& seen) {
                           return RegionDifference(seen, labelX, labelY, last, labelX, labelY, labelW, labelH) > 0;
                       });
        if (shot.empty()) return Fail(pid, "\"方針変更\" did not change the policy");
        SleepMs(300);
        shot = Shot(w, outDir, "delegate-policy-" + std::to_string(click));
        const long changed = RegionDifference(shot, labelX, labelY, policy, labelX, labelY, labelW, labelH);
        if ((click < 4) != (changed > 0)) return Fail(pid, "\"方針変更\" did not go round the four policies");
    }
    std::printf("e2e: the policy went round to \"委任（自由）\" again\n");
    // A right click closes the policy window, then the castle's menu.
    if (ClickAndWait(w, 320, 400, outDir, "delegate-policy-closed", "the policy window closed", 3).empty())
        return Fail(pid, "the policy window did not close");
    if (!CloseCastleMenu(w, outDir)) return Fail(pid, "the castle's menu did not close");
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    bool back = false;
    for (long start = NowMs(); !back && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, "delegate-tactics");
        back = PlayerScreenBack(shot, rules);
        if (!back) AnswerEnvoy(w, shot);
    }
    if (!back) return Fail(pid, "the player's screen did not come back in the tactics phase");
    const std::string after = OpenCastleMenu(w, outDir, "delegate-castle-after", kDelegatedX, kDelegatedY);
    if (after.empty()) return Fail(pid, "no menu at 稲葉山城 in the tactics phase");
    // The castle's figures from 金 down to 錬度 in its window at the right.
    const long work = RegionDifference(after, 410, 185, before, 410, 185, 225, 105);
    std::printf("e2e: the castle's figures differ in %ld pixels after the turn\n", work);
    if (work <= 0) return Fail(pid, "the delegated castle's window shows no work of the computer");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed");
}

// The player's screen of the next phase, its panels pinned at the right by
// the pointer: its phase word differs from the one of the screenshot before
// (whose panels stand at beforeX) or, in the next month, matches the first
// phase's word of the map as the game opened while the date differs.
// Message windows of the computer turns and of the month end are answered
// with RETURN meanwhile. The screenshot seen, or "" when it did not come
// within ms.
std::string NextPhaseScreen(Window w, const std::string& outDir, const std::string& rules, const std::string& before,
                            int beforeX, const std::string& map, bool newMonth, const std::string& name, long ms) {
    for (long start = NowMs(); NowMs() - start < ms;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, name);
        if (AnswerEnvoy(w, shot)) continue;
        if (PlayerScreenShown(shot, rules, 370, name.c_str())) {
            bool next = false;
            if (newMonth) {
                const long phase = RegionDifference(shot, 525, 15, map, 160, 15, 100, 20);
                const long date = RegionDifference(shot, 380, 15, map, 15, 15, 120, 20);
                std::printf("e2e: %s: phase word differs from the first in %ld pixels, date in %ld\n",
                            name.c_str(), phase, date);
                next = phase == 0 && date > 20;
            } else {
                next = RegionDifference(shot, 525, 15, before, beforeX + 155, 15, 100, 20) > 20;
            }
            if (next) {
                const std::string seen = outDir + "/e2e-" + name + "-seen.png";
                Run("cp '" + shot + "' '" + seen + "'");
                return seen;
            }
            continue;
        }
        if (SystemMenuShown(shot)) {
            Click(w, 320, 400, 3);  // a right click whose notice had closed by itself
            continue;
        }
        DismissNoticeAtCentre(w, shot);
    }
    return "";
}

// A whole turn of the first scenario as its young daimyo, every other
// person's turn the computer's: his turn is ended in the strategy phase, his
// screen comes back in the tactics phase (the computer lords have made their
// war decisions), then in the personal phase, and after the month end in the
// strategy phase of the next month. The window is closed at the end.
int FullTurnRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "full-turn-", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-full-turn-rules.png";
    const std::string map = outDir + "/e2e-full-turn-map.png";
    std::string before = map;
    int beforeX = 5;  // the pointer rested on the right half as the map opened
    for (const char* phase : {"full-turn-tactics", "full-turn-personal", "full-turn-next-month"}) {
        if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
        const bool newMonth = std::strcmp(phase, "full-turn-next-month") == 0;
        before = NextPhaseScreen(w, outDir, rules, before, beforeX, map, newMonth, phase, kTurnsWait);
        if (before.empty()) return Fail(pid, (std::string("the player's screen did not come back: ") + phase).c_str());
        beforeX = 370;
        std::printf("e2e: %s reached\n", phase);
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return Fail(0, "the game ended before it was closed");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed in the next month");
}

// As the young daimyo of the first scenario: the system menu's "指示" gives
// his first retainer the order to buy 1000 rice for him ("物資購入", "兵糧",
// "+1000" on the step pad); his turns are ended until the personal phase has
// run, and the retainer's report "…は命じられた兵糧の購入を終えました。" stands
// in its window over the map; back in the strategy phase, the retainer's row
// on "指示" shows no order any more. 0 when every step was seen and the game
// closed cleanly.
int CommissionRun(Display* d, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, game, outDir, "commission-", &pid);
    if (w == 0) return 1;
    // The system menu's "指示", the ninth entry: the orders window, or "".
    const auto openOrders = [w, &outDir](const char* name) {
        Click(w, 100, 400, 3);
        if (WaitFor(w, outDir, std::string(name) + "-menu", "the system menu", SystemMenuShown).empty()) return std::string();
        SleepMs(300);
        return ClickAndWait(w, 230, 307, outDir, name, "the orders window after \"指示\"");
    };
    const std::string none = openOrders("commission-orders");
    if (none.empty()) return Fail(pid, "no orders window");
    // The first row's order, "物資購入" (second of the menu), "兵糧" (first of
    // the goods): each opens the next window.
    std::string pad;
    if (ClickAndWait(w, 275, 27, outDir, "commission-kinds", "the kinds of order").empty() ||
        ClickAndWait(w, 270, 37, outDir, "commission-goods", "the goods to buy").empty() ||
        (pad = ClickAndWait(w, 260, 17, outDir, "commission-amount", "the step pad")).empty())
        return Fail(pid, "the order's windows did not open");
    Click(w, 333, 17);  // "+1000" on the step pad
    SleepMs(400);
    Click(w, 333, 17, 3);  // a right click takes the amount
    // The first row's order and its amount, against the row as it was.
    if (WaitFor(w, outDir, "commission-given", "the order to buy rice in the first row", [&](const std::string& shot) {
            return RegionDifference(shot, 270, 20, none, 270, 20, 120, 15) > 0 &&
                   RegionDifference(shot, 0, 0, pad, 0, 0, 640, 480) >= 1500;  // the pad closed
        }).empty()) {
        return Fail(pid, "the order to buy rice does not stand in the first row");
    }
    SleepMs(300);
    // Right clicks close the orders window and the system menu.
    if (ClickAndWait(w, 320, 400, outDir, "commission-closed", "the orders window closed", 3).empty() ||
        ClickAndWait(w, 320, 400, outDir, "commission-map", "the system menu closed", 3).empty())
        return Fail(pid, "the orders window and the system menu did not close");
    if (!ReachPersonalPhase(w, outDir, "commission-")) {
        return Fail(pid, "the player's screen did not come back in the personal phase");
    }
    // His own personal turn ended, his men take theirs: the report stands
    // alone in a wide window at the middle of the map.
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    bool reported = false;
    for (long start = NowMs(); !reported && NowMs() - start < kTurnsWait;) {
        SleepMs(400);
        const std::string shot = Shot(w, outDir, "commission-report");
        reported = IsParchment(shot, 320, 222) && IsParchment(shot, 160, 222) && IsParchment(shot, 480, 222) &&
                   IsParchment(shot, 320, 258) && !IsParchment(shot, 320, 275) && !IsParchment(shot, 320, 205);
        if (reported) Run("cp '" + shot + "' '" + outDir + "/e2e-commission-reported.png'");
    }
    if (!reported) return Fail(pid, "no report of the rice bought");
    std::printf("e2e: the retainer's report shown\n");
    // The month's news for the player follows, each in a window of its own
    // at the middle, closed by a click, until his screen is back.
    const std::string rules = outDir + "/e2e-commission-rules.png";
    bool back = false;
    for (long start = NowMs(); !back && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, "commission-strategy");
        back = PlayerScreenBack(shot, rules);
        if (back || AnswerEnvoy(w, shot)) continue;
        // A right click meant for a notice that had closed by itself opens
        // the system menu on the map: a right click closes it again.
        if (SystemMenuShown(shot)) {
            Click(w, 320, 400, 3);
            continue;
        }
        if (IsParchment(shot, 320, 222)) {
            Click(w, 320, 222);
            // A notice closed by that click must not draw a right click onto the map.
            SleepMs(300);
            DismissNoticeAtCentre(w, Shot(w, outDir, "commission-strategy"));
            continue;
        }
        DismissNoticeAtCentre(w, shot);
    }
    if (!back) return Fail(pid, "the player's screen did not come back after the personal phase");
    const std::string done = openOrders("commission-done");
    if (RegionDifference(done, 270, 20, none, 270, 20, 120, 15) != 0) {
        return Fail(pid, "the retainer's order still stands after his report");
    }
    // His own rice in the stocks window at the right has grown.
    if (RegionDifference(done, 555, 38, none, 555, 38, 70, 16) <= 0) {
        return Fail(pid, "the lord's rice did not change");
    }
    std::printf("e2e: the order is done and his rice has grown\n");
    SendDeleteWindow(d, w);
    return WaitExit(pid, 30000, "the window was closed after the report");
}

// A computer neighbour's alliance put to the player: a new game's rule
// screen is seen (the reference for his screen's windows), then a slot the
// torvane_e2e_slot tool writes ("alliance") into a copy of the game folder
// is loaded from the title. His turn ended, the neighbour's envoy speaks (RETURN moves the
// lines on) and the proposal window waits: "受諾" is clicked, the news of
// the alliance is shown, and his screen comes back. 0 when every step was seen.
int AllianceProposalRun(Display* d, const std::string& self, const std::string& game, const std::string& outDir) {
    pid_t pid = 0;
    Window w = NewGameOnMap(d, game, outDir, "alliance-", &pid);
    if (w == 0) return 1;
    SendDeleteWindow(d, w);
    if (WaitExit(pid, 30000, "the window was closed after the new game") != 0) return 1;
    const std::string folder = outDir + "/alliance-game";
    if (!CopyGameWithSlot(self, game, folder, "alliance")) return Fail(0, "the alliance slot was not written");
    w = LoadFirstSlot(d, folder, outDir, "alliance", &pid);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-alliance-rules.png";
    if (WaitFor(w, outDir, "alliance-map", "the strategy-turn screen after the load",
                [&](const std::string& shot) { return PlayerScreenBack(shot, rules); }, kLoadWait)
            .empty())
        return Fail(pid, "no strategy-turn screen after the load");
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    bool proposal = false;
    for (long start = NowMs(); !proposal && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, "alliance-wait");
        proposal = IsParchment(shot, 115, 160) && IsParchment(shot, 115, 335) && IsParchment(shot, 295, 335);
        if (proposal) {
            Run("cp '" + shot + "' '" + outDir + "/e2e-alliance-proposal.png'");
        } else if (PlayerScreenBack(shot, rules)) {
            return Fail(pid, "the player's screen came back with no proposal");
        } else if (WindowAtCentre(shot)) {
            Run("xdotool key Return");
        } else {
            AnswerEnvoy(w, shot);
        }
    }
    if (!proposal) return Fail(pid, "no proposal window after the turn was ended");
    std::printf("e2e: the neighbour's proposal shown\n");
    SteadyClick(w, 146, 348);  // "受諾"
    // The envoy's last lines go by themselves: RETURN held on them could
    // close the news unseen.
    bool news = false, back = false;
    for (long start = NowMs(); !back && NowMs() - start < kTurnsWait;) {
        SleepMs(500);
        const std::string shot = Shot(w, outDir, "alliance-after");
        back = PlayerScreenBack(shot, rules);
        if (back) break;
        if (WindowAtCentre(shot)) {
            if (!news) Run("cp '" + shot + "' '" + outDir + "/e2e-alliance-news.png'");
            news = true;
            Run("xdotool key Return");
        }
    }
    if (!news) return Fail(pid, "no news of the alliance after \"受諾\"");
    if (!back) return Fail(pid, "the player's screen did not come back after the alliance");
    std::printf("e2e: the alliance announced and the player's screen back\n");
    SendDeleteWindow(d, w);
    const int exited = WaitExit(pid, 30000, "the window was closed after the alliance");
    Run("rm -rf '" + folder + "'");
    return exited;
}

// The largest sample scenario (the third, the most persons in play), its
// second castle lord in the person list, 水城貞冬 of 鉄山城 (the first page
// holds the daimyos, then the castle lords), and a start whose draws leave
// 葛谷城 of another house in reach of his army and bring its defenders
// within reach of an attack.
const int kYearScenario = 3;
const int kYearLordRow = 19;
const char kYearSeed[] = "1570";

// In the tactics phase, the war menu at his castle in the middle of the
// map, "合戦"; on the sortie screen only the first unit composed, by its own
// "自動編成" (one unit has one turn a day to march and withdraw, where the
// whole army has one per unit), "目標" on the castle at (targetX, targetY),
// "出陣"; "援軍と参謀設定" closed with "終了", "直接采配を取りますか？"
// answered "はい"; the battle map with its tiles and the weather and day
// panel. 0 when every step was seen.
int LaunchOneUnitWar(Window w, pid_t pid, const std::string& outDir, int targetX, int targetY) {
    // his castle
    if (OpenCastleMenu(w, outDir, "year-war-menu").empty()) return Fail(pid, "no menu at his castle");
    Click(w, 29, 324);  // "合戦", first of the war menu
    const std::string sortie = WaitFor(w, outDir, "year-war-sortie", "the sortie screen", SortieShown);
    if (sortie.empty()) return Fail(pid, "no sortie screen after \"合戦\"");
    SleepMs(300);
    // "自動編成" of the first unit
    const std::string composed = ClickAndWait(w, 265, 20, outDir, "year-war-composed", "the first unit composed");
    if (composed.empty()) return Fail(pid, "no unit composed by its \"自動編成\"");
    // The first unit's rows fill in; the second unit's stay empty.
    const long rows = RegionDifference(composed, 20, 50, sortie, 20, 50, 280, 100);
    const long second = RegionDifference(composed, 330, 50, sortie, 330, 50, 280, 100);
    std::printf("e2e: the first unit's rows differ in %ld pixels, the second's in %ld\n", rows, second);
    if (rows < 200 || second != 0) return Fail(pid, "the first unit alone was not composed");
    return SortieToBattleMap(w, pid, outDir, "year-war-", targetX, targetY);
}

// His unit marches north on its turns, to the topmost cell in its reach,
// until an enemy stands in reach of an attack: that turn is kept (its
// question answered "いいえ") for the attack. The walk is given only the
// time a few cells take. 0 when an enemy came within reach.
int MarchUntilFoeInReach(Window w, pid_t pid, const std::string& outDir) {
    int turns = 0;
    for (long start = NowMs(); NowMs() - start < kTurnsWait;) {
        Run("xdotool mousemove --window " + std::to_string(w) + " 630 470");
        SleepMs(400);
        const std::string marked = Shot(w, outDir, "year-march");
        Click(w, 630, 470, 3);
        SleepMs(500);
        const std::string plain = Shot(w, outDir, "year-march-ask");
        if (!WindowAtCentre(plain)) continue;
        int foeX = 0, foeY = 0;
        if (FindTargetMark(marked, &foeX, &foeY)) {
            Click(w, 320, 262);  // "いいえ": the turn is kept for the attack
            SleepMs(500);
            std::printf("e2e: an enemy in reach at (%d, %d) after %d marching turns\n", foeX, foeY, turns);
            return 0;
        }
        int unitX = -100, unitY = -100, goalX = 0, goalY = 0;
        FindPulse(marked, plain, &unitX, &unitY);
        const bool his = FindMarkedCell(marked, plain, &goalX, &goalY, headingNorth, unitX, unitY);
        Click(w, 320, 262);  // "いいえ", or the message closes
        SleepMs(400);
        if (!his) {
            if (unitX < 0) continue;
            // His unit with nowhere to go ends its turn.
            Click(w, 630, 470, 3);
            SleepMs(600);
            Click(w, 255, 262);  // "はい" of "行動を終了しますか？"
            SleepMs(600);
            continue;
        }
        ++turns;
        if (!MoveAndEndTurn(w, outDir, "year-march-", marked, goalX, goalY))
            std::printf("e2e: his unit's move to (%d, %d) did not end as planned\n", goalX, goalY);
    }
    return Fail(pid, "no enemy came within reach of an attack");
}

// A year of the largest scenario as a castle lord, in a copy of the game
// folder (its saves its own): his turn comes after his seniors'; "募兵" at
// his castle, its soldiers and gold changed in the castle's window; in the
// tactics phase "合戦" on 葛谷城 with one unit, the battle map, the unit
// marched to an engagement he directs, then withdrawn; in the personal phase
// a visit's chat; the system menu's "記録" into the first slot, "初期画面へ", the slot
// loaded from the title; then his turns ended, the computer's turns and the
// month ends clicked through, until the date window shows the next year.
// The window is closed at the end. 0 when every step was seen.
int SoakYearRun(Display* d, const std::string& game, const std::string& outDir) {
    const long began = NowMs();
    const std::string folder = outDir + "/soak-year-game";
    if (!CopyGameFolder(game, folder)) return Fail(0, "the game folder was not copied");
    pid_t pid = 0;
    const Window w = NewGameOnMap(d, folder + "/torvane", outDir, "year-", &pid, kYearScenario, kYearLordRow);
    if (w == 0) return 1;
    const std::string rules = outDir + "/e2e-year-rules.png";
    const std::string map = outDir + "/e2e-year-map.png";
    const std::string before = RecruitAtHisCastle(w, pid, outDir, rules, "year-");
    if (before.empty()) return 1;
    const std::string after = Shot(w, outDir, "year-castle-after");
    // The castle's gold and soldiers in its window at the right.
    const long figures = RegionDifference(after, 410, 195, before, 410, 195, 225, 95);
    std::printf("e2e: the castle's figures differ in %ld pixels after recruiting\n", figures);
    if (figures <= 0) return Fail(pid, "the castle's window shows no soldiers recruited");
    if (!CloseCastleMenu(w, outDir)) return Fail(pid, "the castle's menu did not close");
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    const std::string tactics = NextPhaseScreen(w, outDir, rules, map, 5, map, false, "year-tactics", kTurnsWait);
    if (tactics.empty()) return Fail(pid, "the player's screen did not come back in the tactics phase");
    if (LaunchOneUnitWar(w, pid, outDir, 385, 67) != 0) return 1;
    if (MarchUntilFoeInReach(w, pid, outDir) != 0) return 1;
    if (FightOneEngagement(w, pid, outDir, false) != 0) return 1;
    if (WithdrawUntilMapBack(w, pid, outDir, rules, false) != 0) return 1;
    std::printf("e2e: the war over after %ld s\n", (NowMs() - began) / 1000);

    // The tactics phase goes on after the war: his turn ended, the personal
    // phase, a visit.
    if (!EndTurn(w, outDir)) return Fail(pid, "the turn could not be ended from the system menu");
    const std::string personal = NextPhaseScreen(w, outDir, rules, tactics, 370, map, false, "year-personal", kTurnsWait);
    if (personal.empty()) return Fail(pid, "the player's screen did not come back in the personal phase");
    if (VisitAndChat(w, pid, outDir, "year-visit-") != 0) return 1;

    // Right clicks close the visit menu and the personal menu, and open the
    // system menu over the map; its "記録", the first slot, "はい": the
    // slot's row shows the save's date; then "初期画面へ" and "はい".
    bool systemMenu = false;
    for (int tries = 0; tries < 6 && !systemMenu; ++tries) {
        SleepMs(800);
        systemMenu = SystemMenuShown(Shot(w, outDir, "year-system-menu"));
        if (!systemMenu) Click(w, 100, 400, 3);
    }
    if (!systemMenu) return Fail(pid, "no system menu for the save");
    const std::string slots = ClickAndWait(w, 345, 267, outDir, "year-slots", "the slots after \"記録\"");
    if (slots.empty()) return Fail(pid, "no slots after \"記録\"");
    Click(w, 232, 159);  // "記録" of the first slot
    if (WaitFor(w, outDir, "year-save-ask", "\"この場所に記録しますか？\"", NoticeAtCentre).empty())
        return Fail(pid, "no question before the save");
    SleepMs(300);
    Click(w, 240, 262);  // "はい"
    if (WaitFor(w, outDir, "year-saved", "the save's date in the first slot's row", [&](const std::string& shot) {
            const long row = RegionDifference(shot, 245, 150, slots, 245, 150, 180, 20);
            std::printf("e2e: the first slot's row differs in %ld pixels after the save\n", row);
            return row > 20 && !NoticeAtCentre(shot);
        }, kLoadWait).empty())
        return Fail(pid, "the first slot shows no save");
    systemMenu = false;
    for (int tries = 0; tries < 4 && !systemMenu; ++tries) {
        Click(w, 320, 400, 3);  // the slots close
        SleepMs(800);
        systemMenu = SystemMenuShown(Shot(w, outDir, "year-system-menu-again"));
    }
    if (!systemMenu) return Fail(pid, "no system menu after the save");
    Click(w, 355, 327);  // "初期画面へ"
    if (WaitFor(w, outDir, "year-to-title-ask", "\"初期画面へ戻りますか？\"", [](const std::string& shot) {
            return NoticeAtCentre(shot) && !SystemMenuShown(shot);
        }).empty())
        return Fail(pid, "no question before the title");
    SleepMs(300);
    Click(w, 257, 262);  // "はい"
    if (WaitFor(w, outDir, "year-title-again", "the title menu", TitleShown, kLoadWait).empty())
        return Fail(pid, "the title did not come back");
    std::printf("e2e: back on the title\n");
    SleepMs(1000);  // the title's pictures fade in before its menu answers
    if (!LoadFirstSlotFromTitle(w, outDir, "year-reload")) return Fail(pid, "the save could not be loaded from the title");
    std::printf("e2e: the slot loaded after %ld s\n", (NowMs() - began) / 1000);

    // Turns played on until the year on the date window changes: the year's
    // digits as the game began stand at (15, 15), at (380, 15) when the
    // panels stand at the right.
    int turnsEnded = 0;
    bool loaded = false, newYear = false;
    std::string lastLook;
    int sameLooks = 0;
    for (long start = NowMs(); !newYear && NowMs() - start < 2 * kTurnsWait;) {
        SleepMs(250);
        const std::string shot = Shot(w, outDir, "year-turns");
        if (AnswerEnvoy(w, shot)) continue;
        const bool left = PlayerScreenShown(shot, rules, 5, "the player's screen");
        if (left || PlayerScreenShown(shot, rules, 370, "the player's screen")) {
            if (!loaded) {
                loaded = true;
                Run("cp '" + shot + "' '" + outDir + "/e2e-year-loaded.png'");
                std::printf("e2e: the saved game loaded from the title\n");
            }
            const long year = RegionDifference(shot, left ? 15 : 380, 15, map, 15, 15, 45, 20);
            std::printf("e2e: the year's digits differ in %ld pixels\n", year);
            newYear = year > 20;
            if (newYear) {
                Run("cp '" + shot + "' '" + outDir + "/e2e-year-next.png'");
                break;
            }
                EndTurn(w, outDir);
            ++turnsEnded;
            continue;
        }
        if (SystemMenuShown(shot) || NoticeAtCentre(shot)) {
            Click(w, 320, 400, 3);  // a notice, or a question answered "いいえ"
            continue;
        }
        // A scene or page the pictures do not move on waits for a click: an
        // event's lines would each wait eight seconds.
        const std::string look = Run("identify -format '%#' '" + shot + "'");
        sameLooks = look == lastLook ? sameLooks + 1 : 0;
        lastLook = look;
        if (sameLooks >= 1) {
            Click(w, 630, 470);
            sameLooks = 0;
        }
    }
    std::printf("e2e: %d turns ended after the load\n", turnsEnded);
    if (!loaded) return Fail(pid, "the saved game did not come back after the load");
    if (!newYear) return Fail(pid, "the year did not change");
    std::printf("e2e: the next year reached after %ld s\n", (NowMs() - began) / 1000);
    SendDeleteWindow(d, w);
    const int exited = WaitExit(pid, 30000, "the window was closed in the next year");
    Run("rm -rf '" + folder + "'");
    return exited;
}

// A road, and the seed its games play with: the one that brings about what
// the road needs (an enemy within reach, a month without envoys, ...).
struct Road {
    const char* name;
    int (*run)(Display*, const std::string& self, const std::string& game, const std::string& outDir);
    const char* seed;
};

// Each road starts its own game; the test runner runs them side by side, each
// under its own X server, or all in turn when no road is named.
const Road kRoads[] = {
    {"new-game", NewGameRoad, "2606"},
    {"war", [](Display* d, const std::string&, const std::string& g, const std::string& o) { return WarRoadRun(d, g, o); }, "2606"},
    {"war-fight",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return WarFightRun(d, g, o); }, "3141"},
    {"war-siege",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return WarSiegeRun(d, g, o); }, "2606"},
    {"first-event",
     [](Display* d, const std::string& self, const std::string& g, const std::string& o) {
         return PlayTheFirstHistoricalEvent(d, self, g, o);
     }, "2606"},
    {"recruit-person",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return RecruitPersonRun(d, g, o); }, "7"},
    {"gift",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return DiplomacyGiftRun(d, g, o); }, "2606"},
    {"power-gift",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return PowerGiftRun(d, g, o); }, "2606"},
    {"visit-chat",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return VisitChatRun(d, g, o); }, "2606"},
    {"tavern",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return TavernRun(d, g, o); }, "2606"},
    {"delegate",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return DelegateRun(d, g, o); }, "2606"},
    {"full-turn",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return FullTurnRun(d, g, o); }, "3838"},
    {"commission",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return CommissionRun(d, g, o); }, "2606"},
    {"alliance-proposal", AllianceProposalRun, "2606"},
    {"uprising", UprisingRun, "2606"},
    {"soak-year",
     [](Display* d, const std::string&, const std::string& g, const std::string& o) { return SoakYearRun(d, g, o); }, kYearSeed},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME OUTDIR [ROAD]\n", argv[0]);
        return 2;
    }
    const std::string game = argv[1];
    const std::string outDir = argv[2];
    const std::string only = argc > 3 ? argv[3] : "";
    // Each step's line reaches the log as it happens, also through a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    bool known = only.empty();
    for (const Road& road : kRoads) known = known || only == road.name;
    if (!known) {
        std::fprintf(stderr, "e2e: no road named %s\n", only.c_str());
        return 2;
    }

    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return Fail(0, "cannot open the X display");
    XSetErrorHandler(IgnoreXErrors);
    gDisplay = d;
    int result = 0;
    // TORVANE_SEED given from outside plays every road on that world instead.
    const char* given = std::getenv("TORVANE_SEED");
    const std::string forced = given != nullptr ? given : "";
    gOutDir = outDir;
    for (const Road& road : kRoads) {
        if (!only.empty() && only != road.name) continue;
        gSeed = forced.empty() ? road.seed : forced;
        setenv("TORVANE_SEED", gSeed.c_str(), 1);
        std::printf("e2e: road %s, seed %s\n", road.name, gSeed.c_str());
        result = road.run(d, argv[0], game, outDir);
        if (result != 0) break;
    }
    XCloseDisplay(d);
    return result;
}
