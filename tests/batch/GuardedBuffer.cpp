/*
 * Copies bytes into an anonymous mapping so that they end where an inaccessible guard page starts,
 * makes the data pages read-only, and unmaps everything in the destructor.
 */
#include "tests/batch/GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

GuardedBuffer::GuardedBuffer(std::span<const uint8_t> bytes) {
    const auto pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Whole pages for the bytes, plus one more: with 4096-byte pages, 5000 bytes take 3 data pages
    // and 0 bytes take 1.
    const size_t dataPages = (bytes.size() + pageSize - 1) / pageSize + 1;
    mappingSize_ = (dataPages + 1) * pageSize;
    mapping_ =
        mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED)
        throw std::runtime_error("mmap failed");
    auto* guard = static_cast<uint8_t*>(mapping_) + dataPages * pageSize;
    auto* start = guard - bytes.size();
    if (!bytes.empty())
        std::memcpy(start, bytes.data(), bytes.size());
    if (mprotect(mapping_, dataPages * pageSize, PROT_READ) != 0 ||
        mprotect(guard, pageSize, PROT_NONE) != 0) {
        // A constructor that throws runs no destructor, so the mapping is released here.
        munmap(mapping_, mappingSize_);
        throw std::runtime_error("mprotect failed");
    }
    data_ = start;
    size_ = static_cast<int32_t>(bytes.size());
}

GuardedBuffer::~GuardedBuffer() {
    munmap(mapping_, mappingSize_);
}
