// The main window's batch command and its progress window.
#include "app/FmCreateSign.h"

#include "app/FmSplash.h"
#include "app/SealFileJobs.h"
#include "batch/NameList.h"
#include "batch/SealFileBatch.h"
#include "batch/SealPipeline.h"
#include "controls/plButton.h"
#include "output/OutputNames.h"
#include "output/SignImageWriter.h"
#include "platform/Dialogs.h"
#include "platform/ImageView.h"
#include "platform/Rounding.h"
#include "platform/StopSignals.h"
#include "seal/TextDoesNotFit.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace {

// Skipped lines listed one by one in the report; the rest are counted.
constexpr std::size_t maxLinesShown = 20;

// The lines listed one by one under `heading`, the rest counted: `count` lines in all.
QString linesReport(const QString& heading, const std::vector<batch::RefusedLine>& lines,
                    std::size_t count) {
    if (count == 0)
        return {};
    QString report = heading.arg(count);
    for (std::size_t i = 0; i < lines.size() && i < maxLinesShown; ++i) {
        report += QStringLiteral("\r\n%1 行目「%2」: %3")
                      .arg(lines[i].line)
                      .arg(batch::shownName(lines[i].name), lines[i].reason);
    }
    if (count > maxLinesShown)
        report += QStringLiteral("\r\nほか %1 行").arg(count - maxLinesShown);
    return report;
}

// What the information box adds about the lines that gave no file.
QString skippedLinesReport(const batch::NameList& list,
                           const std::vector<batch::RefusedLine>& undrawn,
                           const std::vector<batch::RefusedLine>& unfitted) {
    QString report;
    if (list.blankCount() > 0)
        report += QStringLiteral("\r\n空白の行 %1 行を飛ばしました。").arg(list.blankCount());
    report += linesReport(QStringLiteral("\r\nファイル名にできない名前の行 %1 行を飛ばしました:"),
                          list.refused(), static_cast<std::size_t>(list.refusedCount()));
    report += linesReport(QStringLiteral("\r\n何も描かれない名前の行 %1 行を飛ばしました:"),
                          undrawn, undrawn.size());
    report += linesReport(QStringLiteral("\r\n印影に収まらない名前の行 %1 行を飛ばしました:"),
                          unfitted, unfitted.size());
    return report;
}

// The files of the list's names that are already in `dir`, in list order, each once.
QStringList existingFiles(const QString& dir, const batch::NameList& list,
                          output::ImageFormat format) {
    QStringList existing;
    QSet<QString> seen;
    batch::NameList::Reader names = list.read();
    batch::NameLine line;
    while (names.nextName(line)) {
        const QString path =
            dir + QLatin1Char('/') + output::signFileName(line.name, output::extensionOf(format));
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const QFileInfo file(path);
        if ((file.exists() || file.isSymLink()) && !file.isDir())
            existing.push_back(path);
    }
    return existing;
}

// Files listed by name in the overwrite question; the rest are counted.
constexpr qsizetype maxFilesShown = 5;

QString overwriteQuestion(const QString& dir, const QStringList& existing) {
    QString question =
        QStringLiteral("保存先のフォルダーに同じ名前のファイルが %1 件あります。\r\n%2")
            .arg(existing.size())
            .arg(dir);
    for (qsizetype i = 0; i < existing.size() && i < maxFilesShown; ++i)
        question += QStringLiteral("\r\n  ") + QFileInfo(existing[i]).fileName();
    if (existing.size() > maxFilesShown)
        question += QStringLiteral("\r\n  ほか %1 件").arg(existing.size() - maxFilesShown);
    return question + QStringLiteral("\r\n上書きしますか?");
}

} // namespace

// The window's side of a batch run, set up when the writing starts and undone on every way
// out of it: the window's commands are disabled meanwhile, and the progress window is closed
// at the end. The command's caller gives the focus back.
class BatchRunScope {
public:
    explicit BatchRunScope(TFm_CreateSign& form) : form_(form) {
        form_.m_batchRunning = true;
        form_.m_stopAsked = false;
        form_.m_stopChosen = false;
        form_.setCommandsEnabled(false);
    }
    ~BatchRunScope() {
        form_.CloseProgress();
        form_.setCommandsEnabled(true);
        form_.m_batchRunning = false;
        form_.m_stopAsked = false;
    }
    BatchRunScope(const BatchRunScope&) = delete;
    BatchRunScope& operator=(const BatchRunScope&) = delete;

private:
    TFm_CreateSign& form_;
};

void TFm_CreateSign::plbCreateFromFileClick(QObject*) {
    if (m_batchRunning)
        return;
    // The dialog opens where the last list was found, while that folder is there.
    const QString lastFolder = m_settings.listFolder();
    const QString fileName = m_dialogs.getOpenFileName(
        QStringLiteral("テキストファイル (*.txt)"),
        !lastFolder.isEmpty() && QDir(lastFolder).exists() ? lastFolder : QString());
    if (fileName.isEmpty())
        return;
    createFromListFile(fileName);
}

void TFm_CreateSign::createFromListFile(const QString& fileName) {
    if (m_batchRunning)
        return;
    const QFileInfo file(fileName);
    if (file.absoluteDir().exists())
        m_settings.setListFolder(file.absolutePath());
    if (!QFileInfo::exists(fileName)) {
        m_dialogs.showError(QStringLiteral("読込対象のファイルが見つかりません。\r\n") + fileName);
        return;
    }
    const QString dir = GetSaveDir();
    if (dir.isEmpty())
        return;

    batch::NameList list;
    try {
        list = batch::loadNameList(fileName);
    } catch (const std::exception& error) {
        m_dialogs.showPlain(QStringLiteral("ファイル読み込み中にエラーが発生しました。:"),
                            QString::fromUtf8(error.what()));
        return;
    }
    // The name model knows people's names: a list of companies is not asked about.
    if (!m_sealSettings.namesCompany() && list.looksLikeNoNames() &&
        !m_dialogs.askQuestion(
            QStringLiteral("名前に見えない行が %1 行あります。続けますか?").arg(list.oddCount()),
            batch::oddLinesText(list)))
        return;
    writeNameList(dir, list);
}

void TFm_CreateSign::writeNameList(const QString& dir, const batch::NameList& list) {
    // The format list offers only the formats it names.
    const std::optional<output::ListFormat> format = output::listFormatFor(cmbExt->currentText());
    if (!format)
        return;
    // Files of the same names from an earlier run are replaced only when the user says so.
    if (const QStringList existing = existingFiles(dir, list, format->format);
        !existing.isEmpty() && !m_dialogs.askQuestion(overwriteQuestion(dir, existing)))
        return;
    BatchRunScope run(*this);
    const auto n = static_cast<int>(list.nameCount());
    ShowProgress(QStringLiteral("画像出力中"), n);
    // Names that draw nothing at all (characters without ink, such as a braille blank): skipped
    // like blank lines.
    std::vector<batch::RefusedLine> undrawn;
    // Names too long for the kind's seal: skipped too.
    std::vector<batch::RefusedLine> unfitted;
    // The names whose files were written: a name that comes again replaces its file.
    QSet<QString> written;
    int handled = 0; // the names taken from the list

    {
        batch::SealFileBatch files(dir, format->format, m_sealSettings.design.kind);
        batch::NameList::Reader names = list.read();
        // Drawn on every core, by workers of their own; written in the list's order here.
        const SealStyle style = m_sealSettings.styleFor(*format);
        batch::SealPipeline seals(
            sealFileJobs(format->format, false, style),
            [&names](batch::NameLine& line) { return names.nextName(line); }, 0,
            sealDrawingBytes(format->format, style));
        batch::DrawnSeal seal;
        for (; handled < n; ++handled) {
            StepProgress(QStringLiteral("画像出力中(%1/%2)").arg(handled + 1).arg(n));
            if (m_stopAsked)
                askToStop();
            if (batchStopRequested() || !seals.next(seal))
                break;
            const batch::NameLine& line = seal.line;
            QByteArray file;
            try {
                file = seal.file();
            } catch (const ZeroDivide&) {
                undrawn.push_back({line.line, line.name, batch::nothingDrawnReason()});
                continue;
            } catch (const TextDoesNotFit& error) {
                unfitted.push_back({line.line, line.name, QString::fromUtf8(error.what())});
                continue;
            } catch (const std::exception& error) {
                QString message =
                    QStringLiteral("%1 行目「%2」の印鑑画像を作成できません。%3")
                        .arg(line.line)
                        .arg(batch::shownName(line.name), QString::fromUtf8(error.what()));
                // The files of the names before it are put on disk, or the report says why not.
                try {
                    files.finish();
                } catch (const std::exception& writeError) {
                    message += QStringLiteral("\r\n") + QString::fromUtf8(writeError.what());
                }
                throw std::runtime_error(message.toStdString());
            }
            try {
                files.add(line, file);
            } catch (const batch::SealWriteError&) {
                // The run ends here with the seal whose file could not be written shown.
                try {
                    CreateSign(line.name, false);
                } catch (const std::exception&) {
                    // The write error is the one to report.
                }
                throw;
            }
            written.insert(line.name);
        }
        // A stop keeps every file written, whole; only the seals still being drawn get none.
        if (batchStopRequested())
            files.stop();
        else
            files.finish();
    }
    // A closing window or a stop signal ends the program: no report. A stop the user chose is
    // reported.
    if (m_closeRequested || stopsignals::received())
        return;
    clearPreview();
    QString report = QStringLiteral("以下に画像データを出力しました。\r\n") + dir +
                     QStringLiteral("\r\n画像ファイル %1 件を書き出しました。").arg(written.size());
    if (m_stopChosen)
        report +=
            QStringLiteral("\r\n中止したため、残りの %1 件は書き出していません。").arg(n - handled);
    report += skippedLinesReport(list, undrawn, unfitted);
    if (m_dialogs.showInformationWithAction(report, QStringLiteral("フォルダーを開く")))
        openFolder(dir);
}

bool TFm_CreateSign::batchStopRequested() const {
    return m_closeRequested || m_stopChosen || stopsignals::received() != 0;
}

void TFm_CreateSign::askToStop() {
    m_stopAsked = false;
    // A close of the window or a stop signal stops the run anyway.
    if (m_closeRequested || stopsignals::received())
        return;
    m_stopChosen = m_dialogs.askQuestion(
        QStringLiteral("中止しますか?\r\nここまでに書き出した画像ファイルは残ります。"));
}

void TFm_CreateSign::openFolder(const QString& dir) {
    if (!m_dialogs.openUrl(QUrl::fromLocalFile(dir)))
        m_dialogs.showError(QStringLiteral("フォルダーを開けませんでした。\r\n") + dir);
}

void TFm_CreateSign::setCommandsEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(plb_IMCreate), static_cast<QWidget*>(plb_Save),
                             static_cast<QWidget*>(plbCreateFromFile),
                             static_cast<QWidget*>(Edt_Name), static_cast<QWidget*>(cmbExt)})
        control->setEnabled(enabled);
    ImgClipCopy->setEnabled(enabled);
    SealSettingsItem->setEnabled(enabled);
}

void TFm_CreateSign::ShowProgress(const QString& text, int maximum) {
    Fm_Splash = new TFm_Splash(this);
    connect(Fm_Splash, &TFm_Splash::stopAsked, this, [this] { m_stopAsked = m_batchRunning; });
    m_progressClock.invalidate();
    Fm_Splash->lbe_Comment->setText(text);
    Fm_Splash->setMaximum(maximum);
    const QRect owner = frameGeometry();
    Fm_Splash->move(owner.left() + (owner.width() - Fm_Splash->width()) / 2,
                    owner.top() + (owner.height() - Fm_Splash->height()) / 2);
    // Platforms without window blending (the offscreen one of the tests) only warn about it.
    const bool fades = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                       QGuiApplication::platformName() != QLatin1String("minimal");
    if (fades)
        Fm_Splash->setWindowOpacity(0.0);
    Fm_Splash->show();
    if (fades) {
        for (int alpha = 0; alpha <= 255; ++alpha)
            Fm_Splash->setWindowOpacity(alpha / 255.0);
    }
    // A window is drawn once the window system has shown it; let that happen now, so that the
    // text is on screen before the long work begins. The user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Fm_Splash)
        Fm_Splash->repaint();
}

void TFm_CreateSign::StepProgress(const QString& text) {
    if (!Fm_Splash)
        return;
    // Letting events through and painting cost more than drawing and writing a seal, so a long
    // list does both as often as a screen shows a new picture, not for every name.
    const bool due = !m_progressClock.isValid() ||
                     m_progressClock.elapsed() >= m_progressRefreshInterval.count();
    if (due) {
        QCoreApplication::processEvents();
        if (!Fm_Splash)
            return;
    }
    Fm_Splash->lbe_Comment->setText(text);
    Fm_Splash->step();
    if (due) {
        Fm_Splash->repaint();
        m_progressClock.start();
    }
}

void TFm_CreateSign::CloseProgress() {
    // A deferred release does not happen while a modal box runs its own loop, so the window is
    // hidden now.
    if (Fm_Splash) {
        Fm_Splash->hide();
        Fm_Splash->deleteLater();
    }
    Fm_Splash = nullptr;
}
