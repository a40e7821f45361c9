// A built spoken line taken apart into its head and body, for the line-table
// tests.
#pragma once

#include <cstring>
#include <string>

namespace testing_support {

inline constexpr char kLineHeadEnd[] = "@n「";
inline constexpr char kLineTail[] = "」/@";

struct BuiltLine {
    std::string head;  // before "@n「"
    std::string body;  // between "@n「" and "」/@"
    size_t bytes;
    bool closed;       // ends with "」/@"
};

// line: a 256-byte line buffer as BuildSpeechLine leaves it.
inline BuiltLine SplitBuiltLine(const char* line, size_t size) {
    const std::string all(line, strnlen(line, size));
    BuiltLine b{};
    b.bytes = all.size();
    const size_t tailLength = sizeof kLineTail - 1;
    b.closed = all.size() >= tailLength && all.compare(all.size() - tailLength, tailLength, kLineTail) == 0;
    const size_t head = all.find(kLineHeadEnd);
    if (head != std::string::npos && b.closed) {
        b.head = all.substr(0, head);
        const size_t start = head + sizeof kLineHeadEnd - 1;
        b.body = all.substr(start, all.size() - tailLength - start);
    }
    return b;
}

}  // namespace testing_support
