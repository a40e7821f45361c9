/*
 * Builds PCM WAV files in memory, writes each one to a temporary folder made for the test, and
 * loads it through the kit's sound handles. It then drives the headless sound clock with
 * kit::SoundAdvance and reads the mixed output with kit::SoundMix. The fixture starts the sound
 * system before each test and shuts it down afterwards, so every test begins from a fresh start.
 * Play-time checks count 1 ms clock steps until IsSoundHandlePlaying stops returning 1. Mix checks
 * compare the interleaved stereo 16-bit output with the input level times the number of sounding
 * instances. An MP3 from the test data folder covers decoding, and hand-cut files cover failed
 * loads.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low `bytes` bytes of value, least significant first: 0x1234 with 2 gives 0x34 then
// 0x12.
void PutLe(Bytes& b, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// sample(frame, channel) gives a 16-bit level; 8-bit files keep its top byte.
template <typename Sample>
Bytes MakeWav(int channels, int bits, int rate, int frames, Sample sample) {
    // The samples are built before the header because the RIFF and data chunk sizes depend on
    // their byte count.
    Bytes data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            int level = sample(f, c);
            // 8-bit PCM is unsigned around 128, so the level's top byte is offset: 16384 gives 128
            // + 64 = 192, and -8000 >> 8 is -32, which gives 96.
            if (bits == 8)
                data.push_back(static_cast<uint8_t>(128 + (level >> 8)));
            else
                PutLe(data, static_cast<uint16_t>(level), 2);
        }
    // Bytes per frame: 2 channels of 16 bits give 4.
    int block = channels * bits / 8;
    Bytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after these 8 bytes: "WAVE" (4), the fmt chunk header and
    // body (8 + 16) and the data chunk header (8), which is 36, plus the samples. The whole header
    // is therefore 44 bytes.
    PutLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
    for (char ch : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(ch));
    PutLe(wav, 16, 4);
    // Format tag 1 is uncompressed PCM.
    PutLe(wav, 1, 2);
    PutLe(wav, static_cast<uint32_t>(channels), 2);
    PutLe(wav, static_cast<uint32_t>(rate), 4);
    // Byte rate is frames per second times bytes per frame, e.g. 44100 × 4 = 176400.
    PutLe(wav, static_cast<uint32_t>(rate * block), 4);
    PutLe(wav, static_cast<uint32_t>(block), 2);
    PutLe(wav, static_cast<uint32_t>(bits), 2);
    for (char ch : std::string("data")) wav.push_back(static_cast<uint8_t>(ch));
    PutLe(wav, static_cast<uint32_t>(data.size()), 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

Bytes Square(int channels, int bits, int rate, int frames) {
    // The level flips between +8000 and -8000 every 25 frames, so no stretch of the sound is
    // silent.
    return MakeWav(channels, bits, rate, frames, [](int f, int) { return (f / 25) % 2 ? 8000 : -8000; });
}

// 100 ms of a constant level, 16-bit stereo at 44100 Hz: the mixed output
// is then level times the number of sounding instances.
Bytes Level(int level) {
    return MakeWav(2, 16, 44100, 4410, [level](int, int) { return level; });
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data folder comes from the TORVANE_TEST_DATA_DIR compile-time define.
std::string ToneMp3() { return std::string(TORVANE_TEST_DATA_DIR) + "/tone.mp3"; }

class KitSoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a
        // string literal.
        char dir[] = "/tmp/kit_sound_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        kit::SoundStart(false);
    }
    void TearDown() override {
        // Sound is shut down before the folder is removed, so the loaded files are deleted only
        // after the sound system has stopped.
        kit::SoundShutDown();
        std::filesystem::remove_all(dir_);
    }

    std::string Write(const Bytes& bytes) {
        // The counter gives every file a new name, so cases that load several sounds in one test
        // never overwrite one another.
        std::string path = dir_ + "/sound" + std::to_string(files_++);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    SoundHandle Load(const Bytes& bytes, int buffers = 3) { return LoadSoundToHandle(Write(bytes).c_str(), buffers); }

    // Milliseconds of the headless clock until the handle falls silent.
    static int PlayedMs(SoundHandle handle, int restart = 1) {
        // A failed play gives -1, which no expected length matches.
        if (PlaySoundHandle(handle, kPlayBack, restart) != 0) return -1;
        int ms = 0;
        // The 100000 ms cap ends the loop for a sound that never stops, such as a looping one.
        while (IsSoundHandlePlaying(handle) == 1 && ms < 100000) {
            kit::SoundAdvance(1);
            ++ms;
        }
        return ms;
    }
    static std::vector<int16_t> Mix(int frames) {
        // Output is interleaved stereo: element 2·i is frame i's left sample and 2·i + 1 its
        // right.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        kit::SoundMix(out.data(), frames);
        return out;
    }

    std::string dir_;
    int files_ = 0;
};

using KitSoundPlay = KitSoundFixture;
using KitSoundMix = KitSoundFixture;
using KitSoundLoad = KitSoundFixture;

TEST_F(KitSoundPlay, LastsItsLengthAtTheFilesOwnRate) {
    struct Case { int channels, bits, rate, frames, ms; };
    // Each expected length is frames / rate rounded up to whole milliseconds: 2205 / 22050 and
    // 4410 / 44100 are both 100 ms.
    const Case cases[] = {
        {1, 8, 22050, 2205, 100},
        {2, 16, 44100, 4410, 100},
        {1, 16, 11025, 1103, 101},  // 100.04 ms ends in the 101st
        {2, 16, 44100, 441, 10},     // 1 ms steps are 44.1 frames: the carry adds up
    };
    // One fixture serves all cases; each case loads its own file and handle.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit " << c.rate << "Hz");
        SoundHandle h = Load(Square(c.channels, c.bits, c.rate, c.frames));
        ASSERT_GE(h, 1);
        EXPECT_EQ(PlayedMs(h), c.ms);
    }
}

TEST_F(KitSoundPlay, FrequencyChangesThePlayingTime) {
    struct Case { int hz, ms; };
    const Case cases[] = {{88200, 50}, {22050, 200}, {-1, 100}, {0, 100}};
    SoundHandle h = Load(Square(2, 16, 44100, 4410));
    ASSERT_GE(h, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        // Setting 88200 first makes each case start from a changed frequency, so -1 and 0 are
        // shown to restore the file's own rate rather than being ignored.
        ASSERT_EQ(SetSoundHandleFrequency(h, 88200), 0);
        ASSERT_EQ(SetSoundHandleFrequency(h, c.hz), 0);
        EXPECT_EQ(PlayedMs(h), c.ms);
    }
    // A 22050 Hz file played at 44100 Hz runs twice as fast: 100 ms becomes 50.
    SoundHandle half = Load(Square(1, 8, 22050, 2205));
    ASSERT_EQ(SetSoundHandleFrequency(half, 44100), 0);
    EXPECT_EQ(PlayedMs(half), 50);
}

TEST_F(KitSoundPlay, LoopSoundsUntilStopped) {
    SoundHandle h = Load(Square(2, 16, 44100, 4410));
    ASSERT_EQ(PlaySoundHandle(h, kPlayLoop), 0);
    // Ten times the sound's length still leaves a looping sound playing.
    kit::SoundAdvance(1000);
    EXPECT_EQ(IsSoundHandlePlaying(h), 1);
    EXPECT_EQ(StopSoundHandle(h), 0);
    EXPECT_EQ(IsSoundHandlePlaying(h), 0);
}

// A stopped sound does not move with the clock: after 30 ms played and 500 ms stopped, resuming
// with restart 0 plays the remaining 70 ms.
TEST_F(KitSoundPlay, ResumeContinuesWhereItStopped) {
    SoundHandle h = Load(Square(2, 16, 44100, 4410));
    ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
    kit::SoundAdvance(30);
    ASSERT_EQ(StopSoundHandle(h), 0);
    kit::SoundAdvance(500);
    EXPECT_EQ(PlayedMs(h, 0), 70);
    // Played to its end, there is nothing to resume: it starts over.
    EXPECT_EQ(PlayedMs(h, 0), 100);
    ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
    kit::SoundAdvance(30);
    ASSERT_EQ(StopSoundHandle(h), 0);
    // With restart 1 the stopped sound starts from its beginning and plays all 100 ms.
    EXPECT_EQ(PlayedMs(h, 1), 100);
}

TEST_F(KitSoundPlay, PlayAndWaitReturnsWhenItHasEnded) {
    SoundHandle h = Load(Square(2, 16, 44100, 4410));
    // kPlayNormal returns only after the sound has ended on the headless clock, so it is no longer
    // playing afterwards.
    EXPECT_EQ(PlaySoundHandle(h, kPlayNormal), 0);
    EXPECT_EQ(IsSoundHandlePlaying(h), 0);
}

TEST_F(KitSoundPlay, DeletedHandleStaysDeadAfterItsSlotIsReused) {
    SoundHandle first = Load(Square(2, 16, 44100, 4410));
    ASSERT_EQ(PlaySoundHandle(first, kPlayLoop), 0);
    ASSERT_EQ(DeleteSoundHandle(first), 0);
    EXPECT_EQ(DeleteSoundHandle(first), -1);
    // The deleted instance was looping, yet the mix is silent, so deletion also stops playback.
    EXPECT_EQ(Mix(1)[0], 0);
    SoundHandle second = Load(Square(2, 16, 44100, 4410));
    EXPECT_GE(second, 1);
    // The new load may take the freed slot, but it must get a different handle value, so the old
    // value stays invalid.
    EXPECT_NE(second, first);
    EXPECT_EQ(IsSoundHandlePlaying(first), -1);
    EXPECT_EQ(PlaySoundHandle(first, kPlayBack), -1);
    EXPECT_EQ(IsSoundHandlePlaying(second), 0);
}

TEST_F(KitSoundPlay, BadHandlesAndPlayTypesDoNothing) {
    SoundHandle good = Load(Square(2, 16, 44100, 4410));
    // The bad values include one past the live handle and the live handle with bit 16 added, and
    // each must be rejected by every call.
    for (int bad : {0, -1, good + 1, good + (1 << 16), INT_MAX}) {
        SCOPED_TRACE(bad);
        const SoundHandle h = SoundHandle(bad);
        EXPECT_EQ(PlaySoundHandle(h, kPlayBack), -1);
        EXPECT_EQ(StopSoundHandle(h), -1);
        EXPECT_EQ(IsSoundHandlePlaying(h), -1);
        EXPECT_EQ(SetSoundHandleVolume(h, 100), -1);
        EXPECT_EQ(SetSoundHandleFrequency(h, 22050), -1);
        EXPECT_EQ(DeleteSoundHandle(h), -1);
    }
    // Play type 2 is rejected and does not start the sound.
    EXPECT_EQ(PlaySoundHandle(good, 2), -1);
    EXPECT_EQ(IsSoundHandlePlaying(good), 0);
}

TEST_F(KitSoundMix, BufferCountLimitsTheInstances) {
    struct Case { int buffers, plays, sounding; };
    // The buffer count caps the instances playing at once: 0 still gives one instance and 20 gives
    // only 10. With Level(1000), the first sample is 1000 times that count.
    const Case cases[] = {{3, 4, 3}, {1, 2, 1}, {0, 2, 1}, {20, 12, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffers);
        SoundHandle h = Load(Level(1000), c.buffers);
        for (int i = 0; i < c.plays; ++i) ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
        EXPECT_EQ(Mix(1)[0], 1000 * c.sounding);
        // Each case deletes its handle so its instances do not add to the next case's mix.
        DeleteSoundHandle(h);
    }
}

TEST_F(KitSoundMix, FullHandleRestartsTheOldestInstance) {
    SoundHandle h = Load(Level(1000), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
        kit::SoundAdvance(20);
    }
    // Positions now 60, 40 and 20 ms of 100; the fourth restarts the first.
    ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
    kit::SoundAdvance(45);
    EXPECT_EQ(Mix(1)[0], 3000);
    kit::SoundAdvance(20);
    EXPECT_EQ(Mix(1)[0], 2000);
    kit::SoundAdvance(20);
    EXPECT_EQ(Mix(1)[0], 1000);
}

TEST_F(KitSoundMix, VolumeScalesEveryInstance) {
    struct Case { int volume, level; };
    // Two instances at 1000 sum to 2000 at volume 255. At 128 the expected 1003 matches 2000 × 128
    // / 255 = 1003.9 cut down. 300 behaves as 255 and -5 as 0.
    const Case cases[] = {{255, 2000}, {0, 0}, {128, 1003}, {300, 2000}, {-5, 0}};
    SoundHandle h = Load(Level(1000));
    ASSERT_EQ(PlaySoundHandle(h, kPlayLoop), 0);
    ASSERT_EQ(PlaySoundHandle(h, kPlayLoop), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(SetSoundHandleVolume(h, c.volume), 0);
        std::vector<int16_t> out = Mix(2);
        EXPECT_EQ(out[0], c.level);
        // out[3] is the second frame's right channel, so the volume holds past the first frame and
        // on both channels.
        EXPECT_EQ(out[3], c.level);
    }
}

TEST_F(KitSoundMix, SumIsClampedToSixteenBits) {
    SoundHandle loud = Load(Level(30000));
    SoundHandle low = Load(Level(-30000));
    ASSERT_EQ(PlaySoundHandle(loud, kPlayBack), 0);
    ASSERT_EQ(PlaySoundHandle(loud, kPlayBack), 0);
    // Two instances at 30000 give 60000, which is clamped to 32767.
    EXPECT_EQ(Mix(1)[0], 32767);
    // The stop must silence both loud instances: if they kept playing, the two low ones would
    // cancel them to 0 instead of clamping at -32768.
    ASSERT_EQ(StopSoundHandle(loud), 0);
    ASSERT_EQ(PlaySoundHandle(low, kPlayBack), 0);
    ASSERT_EQ(PlaySoundHandle(low, kPlayBack), 0);
    EXPECT_EQ(Mix(1)[0], -32768);
}

TEST_F(KitSoundMix, EveryLayoutReachesBothChannelsAtItsLevel) {
    struct Case { int channels, bits, left, right; };
    const Case cases[] = {
        {1, 8, 16384, 16384}, {2, 8, 16384, -16384}, {1, 16, 12345, 12345}, {2, 16, 12345, -321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit");
        SoundHandle h = Load(MakeWav(c.channels, c.bits, 22050, 100,
                             [&c](int, int ch) { return c.channels == 2 && ch == 1 ? c.right : c.left; }));
        ASSERT_GE(h, 1);
        ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
        std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        DeleteSoundHandle(h);
    }
}

TEST_F(KitSoundMix, HalfRateIsInterpolatedAcrossTheLoopSeam) {
    struct Case { int type; std::vector<int16_t> left; };
    // Four frames of 100 to 400 at 22050 Hz each give two output frames, the second being the
    // midpoint. A loop interpolates 400 toward the first frame, 100, which gives 250. A single
    // play holds 400 for its last midpoint and then falls silent.
    const Case cases[] = {
        {kPlayLoop, {100, 150, 200, 250, 300, 350, 400, 250, 100, 150}},
        {kPlayBack, {100, 150, 200, 250, 300, 350, 400, 400, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SoundHandle h = Load(MakeWav(1, 16, 22050, 4, [](int f, int) { return 100 * (f + 1); }));
        ASSERT_EQ(PlaySoundHandle(h, c.type), 0);
        std::vector<int16_t> out = Mix(10);
        std::vector<int16_t> left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(IsSoundHandlePlaying(h), c.type == kPlayLoop ? 1 : 0);
        DeleteSoundHandle(h);
    }
}

TEST_F(KitSoundLoad, Mp3DecodesWithOrWithoutItsTag) {
    Bytes tagged = ReadFile(ToneMp3());
    ASSERT_GT(tagged.size(), 10u);
    ASSERT_EQ(std::string(tagged.begin(), tagged.begin() + 3), "ID3");
    // An ID3v2 tag size is stored in bytes 6 to 9, seven bits per byte, and excludes the 10-byte
    // tag header, which is added here.
    size_t tagSize = 10 + ((tagged[6] << 21) | (tagged[7] << 14) | (tagged[8] << 7) | tagged[9]);
    Bytes bare(tagged.begin() + static_cast<long>(tagSize), tagged.end());
    for (const Bytes& file : {tagged, bare}) {
        SoundHandle h = Load(file);
        ASSERT_GE(h, 1);
        // 0.2 s of a 440 Hz sine at 22050 Hz, amplitude 12000; the encoder's
        // gapless tag trims its padding.
        EXPECT_EQ(PlayedMs(h), 200);
        ASSERT_EQ(PlaySoundHandle(h, kPlayBack), 0);
        // 50 ms in, the next 200 frames lie inside the tone, away from its edges.
        kit::SoundAdvance(50);
        int peak = 0;
        for (int16_t s : Mix(200)) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_NEAR(peak, 12000, 2000);
    }
}

// A sound is held once at its own layout: a mono one is not widened to two
// channels, and a track's samples take no room beyond their length.
TEST_F(KitSoundLoad, ASoundIsHeldAtItsOwnSize) {
    struct Case { const char* what; Bytes file; int64_t bytes; };
    // The expected sizes show that 8-bit samples are held as 16-bit, while mono stays one channel:
    // 1000 mono frames take 2000 bytes whatever their depth, and stereo takes 4000.
    const Case cases[] = {
        {"mono 16-bit", MakeWav(1, 16, 22050, 1000, [](int, int) { return 5; }), 2000},
        {"mono 8-bit", MakeWav(1, 8, 22050, 1000, [](int, int) { return 5; }), 2000},
        {"stereo 16-bit", MakeWav(2, 16, 22050, 1000, [](int, int) { return 5; }), 4000},
        // 0.2 s of mono at 22050 Hz.
        {"mono MP3", ReadFile(ToneMp3()), 4410 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundHandle h = Load(c.file);
        ASSERT_GE(h, 1);
        EXPECT_EQ(HeadlessMemoryUse().sounds, c.bytes);
        DeleteSoundHandle(h);
        // Deleting the handle must release all of its sample memory.
        EXPECT_EQ(HeadlessMemoryUse().sounds, 0);
    }
}

TEST_F(KitSoundLoad, Mp3CutInTheMiddleKeepsWhatDecodes) {
    Bytes whole = ReadFile(ToneMp3());
    SoundHandle full = Load(whole);
    // Half of the file still has to load, and it must play for at least 50 ms less than the whole
    // file.
    SoundHandle cut = Load(Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    ASSERT_GE(cut, 1);
    int fullMs = PlayedMs(full);
    int cutMs = PlayedMs(cut);
    EXPECT_GT(cutMs, 0);
    EXPECT_LT(cutMs, fullMs - 50);
}

TEST_F(KitSoundLoad, BrokenFilesGiveMinusOne) {
    Bytes wav = Square(2, 16, 44100, 4410);
    Bytes noisy = {0xFF, 0xFB, 0x90, 0x64};
    // A fixed seed and a fixed multiply-add step make the noise bytes the same on every run.
    uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 214013 + 2531011;
        noisy.push_back(static_cast<uint8_t>(state >> 16));
    }
    // An ID3 header whose size bytes are all 0, followed by the noise without its leading four
    // bytes.
    Bytes tagThenNoise = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    tagThenNoise.insert(tagThenNoise.end(), noisy.begin() + 4, noisy.end());
    // Keeps the RIFF header and "WAVE" (12 bytes) and jumps to byte 36, where the data chunk
    // starts, so the 24-byte fmt chunk is missing.
    Bytes noFormat(wav.begin(), wav.begin() + 12);
    noFormat.insert(noFormat.end(), wav.begin() + 36, wav.end());
    struct Case { const char* what; Bytes bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}},
        {"wav cut in its header", Bytes(wav.begin(), wav.begin() + 30)},
        {"wav cut in its data", Bytes(wav.begin(), wav.begin() + 44 + 4410 * 2)},
        {"wav without format", noFormat},
        {"wav without samples", Square(2, 16, 44100, 0)},
        {"mp3 sync then noise", noisy},
        {"id3 then noise", tagThenNoise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.bytes), -1);
    }
    // A missing file, a folder and a null name all fail the same way as bad content.
    EXPECT_EQ(LoadSoundToHandle((dir_ + "/missing.wav").c_str()), -1);
    EXPECT_EQ(LoadSoundToHandle(dir_.c_str()), -1);
    EXPECT_EQ(LoadSoundToHandle(nullptr), -1);
}

}  // namespace
