// Drives a screen on the headless backend: a script of steps ("wait until
// this text is drawn", "click the button labelled that", "press RETURN",
// "type a name", "close the window") run one frame at a time from the kit's
// frame hook while the game's own blocking loop runs in the test's thread.
//
//   ScreenScript script;
//   script.WaitText("はい").Click("はい");
//   script.Start();
//   int answer = AskYesNo("...");
//   EXPECT_TRUE(script.Finished()) << script.Failure();
//
// A step that waits too long fails the script and closes the window, so the
// game unwinds through its quit flag instead of hanging the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class ScreenScript {
public:
    ScreenScript();
    ~ScreenScript();

    ScreenScript& WaitText(const std::string& text, int maxFrames = 400);
    ScreenScript& WaitTextContaining(const std::string& text, int maxFrames = 400);
    // Waits for the label, moves the pointer onto its middle, and holds the
    // button (0 left, 1 right) for one frame.
    ScreenScript& Click(const std::string& label, int button = 0, int maxFrames = 400);
    ScreenScript& ClickAt(int x, int y, int button = 0);
    ScreenScript& MoveTo(int x, int y);
    // Holds the key for one frame, then releases it.
    ScreenScript& PressKey(int scanCode);
    ScreenScript& HoldKey(int scanCode);
    ScreenScript& ReleaseKey(int scanCode);
    // Queues text for the next text entry, confirmed or cancelled.
    ScreenScript& Type(const std::string& text, bool confirm = true);
    // Lets n frames pass.
    ScreenScript& Frames(int n);
    ScreenScript& CloseWindow();
    // Runs fn at this point of the script (at a frame's end).
    ScreenScript& Do(std::function<void()> fn);

    // Installs the script on the kit's frame hook. Frames after the last step
    // count against maxTrailingFrames: a screen that never returns fails.
    void Start(int maxTrailingFrames = 2000);
    void Stop();

    bool Finished() const { return next_ == steps_.size() && failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    struct Step {
        enum Kind { kWaitText, kWaitContaining, kClick, kClickAt, kMove, kPress, kHold, kRelease,
                    kType, kFrames, kClose, kDo };
        Step(Kind k, std::string t = "", int a0 = 0, int b0 = 0, int c0 = 0)
            : kind(k), text(std::move(t)), a(a0), b(b0), c(c0) {}
        Kind kind;
        std::string text;
        int a, b, c;
        std::function<void()> fn;
    };
    static void Hook(void* self);
    void OnFrame();
    enum StepResult { kWaiting, kDone, kDoneForThisFrame };
    // Runs the current step. A press ends the frame's steps: it must reach
    // the game before the next step acts.
    StepResult RunStep(Step& step);
    void Fail(const std::string& why);
    ScreenScript& Add(Step step);

    std::vector<Step> steps_;
    size_t next_ = 0;
    int stepFrames_ = 0;     // frames the current step has waited
    int releaseButtons_ = 0; // a click's button is let go at the next frame
    int releaseKey_ = 0;
    int trailingFrames_ = 0;
    int maxTrailingFrames_ = 2000;
    std::string failure_;
};

// Runs body, a call that opens a screen, under the script; a script that does
// not run to its end fails the test, with the texts last shown.
void RunUnderScript(ScreenScript& script, const std::function<void()>& body);

// Frames a screen needs after a click before it has let the button go.
const int kSettleFrames = 3;
// Waits those frames, then clicks the label.
ScreenScript& Tap(ScreenScript& script, const std::string& label, int button = 0);
// Waits those frames, then a right click away from every button.
ScreenScript& BackOut(ScreenScript& script);

// Texts of the last presented frame, converted to UTF-8, for failure messages.
std::string DescribeShownTexts();
// Shift-JIS <-> UTF-8 for readable assertions.
std::string ToUtf8(const std::string& shiftJis);

}  // namespace testing_support
