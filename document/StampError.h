#pragma once

#include <QString>

#include <stdexcept>

namespace document {

// Why a document cannot be stamped, in words for the user.
class StampError : public std::runtime_error {
public:
    explicit StampError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace document
