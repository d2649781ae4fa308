#pragma once

#include "document/Secret.h"

#include <QString>

#include <optional>

// Where the password of a signing key comes from, as --passin names it: "pass:TEXT" (the text
// itself, which others on the machine can see in the list of processes), "env:VAR" (a variable
// of the environment), "file:PATH" (the first line of a file) or "fd:N" (the first line read
// from an open file descriptor); with no source, the terminal, asked without echo.
namespace passwords {

// Whether `source` has one of the forms above; the reason it has not, when it has not.
QString refusedSource(const QString& source);

// Reads the password from `source`, or from the terminal with `prompt` when `source` is empty.
// Nothing, with `error` set, when it cannot be read (no terminal, a missing variable or file).
std::optional<document::Secret> read(const QString& source, const QString& prompt, QString& error);

} // namespace passwords
