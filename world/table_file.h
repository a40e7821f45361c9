// Raw table images: every world table is read from and written to its file
// as it lies in memory, little-endian ints and 32-byte names, all slots.
#pragma once

#include <cstddef>

// Results of ReadTableImage.
const int kTableRead = 0;      // the whole table was read
const int kTableShort = 1;     // the file held less: what it held was read, the rest left as it was
const int kTableMissing = -1;  // the file could not be opened

// name is a game file name ("sdata\\sdata8\\sdata11.dat").
int ReadTableImage(const char* name, void* table, size_t size);
// 0, or -1 when the file cannot be written whole.
int WriteTableImage(const char* name, const void* table, size_t size);

template <class T> int ReadTable(const char* name, T& table) {
    return ReadTableImage(name, &table, sizeof table);
}
template <class T> int WriteTable(const char* name, const T& table) {
    return WriteTableImage(name, &table, sizeof table);
}
