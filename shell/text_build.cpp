#include <cstdio>
#include <cstring>

#include "kit/shift_jis.h"
#include "shell/draw.h"

namespace {

// The largest temporary of the family: a whole message line.
const size_t kMaxTempSize = 256;


// Appends src up to its zero, but never more than room bytes in all.
size_t AppendBytes(char* out, size_t used, size_t room, const char* src) {
    if (src == nullptr) return used;
    for (size_t i = 0; used < room && src[i] != '\0'; ++i) out[used++] = src[i];
    return used;
}

// The length of the longest head of text[0..length) that fits limit bytes
// without splitting a double-byte character. A lead byte with nothing after
// it counts as a character of its own.
size_t FittingLength(const char* text, size_t length, size_t limit) {
    size_t at = 0;
    while (at < length) {
        const size_t size =
            IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
        if (at + size > limit) break;
        at += size;
    }
    return at;
}

// dst := a followed by b, built in a temporary of tempSize bytes first so
// that dst may be either source. Names and numbers that overflow a file path
// or a message are cut at a character boundary rather than run past the
// buffer.
void BuildInto(char* dst, size_t dstSize, size_t tempSize, const char* a, const char* b) {
    if (dst == nullptr || dstSize == 0) return;
    if (tempSize > kMaxTempSize) tempSize = kMaxTempSize;
    if (tempSize == 0) tempSize = 1;
    const size_t limit = (dstSize < tempSize ? dstSize : tempSize) - 1;
    // One byte beyond the limit is gathered so that a lead byte on the last
    // place is seen to have its second byte outside.
    char temp[kMaxTempSize + 1];
    size_t used = AppendBytes(temp, 0, limit + 1, a);
    used = AppendBytes(temp, used, limit + 1, b);
    const size_t kept = FittingLength(temp, used, limit);
    std::memcpy(dst, temp, kept);
    dst[kept] = '\0';
}

}  // namespace

void CopyTextInto(char* dst, size_t dstSize, const char* src) {
    if (dst == nullptr || dstSize == 0) return;
    const size_t length = src != nullptr ? strnlen(src, dstSize) : 0;
    const size_t kept = FittingLength(src, length, dstSize - 1);
    if (kept > 0) std::memmove(dst, src, kept);
    dst[kept] = '\0';
}

void ConcatTextInto(char* dst, size_t dstSize, size_t tempSize, const char* a, const char* b) {
    BuildInto(dst, dstSize, tempSize, a, b);
}

void ConcatTextNumberInto(char* dst, size_t dstSize, size_t tempSize, const char* a, int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    BuildInto(dst, dstSize, tempSize, a, digits);
}
