/*
 * Clamps every record of a table to a list of word ranges, a block of records at a time: each
 * range in turn runs down its words in every record of the block, so each word still meets the
 * ranges in list order.
 */
#include "world/word_ranges.h"

#include <cstdint>
#include <cstring>

void ClampRecordsByRange(unsigned char* records, size_t count, size_t recordBytes, const WordRange* ranges,
                         size_t rangeCount) {
    // Small enough for the block to stay in the cache while its ranges pass over it.
    const size_t kBlockBytes = 16384;
    // A record of 16384 bytes or more makes a block of one record; 100-byte records make blocks of
    // 163.
    const size_t blockRecords = recordBytes >= kBlockBytes ? 1 : kBlockBytes / recordBytes;
    for (size_t first = 0; first < count; first += blockRecords) {
        // The last block may be short: 1000 records in blocks of 163 leave 22 from record 978.
        const size_t inBlock = count - first < blockRecords ? count - first : blockRecords;
        unsigned char* block = records + first * recordBytes;
        for (size_t k = 0; k < rangeCount; ++k) {
            const WordRange& r = ranges[k];
            const int32_t low = r.low;
            const int32_t high = r.high;
            const RangeRule rule = r.rule;
            for (int i = 0; i < r.count; ++i) {
                unsigned char* at = block + r.offset + static_cast<size_t>(i) * sizeof(int32_t);
                for (size_t n = 0; n < inBlock; ++n, at += recordBytes) {
                    int32_t value;
                    std::memcpy(&value, at, sizeof value);
                    value = InWordRange(value, low, high, rule);
                    std::memcpy(at, &value, sizeof value);
                }
            }
        }
    }
}
