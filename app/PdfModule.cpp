// The entry point of libinkan_pdf.so: the table of its commands (PdfModule.h), each of which
// keeps every exception to itself.

#include "app/PdfModule.h"

#include "app/FmStampDocument.h"
#include "app/StampCommand.h"
#include "app/VerifyCommand.h"
#include "document/StampError.h"
#include "platform/Dialogs.h"

#include <QWidget>

#include <exception>
#include <memory>

namespace {

using commandline::Streams;

// What escaped a command, reported as the command line reports a failure.
int reportEscaped(const Streams& streams, const QString& what) noexcept {
    // Writing the message may throw too; that is swallowed so that noexcept holds and the failure
    // status is still returned.
    try {
        commandline::writeText(streams.err, commandline::programName() + QStringLiteral(": ") +
                                                what + QLatin1Char('\n'));
    } catch (...) {
    }
    return commandline::Failure;
}

// Runs one command, turning any exception that escapes it into a message prefixed with the program
// name and the Failure status.
template <typename Command> int commandLine(const Streams& streams, Command command) noexcept {
    try {
        return command();
    } catch (const std::exception& error) {
        return reportEscaped(streams, QString::fromUtf8(error.what()));
    } catch (...) {
        return reportEscaped(streams, QStringLiteral("予期しないエラーが起きました。"));
    }
}

int answerStamp(const QStringList& arguments, const Streams& streams) noexcept {
    return commandLine(streams, [&] {
        using commandline::Checks;
        const commandline::ParsedStamp parsed =
            commandline::parseStampArguments(arguments, Checks::WithoutFonts);
        // A command line that parses without --help is left to the real run; --help and parse
        // errors are answered here by runStamp, with the same WithoutFonts checks.
        if (parsed.options && !parsed.options->help)
            return pdfmodule::NotAnswered;
        return commandline::runStamp(arguments, streams, Checks::WithoutFonts);
    });
}

int stamp(const QStringList& arguments, const Streams& streams) noexcept {
    return commandLine(streams, [&] { return commandline::runStamp(arguments, streams); });
}

int verify(const QStringList& arguments, const Streams& streams) noexcept {
    return commandLine(streams, [&] { return commandline::runVerify(arguments, streams); });
}

void openStampWindow(Dialogs& dialogs, const QStringList& paths, const document::SealLook& look,
                     QWidget* parent, int (*stopSignal)()) noexcept {
    try {
        std::unique_ptr<TFm_StampDocument> window;
        // A StampError while opening is shown by its own message and ends the command without a
        // window.
        try {
            window = std::make_unique<TFm_StampDocument>(dialogs, paths, look, parent);
        } catch (const document::StampError& error) {
            dialogs.showError(error.message());
            return;
        }
        // The signal function is optional; the window gets a test that is true once it reports a
        // signal.
        if (stopSignal)
            window->setStopAsked([stopSignal] { return stopSignal() != 0; });
        // Of several documents, those that cannot be stamped are named, and the others opened.
        if (!window->refused().isEmpty())
            dialogs.showError(QStringLiteral("次の文書は押印できないため、開きませんでした。\r\n") +
                              window->refused().join(QStringLiteral("\r\n")));
        // Modal: returns only once the user closes the window.
        window->exec();
    } catch (const std::exception& error) {
        dialogs.showError(QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs.showError(QStringLiteral("予期しないエラーが起きました。"));
    }
}

} // namespace

// Exported with C linkage and default visibility so the loader finds it by EntryPointName; the
// table is built once, and its version and size let the loader refuse a library of another build.
extern "C" __attribute__((visibility("default"))) const pdfmodule::Commands* inkan_pdf_commands() {
    static const pdfmodule::Commands table{
        INKAN_VERSION, sizeof(pdfmodule::Commands), answerStamp, stamp, verify, openStampWindow};
    return &table;
}
