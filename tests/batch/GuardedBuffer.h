#pragma once

// A copy of some bytes placed so that they end exactly where a page without any access begins,
// and made read-only: reading past the end or writing into them stops the test with a signal.

#include <cstddef>
#include <cstdint>
#include <span>

class GuardedBuffer {
public:
    explicit GuardedBuffer(std::span<const uint8_t> bytes);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* data() const { return data_; }
    int32_t size() const { return size_; }

private:
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    const uint8_t* data_ = nullptr;
    int32_t size_ = 0;
};
