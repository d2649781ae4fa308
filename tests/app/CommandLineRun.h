#pragma once

// The command line run as the built program in a process of its own, without a display.
#include "output/ImageFormat.h"
#include "seal/SealRenderer.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// Arguments written as UTF-8 text.
inline QStringList args(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

struct Result {
    int status = -1;
    QByteArray out;
    QString err;
};

class CommandLine : public testing::Test {
protected:
    QTemporaryDir home;
    QString work = home.path();
    // Variables set for the runs (an empty value unsets one), after the others are taken over.
    std::vector<std::pair<QString, QString>> variables;

    // Runs inkan with `arguments` in `work`, with no display and a home of its own; `setUp` can
    // change the process before it starts, `whileRunning` act on it once it has.
    Result run(const QStringList& arguments, const std::function<void(QProcess&)>& setUp = {},
               const std::function<void(QProcess&)>& whileRunning = {}) {
        QProcess process;
        process.setProgram(QStringLiteral(INKAN_BINARY));
        process.setArguments(arguments);
        if (setUp)
            setUp(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), work);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/.config"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        for (const auto& [name, value] : variables) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work);
        process.start();
        if (whileRunning && process.waitForStarted())
            whileRunning(process);
        process.waitForFinished(60000);
        Result result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QString path(const QString& name) const { return work + QLatin1Char('/') + name; }

    QString listFile(const QByteArray& bytes) {
        const QString file = path(QStringLiteral("names.txt"));
        testfiles::writeBytes(file, bytes);
        return file;
    }

    static QByteArray windowFile(const QString& name, output::ImageFormat format,
                                 bool date = false) {
        SealRenderer renderer;
        return output::encodeImage(renderer.render(name, date), format);
    }

    static QStringList lines(const QByteArray& out) {
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
