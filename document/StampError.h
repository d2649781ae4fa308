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

// A copy given up because the program was asked to stop.
class StampStopped : public std::runtime_error {
public:
    StampStopped() : std::runtime_error("stopped") {}
};

} // namespace document
