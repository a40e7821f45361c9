// The kit's shared parts: the random generator, game file names, the
// headless clock and window, text entry, and the -1 rule for failed loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"

using testing_support::HeadlessGame;

TEST(KitRandom, ClassicFifteenBitSequenceReplaysFromASeed) {
    // Seed 1 must give exactly this known sequence.
    KitSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(KitRand(), value);
    KitSrand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(KitRand());
        ASSERT_GE(first.back(), 0);
        // Every value lies in 0..32767.
        ASSERT_LE(first.back(), 32767);
    }
    // Reseeding with the same value replays the same 1000 values.
    KitSrand(12345);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(KitRand(), first[i]);
}

TEST(KitRandom, StartSeedComesFromTheEnvironmentWhenANumber) {
    const struct {
        const char* value;  // nullptr: unset
        uint32_t seed;
    } cases[] = {{nullptr, 77}, {"", 77}, {"4242", 4242}, {"0", 0}, {"4294967295", 4294967295u},
                 {"4294967296", 77}, {"12ab", 77}, {"-5", 77}, {" 9", 77}};
    for (const auto& c : cases) {
        if (c.value == nullptr) unsetenv("TORVANE_SEED"); else setenv("TORVANE_SEED", c.value, 1);
        EXPECT_EQ(KitStartSeed(77), c.seed) << (c.value != nullptr ? c.value : "(unset)");
    }
    // Unsetting the variable keeps the last case's value from reaching later tests.
    unsetenv("TORVANE_SEED");
}

TEST(KitFiles, GameNamesResolveInsideTheGameFolder) {
    SetGameFolder("/games/torvane");
    char path[64];
    // Backslashes in a game name become slashes, and the result goes under the game folder.
    ASSERT_EQ(ResolveGamePath("data\\kan.dat", path, sizeof path), 0);
    EXPECT_STREQ(path, "/games/torvane/data/kan.dat");
    ASSERT_EQ(ResolveGamePath("sdata\\sdata8\\sdata12.dat", path, sizeof path), 0);
    EXPECT_STREQ(path, "/games/torvane/sdata/sdata8/sdata12.dat");
    // An absolute path is kept as it is.
    ASSERT_EQ(ResolveGamePath("/tmp/x.png", path, sizeof path), 0);
    EXPECT_STREQ(path, "/tmp/x.png");
    char tiny[16];
    // The result does not fit 16 bytes, so the call gives -1 and leaves an empty string.
    EXPECT_EQ(ResolveGamePath("data\\kan.dat", tiny, sizeof tiny), -1);
    EXPECT_STREQ(tiny, "");
}

TEST(KitHeadless, ClockIsVirtualAndTheClosedWindowStaysClosed) {
    HeadlessGame game;
    uint32_t before = GetTickCount();
    Sleep(40);
    Sleep(5);
    // Sleep moves only the virtual clock, by exactly the time asked: 40 + 5 ms.
    EXPECT_EQ(GetTickCount() - before, 45u);
    EXPECT_EQ(PumpMessages(), 0);
    HeadlessRequestClose();
    EXPECT_EQ(PumpMessages(), -1);
    // Once a close has been requested, every later pump keeps giving -1.
    EXPECT_EQ(PumpMessages(), -1);
}

TEST(KitHeadless, PresentKeepsTheFramesTexts) {
    HeadlessGame game;
    int font = CreateFontToHandle(nullptr, 14, 0);
    DrawStringWithFont(30, 40, "決定", MakeScreenColor(55, 55, 55), font);
    EXPECT_EQ(HeadlessPendingTextCount(), 1);
    // Drawn text stays pending until the present and cannot be found before it.
    EXPECT_EQ(HeadlessFindText("決定"), nullptr);  // not shown before the present
    int frames = HeadlessFrameCount();
    PresentScreen();
    EXPECT_EQ(HeadlessFrameCount(), frames + 1);
    const DrawnText* t = HeadlessFindText("決定");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 30);
    EXPECT_EQ(t->y, 40);
    // The width of 28 for two characters at size 14 matches 14 per full-width character.
    EXPECT_EQ(t->width, 28);
    EXPECT_EQ(t->colour, MakeScreenColor(55, 55, 55));
    PresentScreen();
    // A present with nothing drawn since leaves no text, so each frame keeps only its own texts.
    EXPECT_EQ(HeadlessFindText("決定"), nullptr);
}

namespace {

// typed is queued as the user's input and confirm chooses between confirming and cancelling;
// result and entered are what InputString must return and leave in the buffer.
struct TextEntryCase {
    const char* name;
    std::string typed;
    bool confirm;
    int maxBytes;
    int cancelAllowed;
    int result;
    std::string entered;
};

}  // namespace

TEST(KitTextInput, TypedTextIsCutToWholeCharactersWithinTheLimit) {
    // A limit of 3 bytes fits only the first two-byte character, because the second would be
    // split.
    const TextEntryCase cases[] = {
        {"fits", "鷲尾", true, 10, 1, 1, "鷲尾"},
        {"cut before a split character", "鷲尾", true, 3, 1, 1, "鷲"},
        {"single-byte", "abcdefghijkl", true, 10, 1, 1, "abcdefghij"},
        {"cancelled", "鷲尾", false, 10, 1, 2, ""},
    };
    for (const TextEntryCase& c : cases) {
        HeadlessGame game;
        HeadlessQueueTextInput(c.typed.c_str(), c.confirm);
        char buffer[32] = "old";
        EXPECT_EQ(InputString(100, 200, c.maxBytes, buffer, c.cancelAllowed), c.result) << c.name;
        // The buffer is checked only for a confirmed entry; a cancelled one gives 2.
        if (c.result == 1) {
            EXPECT_EQ(std::string(buffer), c.entered) << c.name;
        }
    }
}

TEST(KitTextInput, EntryIsDrawnWhereAskedAndEndsWithTheWindow) {
    HeadlessGame game;
    testing_support::ScreenScript script;
    // The script types without confirming, checks where the text is drawn, then closes the window.
    script.Type("朝霧", false).Frames(2).Do([] {
        const DrawnText* t = HeadlessFindText("朝霧");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, 120);
        EXPECT_EQ(t->y, 60);
    }).CloseWindow();
    script.Start();
    char buffer[32] = "";
    EXPECT_EQ(InputString(120, 60, 10, buffer, 0), -1);  // cancel is not allowed: only the close ends it
    EXPECT_TRUE(script.Finished()) << script.Failure();
}

TEST(KitLoads, MissingOrTruncatedFilesGiveMinusOne) {
    HeadlessGame game;
    // A real picture, then the same cut short.
    std::vector<uint32_t> pixels(16 * 16, 0xFF3366u);
    // A real 16×16 PNG is written, then copied whole and cut to half under .gdat names, so the
    // image loader is judged by content rather than by extension.
    std::string good = game.Folder() + "/good.png";
    ASSERT_TRUE(kit::WritePng(good.c_str(), pixels.data(), 16, 16, 16));
    FILE* f = std::fopen(good.c_str(), "rb");
    std::vector<unsigned char> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    game.WriteFile("gdata/cut.gdat", bytes.data(), bytes.size() / 2);
    game.WriteFile("gdata/good.gdat", bytes.data(), bytes.size());
    // A WAV header that promises more samples than follow.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'A', 'V', 'E',
                                 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0,
                                 'd', 'a', 't', 'a', 0x20, 0, 0, 0, 0x80, 0x80, 0x80};
    game.WriteFile("se/se000.wav", wav, sizeof wav);

    EXPECT_GE(LoadImageFile("gdata\\good.gdat"), 1);
    EXPECT_EQ(LoadImageFile("gdata\\cut.gdat"), -1);
    EXPECT_EQ(LoadImageFile("gdata\\none.gdat"), -1);
    EXPECT_EQ(LoadPixelImage("gdata\\cut.gdat"), -1);
    EXPECT_EQ(LoadSoundToHandle("se\\se000.wav", 3), -1);
    // se001.wav is never written, so this is the missing-file case.
    EXPECT_EQ(LoadSoundToHandle("se\\se001.wav", 3), -1);
    // Failed and never-loaded handles do nothing wherever they are used.
    for (int handle : {0, -1}) {
        EXPECT_EQ(DrawImageRegion(0, 0, 0, 0, 8, 8, handle, 1, 0), -1);
        EXPECT_EQ(PlaySoundHandle(SoundHandle(handle), kPlayBack, 1), -1);
        EXPECT_EQ(IsSoundHandlePlaying(SoundHandle(handle)), -1);
        EXPECT_EQ(DeleteImage(handle), -1);
        EXPECT_EQ(DrawStringWithFont(0, 0, "x", 0, handle), -1);
    }
}
