/*
 * Moves a table as one raw byte block through the game's file opener, reporting missing, short or
 * failed transfers.
 */
#include "world/table_file.h"

#include <cstdio>

#include "kit/kit.h"

int ReadTableImage(const char* name, void* table, size_t size) {
    FILE* f = OpenGameFile(name, "rb");
    if (f == nullptr) return kTableMissing;
    size_t n = std::fread(table, 1, size, f);
    std::fclose(f);
    return n == size ? kTableRead : kTableShort;
}

int WriteTableImage(const char* name, const void* table, size_t size) {
    FILE* f = OpenGameFile(name, "wb");
    if (f == nullptr) return -1;
    size_t n = std::fwrite(table, 1, size, f);
    // The close result counts too, since buffered bytes may fail to reach the file only then.
    int closed = std::fclose(f);
    return n == size && closed == 0 ? 0 : -1;
}
