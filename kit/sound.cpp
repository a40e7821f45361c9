// Sounds are decoded whole at load into 16-bit PCM at the file's own rate,
// mono or stereo as the file is (a mono sound is not held twice: the mixer
// sends its one channel to both sides); our mixer resamples each playing
// instance to the device's 44100 Hz
// through its playback step, which is what makes SetSoundHandleFrequency a
// plain change of step.
//
// A play position counts source frames in units of 1/44100 of a frame, so
// one output frame moves it by exactly the playback rate in Hz: a sound of F
// frames played at R Hz ends after F * 44100 / R output frames with no
// rounding drift, and the mixer and the headless clock agree on when.
//
// The position advances in three ways: the audio callback when a device is
// open; the tick counter, read on every call, when the SDL backend has no
// device; SoundAdvance from the headless virtual clock.

#include <SDL.h>
#include <mpg123.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

const int kMixRate = 44100;
const int kMaxBuffers = 10;
const int kMaxSlots = 0xFFFF;
const int kMaxGeneration = 0x7FFF;
const int kMaxRate = 1000000;
const int kMixChunk = 512;
// Longer than any sound or music of the game; keeps positions and buffer
// sizes far from overflow.
const uint32_t kMaxFrames = 1u << 27;
const long kMaxFileBytes = 256L << 20;

struct Voice {
    bool sounding = false;
    bool looping = false;
    bool paused = false;      // stopped by StopSoundHandle: can resume here
    uint64_t position = 0;    // source frames * kMixRate
    uint64_t startedAt = 0;   // event serials, to find the oldest start and
    uint64_t stoppedAt = 0;   // the latest stop
};

struct Sound {
    std::vector<int16_t> pcm;  // one sample a frame, or left and right interleaved
    int channels = 1;          // 1 or 2
    uint32_t frames = 0;
    int naturalRate = 0;
    int rate = 0;
    int volume = 255;
    int voiceCount = 0;
    Voice voices[kMaxBuffers];
    int generation = 0;
    bool used = false;
};

enum class Clock { Virtual, Device, Ticks };

struct Mixer {
    std::vector<Sound> sounds;
    Clock clock = Clock::Virtual;
    SDL_AudioDeviceID device = 0;
    bool audioSubsystem = false;
    uint32_t lastTicks = 0;
    uint32_t msCarry = 0;  // the part of ms * 44100 that is not yet a whole frame
    uint64_t serial = 0;
    int64_t accumulator[kMixChunk * 2];
};

Mixer g;

struct AudioLock {
    AudioLock() {
        if (g.device != 0) SDL_LockAudioDevice(g.device);
    }
    ~AudioLock() {
        if (g.device != 0) SDL_UnlockAudioDevice(g.device);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

struct Pcm {
    std::vector<int16_t> samples;
    int channels = 1;
    uint32_t frames = 0;
    int rate = 0;
};

uint64_t EndOf(const Sound& s) { return static_cast<uint64_t>(s.frames) * kMixRate; }

void FinishVoice(Voice& v) {
    v.sounding = false;
    v.paused = false;
    v.position = 0;
}

void AdvanceVoice(const Sound& s, Voice& v, uint64_t outFrames) {
    v.position += outFrames * static_cast<uint64_t>(s.rate);
    uint64_t end = EndOf(s);
    if (v.position < end) return;
    if (v.looping)
        v.position %= end;
    else
        FinishVoice(v);
}

void AdvanceAll(uint32_t ms) {
    uint64_t scaled = static_cast<uint64_t>(ms) * kMixRate + g.msCarry;
    uint64_t outFrames = scaled / 1000;
    g.msCarry = static_cast<uint32_t>(scaled % 1000);
    for (Sound& s : g.sounds) {
        if (!s.used) continue;
        for (int i = 0; i < s.voiceCount; ++i)
            if (s.voices[i].sounding) AdvanceVoice(s, s.voices[i], outFrames);
    }
}

// Without a device the SDL backend still needs sounds to end on time.
void CatchUp() {
    if (g.clock != Clock::Ticks) return;
    uint32_t now = SDL_GetTicks();
    uint32_t elapsed = now - g.lastTicks;
    g.lastTicks = now;
    if (elapsed > 0) AdvanceAll(elapsed);
}

void MixVoice(const Sound& s, Voice& v, int64_t* acc, int frames) {
    const int16_t* pcm = s.pcm.data();
    const uint32_t channels = static_cast<uint32_t>(s.channels);
    const uint32_t right = channels - 1;  // a mono sound's one channel is both sides
    const uint64_t end = EndOf(s);
    const uint64_t step = static_cast<uint64_t>(s.rate);
    const int64_t volume = s.volume;
    uint64_t pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!v.looping) {
                FinishVoice(v);
                return;
            }
            pos %= end;
        }
        uint32_t index = static_cast<uint32_t>(pos / kMixRate);
        int64_t frac = static_cast<int64_t>(pos % kMixRate);
        uint32_t next = index + 1;
        if (next >= s.frames) next = v.looping ? 0 : index;
        for (uint32_t c = 0; c < 2; ++c) {
            const uint32_t channel = c == 0 ? 0 : right;
            int64_t a = pcm[index * channels + channel];
            int64_t b = pcm[next * channels + channel];
            acc[i * 2 + c] += (a + (b - a) * frac / kMixRate) * volume;
        }
        pos += step;
    }
    v.position = pos;
    if (pos >= end) {
        if (v.looping)
            v.position %= end;
        else
            FinishVoice(v);
    }
}

void AudioCallback(void*, Uint8* stream, int len) {
    kit::SoundMix(reinterpret_cast<int16_t*>(stream), len / 4);
}

Sound* Lookup(int handle) {
    if (handle <= 0) return nullptr;
    int index = (handle & 0xFFFF) - 1;
    int generation = handle >> 16;
    if (index < 0 || index >= static_cast<int>(g.sounds.size())) return nullptr;
    Sound& s = g.sounds[index];
    if (!s.used || s.generation != generation) return nullptr;
    return &s;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0) {
            out->resize(static_cast<size_t>(size));
            ok = std::fread(out->data(), 1, out->size(), f) == out->size();
        }
    }
    std::fclose(f);
    return ok;
}

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsWav(const std::vector<uint8_t>& file) {
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

bool IsMp3(const std::vector<uint8_t>& file) {
    if (file.size() >= 3 && std::memcmp(file.data(), "ID3", 3) == 0) return true;
    return file.size() >= 2 && file[0] == 0xFF && (file[1] & 0xE0) == 0xE0;
}

// SDL's loader may quietly keep the part of a cut data chunk, so a WAV must
// show a format chunk and then its whole data chunk before SDL sees it.
bool WavChunksComplete(const std::vector<uint8_t>& file) {
    size_t offset = 12;
    bool format = false;
    while (offset + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + offset;
        uint64_t length = ReadLe32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) return format && offset + 8 + length <= file.size();
        if (std::memcmp(chunk, "fmt ", 4) == 0) format = offset + 8 + length <= file.size();
        offset += 8 + length + (length & 1);
    }
    return false;
}

bool ConvertToMixerLayout(SDL_AudioFormat format, int channels, int rate, const uint8_t* data,
                          uint32_t bytes, Pcm* out) {
    if (channels <= 0 || rate <= 0 || rate > kMaxRate) return false;
    uint32_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint32_t>(channels);
    if (frameBytes == 0) return false;
    uint32_t frames = bytes / frameBytes;
    if (frames == 0 || frames > kMaxFrames) return false;
    bytes = frames * frameBytes;

    // Mono stays mono; more than two channels are mixed down to two.
    const int kept = channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          static_cast<Uint8>(kept), rate) < 0)
        return false;
    if (cvt.len_mult <= 0 || bytes > static_cast<uint32_t>(INT_MAX / cvt.len_mult)) return false;
    std::vector<uint8_t> work(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, bytes);
    uint32_t converted = bytes;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0) return false;
        converted = static_cast<uint32_t>(cvt.len_cvt);
    }
    const uint32_t keptFrameBytes = 2 * static_cast<uint32_t>(kept);
    out->frames = converted / keptFrameBytes;
    if (out->frames == 0) return false;
    out->channels = kept;
    out->samples.resize(static_cast<size_t>(out->frames) * static_cast<size_t>(kept));
    std::memcpy(out->samples.data(), work.data(), static_cast<size_t>(out->frames) * keptFrameBytes);
    out->rate = rate;
    return true;
}

bool DecodeWav(const std::vector<uint8_t>& file, Pcm* out) {
    if (!WavChunksComplete(file)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (rw == nullptr) return false;
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length) == nullptr) return false;
    bool ok = ConvertToMixerLayout(wavFormat.format, wavFormat.channels, wavFormat.freq, buffer, length, out);
    SDL_FreeWAV(buffer);
    return ok;
}

// mpg123 writes 16-bit samples, mono or stereo as the stream is, so an MP3
// needs no further conversion. A cut MP3 keeps the frames that decode.
bool DecodeMp3(const std::vector<uint8_t>& file, Pcm* out) {
    static bool initialised = false;
    if (!initialised) {
        if (mpg123_init() != MPG123_OK) return false;
        initialised = true;
    }
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (mh == nullptr) return false;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    bool ok = mpg123_format_none(mh) == MPG123_OK &&
              mpg123_format2(mh, 0, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK &&
              mpg123_open_feed(mh) == MPG123_OK &&
              mpg123_set_filesize(mh, static_cast<off_t>(file.size())) == MPG123_OK &&
              mpg123_feed(mh, file.data(), file.size()) == MPG123_OK;
    std::vector<int16_t> samples;
    long rate = 0;
    int channels = 0;
    while (ok) {
        int16_t block[4096];
        size_t done = 0;
        int result = mpg123_read(mh, block, sizeof block, &done);
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(mh, &newRate, &newChannels, &encoding);
            // A stream that changes its rate or channels midway keeps its
            // first part.
            if (rate != 0 && (newRate != rate || newChannels != channels)) break;
            rate = newRate;
            channels = newChannels;
            // The whole track's length, from its header or the file's size,
            // so the samples are held in one piece of their own size.
            const off_t length = mpg123_length(mh);
            if (length > 0 && length <= static_cast<off_t>(kMaxFrames) && channels > 0)
                samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(channels));
        }
        samples.insert(samples.end(), block, block + done / 2);
        if (channels > 0 && samples.size() / static_cast<size_t>(channels) > kMaxFrames) ok = false;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    }
    mpg123_delete(mh);
    if (!ok || rate <= 0 || rate > kMaxRate || (channels != 1 && channels != 2) ||
        samples.size() < static_cast<size_t>(channels))
        return false;
    out->channels = channels;
    out->frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
    samples.resize(static_cast<size_t>(out->frames) * static_cast<size_t>(channels));
    // A length the header got wrong leaves room behind: not kept.
    if (samples.capacity() - samples.size() > samples.size() / 16) samples.shrink_to_fit();
    out->samples = std::move(samples);
    out->rate = static_cast<int>(rate);
    return true;
}

int MakeHandle(int index, int generation) { return (generation << 16) | (index + 1); }

int PickVoiceToStart(const Sound& s) {
    int best = -1;
    for (int i = 0; i < s.voiceCount; ++i) {
        const Voice& v = s.voices[i];
        if (!v.sounding && !v.paused) return i;
        // A stopped voice gives up its resume point only when nothing is idle.
        if (!v.sounding && (best < 0 || s.voices[best].sounding || v.stoppedAt < s.voices[best].stoppedAt))
            best = i;
        if (v.sounding && (best < 0 || (s.voices[best].sounding && v.startedAt < s.voices[best].startedAt)))
            best = i;
    }
    return best;
}

int PickVoiceToResume(const Sound& s) {
    int best = -1;
    for (int i = 0; i < s.voiceCount; ++i) {
        const Voice& v = s.voices[i];
        if (v.paused && (best < 0 || v.stoppedAt > s.voices[best].stoppedAt)) best = i;
    }
    return best;
}

bool AnySounding(const Sound& s) {
    for (int i = 0; i < s.voiceCount; ++i)
        if (s.voices[i].sounding) return true;
    return false;
}

// Blocks until the voice ends. The headless backend counts it played at once;
// with a real clock a safety margin stops it should the device stall.
void WaitForVoice(Sound& s, int voiceIndex) {
    Voice& v = s.voices[voiceIndex];
    if (g.clock == Clock::Virtual) {
        FinishVoice(v);
        return;
    }
    uint64_t remainingFrames;
    {
        AudioLock lock;
        uint64_t end = EndOf(s);
        remainingFrames = v.position < end ? (end - v.position) / static_cast<uint64_t>(s.rate) : 0;
    }
    uint64_t remainingMs = remainingFrames * 1000 / kMixRate;
    if (remainingMs > UINT32_MAX / 2) remainingMs = UINT32_MAX / 2;
    uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(remainingMs) + 1000;
    for (;;) {
        CatchUp();
        {
            AudioLock lock;
            if (!v.sounding) return;
            if (static_cast<int32_t>(SDL_GetTicks() - deadline) >= 0) {
                FinishVoice(v);
                return;
            }
        }
        SDL_Delay(5);
    }
}

void FreeAllSounds() {
    for (Sound& s : g.sounds) {
        if (!s.used) continue;
        s.used = false;
        s.generation = s.generation % kMaxGeneration + 1;
        std::vector<int16_t>().swap(s.pcm);
    }
}

// The sounds live in a static table that exit() frees, while the audio thread
// may be mixing them: a program ended by exit() rather than by ShutDownKit
// (Xlib ends it so when the window is destroyed from outside) closes the
// device first. Registered after the table was made, so it runs before the
// table is freed.
void StopMixingAtExit() {
    if (g.device != 0) {
        SDL_CloseAudioDevice(g.device);
        g.device = 0;
    }
}

}  // namespace

namespace kit {

// The audio callback's mixing: adds every sounding instance into out and
// moves their positions on. Runs under the device lock.
void SoundMix(int16_t* out, int frames) {
    while (frames > 0) {
        int n = frames < kMixChunk ? frames : kMixChunk;
        int64_t* acc = g.accumulator;
        std::memset(acc, 0, sizeof(int64_t) * 2 * static_cast<size_t>(n));
        for (Sound& s : g.sounds) {
            if (!s.used) continue;
            for (int i = 0; i < s.voiceCount; ++i)
                if (s.voices[i].sounding) MixVoice(s, s.voices[i], acc, n);
        }
        for (int i = 0; i < n * 2; ++i) {
            int64_t sample = acc[i] / 255;
            if (sample > INT16_MAX) sample = INT16_MAX;
            if (sample < INT16_MIN) sample = INT16_MIN;
            out[i] = static_cast<int16_t>(sample);
        }
        out += n * 2;
        frames -= n;
    }
}

bool SoundMixerRunning() { return g.device != 0 && SDL_GetAudioDeviceStatus(g.device) == SDL_AUDIO_PLAYING; }

bool SoundStart(bool openDevice) {
    SoundShutDown();
    g.clock = Clock::Virtual;
    g.msCarry = 0;
    if (!openDevice) return true;

    g.clock = Clock::Ticks;
    g.lastTicks = SDL_GetTicks();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return true;
    g.audioSubsystem = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return true;
    g.device = device;
    g.clock = Clock::Device;
    static const bool stopAtExit = std::atexit(StopMixingAtExit) == 0;
    (void)stopAtExit;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SoundShutDown() {
    if (g.device != 0) {
        SDL_CloseAudioDevice(g.device);
        g.device = 0;
    }
    if (g.audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g.audioSubsystem = false;
    }
    FreeAllSounds();
    g.clock = Clock::Virtual;
}

int64_t SoundBytes() {
    AudioLock lock;
    int64_t bytes = 0;
    for (const Sound& s : g.sounds)
        if (s.used) bytes += static_cast<int64_t>(s.pcm.capacity() * sizeof(int16_t));
    return bytes;
}

void SoundAdvance(uint32_t ms) {
    if (g.clock == Clock::Virtual) AdvanceAll(ms);
}

}  // namespace kit

SoundHandle LoadSoundToHandle(const char* name, int bufferCount) {
    const SoundHandle failed = SoundHandle(-1);
    if (name == nullptr || name[0] == '\0') return failed;
    char path[4096];
    if (ResolveGamePath(name, path, sizeof path) != 0) return failed;
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, &file)) return failed;
    Pcm pcm;
    bool decoded = IsWav(file) ? DecodeWav(file, &pcm) : IsMp3(file) ? DecodeMp3(file, &pcm) : false;
    if (!decoded) return failed;

    if (bufferCount < 1) bufferCount = 1;
    if (bufferCount > kMaxBuffers) bufferCount = kMaxBuffers;
    CatchUp();
    AudioLock lock;
    int index = 0;
    while (index < static_cast<int>(g.sounds.size()) && g.sounds[index].used) ++index;
    if (index == static_cast<int>(g.sounds.size())) {
        if (index >= kMaxSlots) return failed;
        g.sounds.emplace_back();
    }
    Sound& s = g.sounds[index];
    int generation = s.generation % kMaxGeneration + 1;
    s = Sound();
    s.generation = generation;
    s.used = true;
    s.pcm = std::move(pcm.samples);
    s.channels = pcm.channels;
    s.frames = pcm.frames;
    s.naturalRate = pcm.rate;
    s.rate = pcm.rate;
    s.voiceCount = bufferCount;
    return SoundHandle(MakeHandle(index, generation));
}

// restart 0 on a sound that is already sounding and has no stopped instance
// leaves it sounding rather than layering a second copy over it.
int PlaySoundHandle(SoundHandle handle, int playType, int restart) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    if (playType != kPlayNormal && playType != kPlayBack && playType != kPlayLoop) return -1;
    CatchUp();
    int voice = -1;
    {
        AudioLock lock;
        if (restart == 0) {
            voice = PickVoiceToResume(*s);
            if (voice < 0 && AnySounding(*s)) return 0;
        }
        if (voice >= 0) {
            s->voices[voice].paused = false;
        } else {
            voice = PickVoiceToStart(*s);
            s->voices[voice].position = 0;
            s->voices[voice].paused = false;
        }
        Voice& v = s->voices[voice];
        v.looping = playType == kPlayLoop;
        v.sounding = true;
        v.startedAt = ++g.serial;
    }
    if (playType == kPlayNormal) WaitForVoice(*s, voice);
    return 0;
}

int StopSoundHandle(SoundHandle handle) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    CatchUp();
    AudioLock lock;
    for (int i = 0; i < s->voiceCount; ++i) {
        Voice& v = s->voices[i];
        if (!v.sounding) continue;
        v.sounding = false;
        v.paused = true;
        v.stoppedAt = ++g.serial;
    }
    return 0;
}

int DeleteSoundHandle(SoundHandle handle) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    std::vector<int16_t> released;
    {
        AudioLock lock;
        s->used = false;
        s->generation = s->generation % kMaxGeneration + 1;
        released.swap(s->pcm);
    }
    return 0;
}

int IsSoundHandlePlaying(SoundHandle handle) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    CatchUp();
    AudioLock lock;
    return AnySounding(*s) ? 1 : 0;
}

int SetSoundHandleVolume(SoundHandle handle, int volume) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    AudioLock lock;
    s->volume = volume;
    return 0;
}

int SetSoundHandleFrequency(SoundHandle handle, int frequencyHz) {
    Sound* s = Lookup(handle);
    if (s == nullptr) return -1;
    CatchUp();
    if (frequencyHz <= 0) frequencyHz = s->naturalRate;
    if (frequencyHz > kMaxRate) frequencyHz = kMaxRate;
    AudioLock lock;
    s->rate = frequencyHz;
    return 0;
}
