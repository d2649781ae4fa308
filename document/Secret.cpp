#include "document/Secret.h"

#include <QByteArray>

#include <cstring>
#include <utility>

#include <sys/prctl.h>

namespace document {

namespace {

// Clears memory so that the compiler cannot leave the clearing out.
void wipeBytes(char* data, std::size_t size) {
    if (size > 0)
        ::explicit_bzero(data, size);
}

} // namespace

Secret Secret::take(QString& typed) {
    QByteArray utf8 = typed.toUtf8();
    Secret secret(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    wipeBytes(utf8.data(), std::size_t(utf8.size()));
    if (!typed.isEmpty())
        ::explicit_bzero(typed.data(), std::size_t(typed.size()) * sizeof(QChar));
    typed.clear();
    return secret;
}

void keepSecretsInProcess() {
    ::prctl(PR_SET_DUMPABLE, 0);
}

Secret::Secret(std::string_view bytes) {
    bytes_.reserve(bytes.size() + 64);
    bytes_.assign(bytes.begin(), bytes.end());
}

Secret::Secret(Secret&& other) noexcept : bytes_(std::move(other.bytes_)) {
    other.bytes_.clear();
}

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        wipe();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

Secret::~Secret() {
    wipe();
}

void Secret::append(char c) {
    if (bytes_.size() == bytes_.capacity()) {
        // Grown by hand, so that the old buffer is wiped before it is freed.
        std::vector<char> larger;
        larger.reserve(bytes_.capacity() * 2 + 64);
        larger.assign(bytes_.begin(), bytes_.end());
        wipe();
        bytes_ = std::move(larger);
    }
    bytes_.push_back(c);
}

void Secret::chopLineEnd() {
    if (!bytes_.empty() && bytes_.back() == '\n') {
        bytes_.back() = 0;
        bytes_.pop_back();
        if (!bytes_.empty() && bytes_.back() == '\r') {
            bytes_.back() = 0;
            bytes_.pop_back();
        }
    }
}

// Only the bytes in use held a secret: those let go of before were cleared as they went.
void Secret::wipe() {
    wipeBytes(bytes_.data(), bytes_.size());
    bytes_.clear();
}

} // namespace document
