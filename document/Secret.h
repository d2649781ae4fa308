#pragma once

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

namespace document {

// A password held only as long as it is needed: its bytes are wiped when they are let go or
// moved from, and it is never copied without being asked.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string_view bytes);
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret();

    // The password typed into a field, taken out of `typed`, whose characters are overwritten and
    // which is left empty.
    static Secret take(QString& typed);

    // An explicit copy, for a second use of the same password.
    Secret copy() const { return Secret(view()); }

    void append(char c);
    // Removes a line end (LF or CR LF) at the end.
    void chopLineEnd();

    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

private:
    void wipe();

    std::vector<char> bytes_;
};

// Keeps what this process holds (passwords, keys once opened) out of core files and away from
// other processes of the user that would read its memory. Called before a password is asked.
void keepSecretsInProcess();

} // namespace document
