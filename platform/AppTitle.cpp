/*
 * Derives a display title from the executable's file name.
 */
#include "platform/AppTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString titleFromExecutable(const QString& executablePath) {
    const QString fileName = QFileInfo(executablePath).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading dot, so ".inkan" stays whole, while "INKAN.bin" becomes "INKAN" and
    // then "Inkan".
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}

QString applicationTitle() {
    return titleFromExecutable(QCoreApplication::applicationFilePath());
}
