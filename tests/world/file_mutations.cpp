/*
 * Builds the damage the corruption sweep does to data files, and applies and undoes it. A seeded
 * xorshift generator feeds DrawMutation, which picks one of three kinds: the file cut short, a few
 * bytes xored, or a few little-endian words set to edge values. Offsets are steered toward
 * non-empty records or toward a file's first bytes. ApplyMutation turns a mutation into damaged
 * bytes in memory, while ApplyInPlace/UndoInPlace and WriteDamage/UndoDamage write only the
 * changed bytes to disk, restoring them from the original bytes the caller passes. FixPngChunkCrcs
 * reseals a damaged PNG's chunks, and the grey-ramp builders make small BMP and TGA images from
 * scratch.
 */
#include "tests/world/file_mutations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

// Each call advances the 64-bit state by three xor-shifts. It then returns the high 32 bits of the
// state times a fixed odd multiplier, so the whole sequence depends only on the seed.
uint32_t SweepRandom::Next() {
    // xorshift64*: small, fast, and the same everywhere.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

uint32_t SweepRandom::Below(uint64_t n) {
    // Guards the modulo below: n of 0, as for an empty file, would otherwise divide by zero.
    if (n == 0) return 0;
    // Two draws make one 64-bit value, the first in the high half, which is then reduced modulo n;
    // for example, n = 3 gives 0, 1 or 2.
    return static_cast<uint32_t>(((static_cast<uint64_t>(Next()) << 32 | Next()) % n));
}

namespace {

// The values a word is set to, drawn group by group so that each kind of
// damage comes up as often as the others.
const std::vector<int32_t> kExtremes = {0, -1, 0x7fffffff, static_cast<int32_t>(0x80000000)};
// Large enough to overflow a sum or a product, small enough to pass a sign test.
const std::vector<int32_t> kLarge = {0x01000000, 0x09090909, 0x53535353, 0x40000000, -0x40000000,
                                     100000000, 10000000, 1000000, -100000};
// One past the slots and the ids in use of the tables, the codes of the
// enumerations and the bounds of the clamped quantities.
const std::vector<int32_t> kJustPast = {
    2002, 2000, 1999, 1979, 1500, 352, 350, 402, 400, 360, 399, 302, 300, 202, 200, 52, 50, 242, 530, 529, 150,
    1, -2, -3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 26, 99,
    101, 151, 201, 401, 1001, 9999, 10000, 10001, 50001, 99999, 100000, 100001,
};

// The group is drawn first, then a value within it, so each group comes up a third of the time
// whatever its size. Each of the four extremes therefore has chance 1/12, while any single value
// of the long just-past list is far rarer.
int32_t DrawEdgeValue(SweepRandom& random) {
    const std::vector<int32_t>* groups[] = {&kExtremes, &kLarge, &kJustPast};
    const std::vector<int32_t>& group = *groups[random.Below(3)];
    return group[random.Below(group.size())];
}

}  // namespace

namespace {

bool RecordHoldsSomething(const std::vector<char>& bytes, size_t start, size_t size) {
    // Scans only [start, start + size) and stops at the end of bytes, so a record cut short by the
    // end of the file is judged on the bytes it has.
    for (size_t i = start; i < start + size && i < bytes.size(); ++i) {
        if (bytes[i] != 0) return true;
    }
    return false;
}

// Bytes at the start of a file that is no table: its headers.
const size_t kHeaderBytes = 64;

// A byte offset: in a record that holds something three times in four, or,
// in a file that is no table, in its headers every other time.
size_t DrawOffset(SweepRandom& random, const std::vector<char>& bytes, size_t recordSize) {
    // With no records, half the draws land in the first 64 bytes (or the whole file when it is
    // shorter) and the other half anywhere.
    if (recordSize == 0) {
        return random.Below(2) == 0 ? random.Below(std::min(bytes.size(), kHeaderBytes)) : random.Below(bytes.size());
    }
    // A file shorter than one record has no whole record to aim at. Otherwise one draw in four
    // still goes anywhere, so empty records and trailing bytes get hit too.
    if (bytes.size() < recordSize || random.Below(4) == 0) return random.Below(bytes.size());
    // Counts whole records only: with recordSize 100 and 1050 bytes there are 10 records, and the
    // last 50 bytes are reached only through the uniform draws.
    const size_t records = bytes.size() / recordSize;
    // Makes up to 64 tries for a record with a non-zero byte; if every try finds an empty record,
    // the offset falls back to a uniform one.
    for (int attempt = 0; attempt < 64; ++attempt) {
        size_t record = random.Below(records);
        if (RecordHoldsSomething(bytes, record * recordSize, recordSize)) {
            return record * recordSize + random.Below(recordSize);
        }
    }
    return random.Below(bytes.size());
}

void AddWord(Mutation& m, size_t offset, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    // Stores the word low byte first: -1 gives four 0xff changes, and 0x01000000 gives the bytes
    // 00 00 00 01.
    for (int i = 0; i < 4; ++i) m.changes.push_back({offset + i, static_cast<uint8_t>(u >> (8 * i))});
    char text[48];
    // Appends " offset=value" in decimal to the description; 48 bytes hold the longest size_t and
    // int32 with room to spare.
    std::snprintf(text, sizeof text, " %zu=%d", offset, value);
    m.description += text;
}

}  // namespace

Mutation SetWordAt(size_t offset, int32_t value) {
    Mutation m;
    m.kind = mutationSetWords;
    m.description = "words";
    AddWord(m, offset, value);
    return m;
}

Mutation DrawMutation(SweepRandom& random, const std::vector<char>& bytes, size_t recordSize) {
    Mutation m;
    // A roll of 0 cuts the file (one in ten), 1 to 3 flips bytes (three in ten), and 4 to 9 sets
    // words (six in ten).
    const uint32_t roll = random.Below(10);
    // A file under four bytes has no room for a word, so it is always cut.
    if (bytes.size() < 4 || roll == 0) {
        m.kind = mutationCut;
        // The cut length is strictly shorter than the file: Below gives 0..size-1, and 0 for an
        // empty file.
        m.length = random.Below(bytes.size());
        m.description = "cut to " + std::to_string(m.length) + " of " + std::to_string(bytes.size()) + " bytes";
        return m;
    }
    if (roll <= 3) {
        m.kind = mutationFlipBytes;
        m.description = "bytes flipped";
        // A file that is no table mostly checks itself: one or two changes
        // get further into it than many.
        const int count = 1 + static_cast<int>(random.Below(recordSize == 0 ? 2 : 8));
        for (int i = 0; i < count; ++i) {
            const size_t offset = DrawOffset(random, bytes, recordSize);
            // A mask from 1 to 255 is never zero, so the byte always changes. The stored value is
            // the flipped byte, not the mask, so a second draw at the same offset replaces the
            // first rather than undoing it.
            const uint8_t mask = static_cast<uint8_t>(1 + random.Below(255));
            m.changes.push_back({offset, static_cast<uint8_t>(bytes[offset] ^ mask)});
            char text[32];
            std::snprintf(text, sizeof text, " %zu^%02x", offset, mask);
            m.description += text;
        }
        return m;
    }
    m.kind = mutationSetWords;
    m.description = "words";
    const int count = 1 + static_cast<int>(random.Below(recordSize == 0 ? 2 : 24));
    for (int i = 0; i < count; ++i) {
        // The offset is aligned down to a multiple of four. A word whose four bytes would run past
        // the end is skipped, so fewer words than drawn, even none, may be set.
        const size_t offset = DrawOffset(random, bytes, recordSize) & ~size_t{3};
        if (offset + 4 > bytes.size()) continue;
        AddWord(m, offset, DrawEdgeValue(random));
    }
    return m;
}

std::vector<char> ApplyMutation(const std::vector<char>& bytes, const Mutation& mutation) {
    if (mutation.kind == mutationCut) {
        // The cut keeps the first length bytes; length must not exceed bytes.size(), which
        // DrawMutation keeps.
        return std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mutation.length));
    }
    std::vector<char> out = bytes;
    for (const ByteChange& change : mutation.changes) {
        // Changes past the end are ignored, and where several changes share an offset, the later
        // one wins.
        if (change.offset < out.size()) out[change.offset] = static_cast<char>(change.value);
    }
    return out;
}

namespace {

// A byte at a time from a table: the land picture's chunks are over a
// megabyte, checksummed again at every damaged load of it.
struct CrcTable {
    uint32_t entry[256];
    CrcTable() {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            uint32_t crc = byte;
            // Uses the reflected CRC-32 polynomial that PNG uses. The term 0u - (crc & 1u) is all
            // ones when the low bit is set and zero otherwise, so the xor is applied without a
            // branch.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            entry[byte] = crc;
        }
    }
};

uint32_t Crc32(const char* data, size_t size) {
    // The table is built once, on first use, and shared by every later call.
    static const CrcTable table;
    // Starts from all ones and inverts at the end, the standard CRC-32 form that a PNG chunk
    // checksum uses.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ table.entry[(crc ^ static_cast<uint8_t>(data[i])) & 0xFFu];
    return ~crc;
}

uint32_t BigEndian(const std::vector<char>& bytes, size_t at) {
    uint32_t v = 0;
    // Reads the most significant byte first, as PNG stores lengths and sizes; the caller must make
    // sure four bytes follow at.
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

void PutLittle(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

bool IsPng(const std::vector<char>& bytes) {
    return bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin());
}

}  // namespace

void FixPngChunkCrcs(std::vector<char>& bytes) {
    if (!IsPng(bytes)) return;
    // Chunks start after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, that
    // many data bytes, and a 4-byte CRC over the type and data.
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = BigEndian(bytes, at);
        // A length that runs past the end, as a damaged length field can give, ends the walk;
        // chunks before it keep their new CRCs. The check is written as a subtraction, which at +
        // 12 <= size keeps from wrapping.
        if (length > bytes.size() - at - 12) return;
        const uint32_t crc = Crc32(bytes.data() + at + 4, length + 4);
        // The CRC is stored big-endian in the four bytes right after the data.
        for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

bool PngSize(const std::vector<char>& bytes, int* width, int* height) {
    // Width and height sit at bytes 16 and 20, after the signature and the first chunk's length
    // and type.
    if (!IsPng(bytes) || bytes.size() < 24) return false;
    *width = static_cast<int>(BigEndian(bytes, 16));
    *height = static_cast<int>(BigEndian(bytes, 20));
    return true;
}

std::vector<char> GreyRampBmp(int width, int height) {
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
    const int stride = (width + 3) / 4 * 4;
    std::vector<char> out = {'B', 'M'};
    // Pixel data begins after the 14-byte file header, the 40-byte info header and a 256-entry
    // palette of four bytes each, 1078 bytes in all.
    const uint32_t dataOffset = 14 + 40 + 256 * 4;
    PutLittle(out, dataOffset + static_cast<uint32_t>(stride * height), 4);
    // Writes the reserved field, then the pixel offset, then the info header, which starts with
    // its own size.
    PutLittle(out, 0, 4);
    PutLittle(out, dataOffset, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<uint32_t>(width), 4);
    // A positive height means, in BMP, that rows are stored bottom up.
    PutLittle(out, static_cast<uint32_t>(height), 4);
    // Sets one plane at 8 bits a pixel; the six zero words that follow leave the image
    // uncompressed and the palette counts at their defaults.
    PutLittle(out, 1, 2);
    PutLittle(out, 8, 2);
    for (int word = 0; word < 6; ++word) PutLittle(out, 0, 4);
    // Palette entry g is grey g in each of blue, green and red, followed by a zero fourth byte.
    for (int grey = 0; grey < 256; ++grey) PutLittle(out, static_cast<uint32_t>(grey * 0x010101), 4);
    for (int y = 0; y < height; ++y) {
        // Each byte, padding included, is (x + y) & 0xFF, giving a diagonal ramp that wraps every
        // 256.
        for (int x = 0; x < stride; ++x) out.push_back(static_cast<char>((x + y) & 0xFF));
    }
    return out;
}

std::vector<char> GreyRampTga(int width, int height) {
    // Writes the TGA header: no id field, no colour map, and image type 11, which is run-length
    // grey. The nine zeros are the empty colour-map spec and the x and y origins.
    std::vector<char> out = {0, 0, 11};
    for (int i = 0; i < 9; ++i) out.push_back(0);
    PutLittle(out, static_cast<uint32_t>(width), 2);
    PutLittle(out, static_cast<uint32_t>(height), 2);
    out.push_back(8);
    // Sets 8 bits a pixel; descriptor 0x20 puts the first row at the top.
    out.push_back(0x20);
    // Runs of four equal pixels and raw packets of four, in turn.
    for (int i = 0; i < width * height; i += 4) {
        // The last packet covers whatever is left. For 10 pixels the packets are a run of 4 with
        // value 0, a raw packet of 4..7, then a run of 2 with value 8.
        const int run = std::min(4, width * height - i);
        if (i / 4 % 2 == 0) {
            // A run packet's header is 0x80 plus count - 1, followed by the one value it repeats.
            out.push_back(static_cast<char>(0x80 | (run - 1)));
            out.push_back(static_cast<char>(i & 0xFF));
        } else {
            out.push_back(static_cast<char>(run - 1));
            for (int k = 0; k < run; ++k) out.push_back(static_cast<char>((i + k) & 0xFF));
        }
    }
    return out;
}

namespace {

void WriteAt(FILE* f, size_t offset, const void* bytes, size_t size) {
    // A failed seek or short write is reported as a test failure, and the run goes on.
    const bool written = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
                         std::fwrite(bytes, 1, size, f) == size;
    EXPECT_TRUE(written) << "cannot write " << size << " bytes at " << offset;
}

}  // namespace

void ApplyInPlace(const std::string& path, const std::vector<char>& original, const Mutation& mutation) {
    if (mutation.kind == mutationCut) {
        // A cut only truncates the file; UndoInPlace brings the lost tail back.
        EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(mutation.length)), 0) << "cannot cut " << path;
        return;
    }
    FILE* f = std::fopen(path.c_str(), "r+b");
    // On failure, ASSERT in a void function returns at once, so nothing is written.
    ASSERT_NE(f, nullptr) << "cannot open " << path;
    for (const ByteChange& change : mutation.changes) {
        // Writes one byte per change; changes beyond the length of original are left out, just as
        // ApplyMutation drops them.
        if (change.offset < original.size()) WriteAt(f, change.offset, &change.value, 1);
    }
    std::fclose(f);
}

void UndoInPlace(const std::string& path, const std::vector<char>& original, const Mutation& mutation) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr) << "cannot open " << path;
    if (mutation.kind == mutationCut) {
        // A cut to the full length or more has nothing to restore. Otherwise the tail is written
        // back from the cut point, which lengthens the file again.
        if (mutation.length < original.size()) {
            WriteAt(f, mutation.length, original.data() + mutation.length, original.size() - mutation.length);
        }
    } else {
        for (const ByteChange& change : mutation.changes) {
            // Each changed offset gets its original byte back; bytes no change touched are left
            // alone.
            if (change.offset < original.size()) WriteAt(f, change.offset, &original[change.offset], 1);
        }
    }
    std::fclose(f);
}

namespace {

// Each run of bytes where from and to differ, over their common length, as
// the offset and length of the run. Equal stretches are passed over a page
// at a time.
template <class Visit> void ForEachDifferentRun(const std::vector<char>& from, const std::vector<char>& to, Visit visit) {
    const size_t common = std::min(from.size(), to.size());
    size_t at = 0;
    while (at < common) {
        // A 4096-byte page of equal bytes is skipped with one memcmp; only a page holding a
        // difference is walked byte by byte.
        const size_t stretch = std::min<size_t>(4096, common - at);
        if (std::memcmp(from.data() + at, to.data() + at, stretch) == 0) {
            at += stretch;
            continue;
        }
        for (const size_t stretchEnd = at + stretch; at < stretchEnd;) {
            if (from[at] == to[at]) {
                ++at;
                continue;
            }
            // A run may cross into the next page. When it does, at lands past the page's end, the
            // for loop stops, and the outer loop resumes from there.
            size_t end = at + 1;
            while (end < common && from[end] != to[end]) ++end;
            visit(at, end - at);
            at = end;
        }
    }
}

}  // namespace

void WriteDamage(const std::string& path, const std::vector<char>& original, const std::vector<char>& damaged) {
    // The file is cut first, so the runs below only touch bytes the shorter file keeps.
    if (damaged.size() < original.size()) {
        EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(damaged.size())), 0) << "cannot cut " << path;
    }
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr) << "cannot open " << path;
    // Runs are compared over the common length only; the extra bytes of a longer damaged file are
    // appended afterwards.
    ForEachDifferentRun(original, damaged, [&](size_t at, size_t length) { WriteAt(f, at, damaged.data() + at, length); });
    if (damaged.size() > original.size()) {
        WriteAt(f, original.size(), damaged.data() + original.size(), damaged.size() - original.size());
    }
    std::fclose(f);
}

void UndoDamage(const std::string& path, const std::vector<char>& original, const std::vector<char>& damaged) {
    // The roles swap: the file now holds damaged, so damaged is passed as the current content and
    // original as the target.
    WriteDamage(path, damaged, original);
}

std::vector<char> ReadWholeFile(const std::string& path) {
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << "cannot read " << path;
    if (f == nullptr) return bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        // A failed ftell gives -1 and so an empty result, and a short read empties it too; any
        // failure reaches the caller as empty bytes.
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        std::fseek(f, 0, SEEK_SET);
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
    std::fclose(f);
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<char>& bytes) {
    // Truncates and rewrites the whole file, unlike WriteDamage, which writes only the differing
    // bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

}  // namespace testing_support
