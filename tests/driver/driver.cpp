/*
 * Runs a ScreenScript, a list of steps, one frame at a time from the headless kit's frame hook.
 * The builder methods append Steps and return the script so calls chain. Start installs Hook with
 * this script as its argument; each frame OnFrame first lets go of the previous frame's press,
 * then runs steps until one waits or presses. A press ends the frame's steps. The first failure is
 * recorded with the texts on screen and closes the window, so the game's blocking loop returns to
 * the test.
 */
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>

#include "kit/headless.h"
#include "kit/kit.h"

namespace testing_support {

ScreenScript::ScreenScript() = default;

ScreenScript::~ScreenScript() { Stop(); }

// Returns the script itself so calls chain, as in WaitText(...).Click(...).
ScreenScript& ScreenScript::Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

ScreenScript& ScreenScript::WaitText(const std::string& text, int maxFrames) {
    return Add({Step::kWaitText, text, maxFrames});
}

ScreenScript& ScreenScript::WaitTextContaining(const std::string& text, int maxFrames) {
    return Add({Step::kWaitContaining, text, maxFrames});
}

ScreenScript& ScreenScript::Click(const std::string& label, int button, int maxFrames) {
    // For a click, a is the frame limit and b the button; ClickAt instead puts x and y in a and b
    // and the button in c.
    return Add({Step::kClick, label, maxFrames, button});
}

ScreenScript& ScreenScript::ClickAt(int x, int y, int button) {
    return Add({Step::kClickAt, "", x, y, button});
}

ScreenScript& ScreenScript::MoveTo(int x, int y) { return Add({Step::kMove, "", x, y}); }

ScreenScript& ScreenScript::PressKey(int scanCode) { return Add({Step::kPress, "", scanCode}); }

ScreenScript& ScreenScript::HoldKey(int scanCode) { return Add({Step::kHold, "", scanCode}); }

ScreenScript& ScreenScript::ReleaseKey(int scanCode) { return Add({Step::kRelease, "", scanCode}); }

ScreenScript& ScreenScript::Type(const std::string& text, bool confirm) {
    // The confirm flag travels in a as 1 or 0 and is handed to the kit's text queue.
    return Add({Step::kType, text, confirm ? 1 : 0});
}

ScreenScript& ScreenScript::Frames(int n) { return Add({Step::kFrames, "", n}); }

ScreenScript& ScreenScript::CloseWindow() { return Add({Step::kClose}); }

ScreenScript& ScreenScript::Do(std::function<void()> fn) {
    Step s{Step::kDo};
    s.fn = std::move(fn);
    return Add(std::move(s));
}

void ScreenScript::Start(int maxTrailingFrames) {
    maxTrailingFrames_ = maxTrailingFrames;
    // The script must outlive the hook; the destructor's Stop removes it.
    HeadlessSetFrameHook(&ScreenScript::Hook, this);
}

void ScreenScript::Stop() { HeadlessSetFrameHook(nullptr, nullptr); }

void ScreenScript::Hook(void* self) { static_cast<ScreenScript*>(self)->OnFrame(); }

void ScreenScript::Fail(const std::string& why) {
    // Only the first failure is kept, so the message names the step that failed and not the frames
    // that followed.
    if (failure_.empty()) failure_ = why + "\n  texts on the last frame:" + DescribeShownTexts();
    // Asks the window to close so the game unwinds instead of waiting for more input.
    HeadlessRequestClose();
}

void ScreenScript::OnFrame() {
    // A press made at the last frame is let go now; the game sees the release
    // from the next frame on, after it has acted on the press.
    if (releaseButtons_ != 0) {
        HeadlessSetButtons(0);
        releaseButtons_ = 0;
    }
    if (releaseKey_ != 0) {
        HeadlessSetKey(releaseKey_, 0);
        releaseKey_ = 0;
    }
    // The releases above still run after a failure, so nothing stays held while the game unwinds.
    if (!failure_.empty()) return;
    // Steps that need no new frame, such as a found text, a hold or a Do, run one after another in
    // the same frame.
    while (next_ < steps_.size()) {
        StepResult r = RunStep(steps_[next_]);
        if (r == kWaiting) return;
        ++next_;
        // Each step counts its own frames from zero, for both its wait limit and Frames.
        stepFrames_ = 0;
        if (r == kDoneForThisFrame) return;
    }
    // Counts only frames after the last step. With the default 2000, the 2001st such frame fails
    // and Finished turns false.
    if (++trailingFrames_ > maxTrailingFrames_) {
        Fail("the screen did not return after the script's last step");
    }
}

ScreenScript::StepResult ScreenScript::RunStep(Step& step) {
    switch (step.kind) {
        case Step::kWaitText:
        case Step::kWaitContaining:
        case Step::kClick: {
            const DrawnText* t = step.kind == Step::kWaitContaining
                                     ? HeadlessFindTextContaining(step.text.c_str())
                                     : HeadlessFindText(step.text.c_str());
            if (t == nullptr) {
                // With the default 400, a text absent on 400 frames fails on the 401st. The step
                // stays current, and later frames stop at the failure check.
                if (++stepFrames_ > step.a) Fail("text never drawn: \"" + ToUtf8(step.text) + "\"");
                return kWaiting;
            }
            if (step.kind != Step::kClick) return kDone;
            HeadlessMovePointer(t->x + t->width / 2, t->y + t->height / 2);
            // b of 0 is the left button; any other value is the right.
            HeadlessSetButtons(step.b == 0 ? kMouseLeft : kMouseRight);
            releaseButtons_ = 1;
            return kDoneForThisFrame;
        }
        case Step::kClickAt:
            HeadlessMovePointer(step.a, step.b);
            HeadlessSetButtons(step.c == 0 ? kMouseLeft : kMouseRight);
            releaseButtons_ = 1;
            return kDoneForThisFrame;
        case Step::kMove:
            HeadlessMovePointer(step.a, step.b);
            // A move also ends the frame's steps, so the game sees the pointer where it now is
            // before a following step acts.
            return kDoneForThisFrame;
        case Step::kPress:
            HeadlessSetKey(step.a, 1);
            releaseKey_ = step.a;
            return kDoneForThisFrame;
        case Step::kHold:
            HeadlessSetKey(step.a, 1);
            // Hold and release do not end the frame: the key stays set until ReleaseKey.
            return kDone;
        case Step::kRelease:
            HeadlessSetKey(step.a, 0);
            return kDone;
        case Step::kType:
            HeadlessQueueTextInput(step.text.c_str(), step.a);
            return kDone;
        case Step::kFrames:
            // Frames(n) waits on n calls and finishes on call n+1, so n whole frames pass before
            // the next step runs.
            return ++stepFrames_ > step.a ? kDone : kWaiting;
        case Step::kClose:
            HeadlessRequestClose();
            return kDone;
        case Step::kDo:
            step.fn();
            return kDone;
    }
    return kDone;
}

std::string ToUtf8(const std::string& shiftJis) {
    // Converts from CP932, the Windows form of Shift-JIS; if iconv cannot open that conversion,
    // the bytes come back unchanged.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return shiftJis;
    // Three output bytes per input byte cover every CP932 character, which takes one or two bytes
    // and becomes at most three in UTF-8.
    std::string out(shiftJis.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(shiftJis.data());
    size_t inLeft = shiftJis.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            // On a byte iconv rejects, a '?' stands in and that one byte is skipped; the loop
            // stops only when the output is full.
            if (dstLeft == 0) break;
            *dst++ = '?';
            --dstLeft;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // Trims the buffer to the bytes actually written.
    out.resize(out.size() - dstLeft);
    return out;
}

ScreenScript& Tap(ScreenScript& script, const std::string& label, int button) {
    // The pause lets the screen finish with an earlier click before this one is pressed.
    return script.Frames(kSettleFrames).Click(label, button);
}

// Button 1 is the right button, as in Click.
ScreenScript& BackOut(ScreenScript& script) { return script.Frames(kSettleFrames).ClickAt(635, 475, 1); }

void RunUnderScript(ScreenScript& script, const std::function<void()>& body) {
    script.Start();
    body();
    // The message adds the texts shown now to those the failure recorded, if any.
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    script.Stop();
}

std::string DescribeShownTexts() {
    std::string s;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        s += "\n    (" + std::to_string(t->x) + ", " + std::to_string(t->y) + ") \"" + ToUtf8(t->text) + "\"";
    }
    // An empty screen gives " none", so the failure text ends "texts on the last frame: none".
    return s.empty() ? " none" : s;
}

}  // namespace testing_support
