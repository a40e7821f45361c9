// The process's own memory, as the kernel tells it.
#pragma once

#include <cstdint>

// kB of a line of /proc/self/status (VmRSS, VmHWM, RssFile, ...); 0 when
// it is missing.
int64_t StatusKb(const char* field);

// kB resident of the mappings over the static tables (.bss: the world
// tables and the kit's fixed buffers), from /proc/self/smaps.
int64_t StaticTablesKb();
