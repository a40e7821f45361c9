// Ranges of the words of a record read from a file, and the one routine that
// brings a record's words into them. The clamps of the loaded tables, of the
// master definitions and of the battle maps are lists of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// How a word outside its range is brought back.
enum RangeRule {
    nearestBound,  // pulled to the nearer bound
    noneOutside,   // becomes 0: an id naming no slot is "none", a code outside
                   // its enumeration takes the plain value
};

// count words from offset, each held to low..high by the rule.
struct WordRange {
    size_t offset;
    int count;
    int32_t low;
    int32_t high;
    RangeRule rule;
};

#define WORD_RANGES(Record, field, count, low, high, rule) \
    WordRange { offsetof(Record, field), count, low, high, rule }
#define WORD_RANGE(Record, field, low, high, rule) WORD_RANGES(Record, field, 1, low, high, rule)

inline int32_t InWordRange(int32_t value, int32_t low, int32_t high, RangeRule rule) {
    if (value >= low && value <= high) return value;
    if (rule == noneOutside) return 0;
    return value < low ? low : high;
}

// Every word is read and written through memcpy: the records are plain
// int32 layouts.
template <class Record, size_t N> void ClampRecordWords(Record& record, const WordRange (&ranges)[N]) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    for (const WordRange& r : ranges) {
        for (int i = 0; i < r.count; ++i) {
            unsigned char* at = bytes + r.offset + static_cast<size_t>(i) * sizeof(int32_t);
            int32_t value;
            std::memcpy(&value, at, sizeof value);
            value = InWordRange(value, r.low, r.high, r.rule);
            std::memcpy(at, &value, sizeof value);
        }
    }
}

// count records of recordBytes each, every word held to its ranges: range
// by range down a block of records at a time, so a range's bounds are taken
// once for the block, not once per record (the relation tables are hundreds
// of thousands of records, clamped at every load), and the block stays in
// the cache while its ranges pass over it. Each word still meets its ranges
// in their order, as ClampRecordWords takes them.
void ClampRecordsByRange(unsigned char* records, size_t count, size_t recordBytes, const WordRange* ranges,
                         size_t rangeCount);

template <class Record, size_t Count, size_t N>
void ClampTableWords(Record (&table)[Count], const WordRange (&ranges)[N]) {
    ClampRecordsByRange(reinterpret_cast<unsigned char*>(&table[0]), Count, sizeof(Record), ranges, N);
}
