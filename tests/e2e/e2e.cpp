// Starts the real game under an X server, finds its window by its title,
// clicks into it, takes a screenshot and closes it the way a window manager
// does (a WM_DELETE_WINDOW client message). The game must exit 0 within 2 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

int Fail(pid_t game, const char* why) {
    std::fprintf(stderr, "e2e: %s\n", why);
    if (game > 0) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string game = argv[1];
    const std::string outDir = argv[2];

    pid_t pid = fork();
    if (pid == 0) {
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return Fail(0, "cannot start the game");

    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return Fail(pid, "cannot open the X display");
    XSetErrorHandler(IgnoreXErrors);

    Window w = 0;
    for (long start = NowMs(); w == 0 && NowMs() - start < 15000; SleepMs(50)) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) return Fail(0, "the game ended before its window appeared");
        w = FindWindow(d, DefaultRootWindow(d));
    }
    if (w == 0) return Fail(pid, "no window titled Torvanever1.8b");
    std::printf("e2e: found the window 0x%lx\n", static_cast<unsigned long>(w));

    // Let the game draw a few frames, click into it, and keep a screenshot.
    SleepMs(500);
    w = 0;
    for (long start = NowMs(); w == 0 && NowMs() - start < 5000; SleepMs(50)) {
        w = FindWindow(d, DefaultRootWindow(d));
    }
    if (w == 0) return Fail(pid, "the window went away");
    std::string click = "xdotool mousemove --window " + std::to_string(w) + " 320 240 click 1";
    if (std::system(click.c_str()) != 0) std::fprintf(stderr, "e2e: xdotool click failed\n");
    SleepMs(200);
    std::string shot = "import -window root " + outDir + "/e2e-screen.png";
    if (std::system(shot.c_str()) != 0) std::fprintf(stderr, "e2e: screenshot failed\n");

    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return Fail(0, "the game ended before it was closed");
    SendDeleteWindow(d, w);
    long closedAt = NowMs();
    while (NowMs() - closedAt < 2000) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            XCloseDisplay(d);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                std::printf("e2e: the game exited 0 after %ld ms\n", NowMs() - closedAt);
                return 0;
            }
            std::fprintf(stderr, "e2e: the game ended with status %d\n", status);
            return 1;
        }
        SleepMs(10);
    }
    XCloseDisplay(d);
    return Fail(pid, "the game did not exit within 2 s of the window closing");
}
