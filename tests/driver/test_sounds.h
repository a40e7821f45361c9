// Sound files made in memory for tests that listen through the kit's mixer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using SoundBytes = std::vector<uint8_t>;

// Appends the lowest bytes bytes of value, least significant first: 44100 with bytes 4 gives 0x44,
// 0xAC, 0x00, 0x00.
inline void PutLittleEndian(SoundBytes& b, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 16-bit stereo at 44100 Hz, both channels level(frame).
template <typename Level>
SoundBytes MakeWav(int frames, Level level) {
    SoundBytes data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c) PutLittleEndian(data, static_cast<uint16_t>(level(f)), 2);
    SoundBytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: the 36 header bytes plus the samples,
    // so 10 frames give 76 and an 84-byte file.
    PutLittleEndian(wav, static_cast<uint32_t>(36 + data.size()), 4);
    for (char ch : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(ch));
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 44100, 4);
    // Byte rate and block align follow from two 16-bit channels: four bytes a frame.
    PutLittleEndian(wav, 44100 * 4, 4);
    PutLittleEndian(wav, 4, 2);
    PutLittleEndian(wav, 16, 2);
    for (char ch : std::string("data")) wav.push_back(static_cast<uint8_t>(ch));
    PutLittleEndian(wav, static_cast<uint32_t>(data.size()), 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

}  // namespace testing_support
