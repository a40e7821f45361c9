/*
 * Reads the process's memory figures from the kernel's proc files, returning kB, or 0 when a file
 * cannot be opened. StaticTablesKb sums the Rss lines of every smaps mapping that overlaps the
 * linker's range from __bss_start to _end.
 */
#include "bench/process_memory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" char __bss_start;  // the linker's marks around the static tables
extern "C" char _end;

int64_t StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return 0;
    char line[256];
    int64_t kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        // The colon must follow the name directly, so a field whose name merely starts with the
        // asked one does not match.
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtoll(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

int64_t StaticTablesKb() {
    const uintptr_t from = reinterpret_cast<uintptr_t>(&__bss_start);
    const uintptr_t to = reinterpret_cast<uintptr_t>(&_end);
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (f == nullptr) return 0;
    char line[512];
    bool inside = false;
    int64_t kb = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        uintptr_t a = 0, b = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " ", &a, &b) == 2 && std::strchr(line, ':') != nullptr &&
            std::strchr(line, '-') < std::strchr(line, ' ')) {
            // A mapping that only partly overlaps the range still counts its whole Rss.
            inside = a < to && b > from;
            continue;
        }
        if (inside && std::strncmp(line, "Rss:", 4) == 0) kb += std::strtoll(line + 4, nullptr, 10);
    }
    std::fclose(f);
    return kb;
}
