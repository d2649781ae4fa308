#pragma once

#include <QString>

namespace output {

// The current user's desktop folder: the XDG desktop directory (user-dirs.dirs), else
// ~/Desktop. An absolute path without a trailing separator. Throws std::runtime_error when
// there is no home folder or no absolute desktop path.
QString desktopFolder();

// Makes sure that a directory exists at folder: one that is there already (or a symbolic
// link to one) is used as it is, otherwise it is created together with every missing parent.
// Returns false when that fails, for example when a file of that name is in the way.
bool makeFolder(const QString& folder);

} // namespace output
