// Damaged copies of real data files for the corruption sweep: a seeded
// generator draws a mutation of a file's bytes (bytes flipped, words set to
// the values that break ranges, the file cut short), which the sweep writes
// over the file before the game loads it and takes back afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The sweep's own generator (the game's draws are seeded apart): the same
// seed gives the same mutations on every machine.
class SweepRandom {
public:
    explicit SweepRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next();
    // 0..n-1; 0 when n is 0.
    uint32_t Below(uint64_t n);

private:
    uint64_t state_;
};

enum MutationKind {
    mutationFlipBytes,  // a few bytes xored with a random non-zero mask
    mutationSetWords,   // a few aligned words set to 0, -1, the extremes, values large
                        // enough to overflow, or the values just past each range
    mutationCut,        // the file cut to a shorter length
};

struct ByteChange {
    size_t offset;
    uint8_t value;
};

struct Mutation {
    MutationKind kind = mutationFlipBytes;
    std::vector<ByteChange> changes;  // flips and words, byte by byte
    size_t length = 0;                // the length of a cut file
    std::string description;          // "words 1084=0x09090909 ..." for the failure report
};

// Draws a mutation of the file's bytes. Records of recordSize bytes that
// hold something are hit more often than empty ones, and a file that is no
// table (recordSize 0) more often in its headers, so the damage lands where
// the loader looks.
Mutation DrawMutation(SweepRandom& random, const std::vector<char>& bytes, size_t recordSize);
// A mutation setting the little-endian word at offset to value.
Mutation SetWordAt(size_t offset, int32_t value);
// The bytes after the mutation.
std::vector<char> ApplyMutation(const std::vector<char>& bytes, const Mutation& mutation);

// A PNG's chunks get their checksums back after a mutation, so the damage
// reaches the decoder instead of stopping at the first checksum.
void FixPngChunkCrcs(std::vector<char>& bytes);
// The width and height a PNG's header gives; false for anything else.
bool PngSize(const std::vector<char>& bytes, int* width, int* height);
// A grey ramp of the given size as an uncompressed 8-bit paletted BMP, and as
// a run-length 8-bit grey TGA: alpha masks in the formats the kit decodes itself.
std::vector<char> GreyRampBmp(int width, int height);
std::vector<char> GreyRampTga(int width, int height);

// The mutation written over the file at path, which holds original: only the
// bytes it changes are written (a cut truncates), so a large table costs no
// more than a small one; UndoInPlace writes the original bytes back.
void ApplyInPlace(const std::string& path, const std::vector<char>& original, const Mutation& mutation);
void UndoInPlace(const std::string& path, const std::vector<char>& original, const Mutation& mutation);

// The damaged bytes written over the file at path, which holds original:
// only the runs that differ from it (a shorter file is cut, a longer one
// lengthened), so a large picture costs no more than a small one;
// UndoDamage puts the original back the same way.
void WriteDamage(const std::string& path, const std::vector<char>& original, const std::vector<char>& damaged);
void UndoDamage(const std::string& path, const std::vector<char>& original, const std::vector<char>& damaged);

std::vector<char> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<char>& bytes);

}  // namespace testing_support
