#include "platform/MemoryTuning.h"

#include <malloc.h>

void keepSealBuffers() {
    // Setting either one turns off the C library's own adjustment of both.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
}
