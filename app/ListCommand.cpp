#include "app/ListCommand.h"

#include "app/ListRun.h"
#include "app/SealSettings.h"
#include "app/UserSettings.h"
#include "batch/NameList.h"
#include "batch/SealRun.h"
#include "output/OutputNames.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <optional>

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

// The files of the list's names that are already in a folder, in list order, each once, and the
// names they are the files of.
struct ExistingFiles {
    QStringList paths;
    ListRun::Kept names;
};

ExistingFiles existingFiles(const QString& dir, const batch::NameList& list,
                            output::ImageFormat format, SealKind kind) {
    ExistingFiles existing;
    QSet<QString> seen;
    batch::NameList::Reader names = list.read();
    batch::NameLine line;
    while (names.nextName(line)) {
        if (existing.names.names.contains(line.name)) {
            ++existing.names.lines;
            continue;
        }
        const QString path =
            output::sealFilePath(dir, line.name, output::extensionOf(format), kind);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (output::isTaken(path)) {
            existing.paths.push_back(path);
            existing.names.names.insert(line.name);
            ++existing.names.lines;
        }
    }
    return existing;
}

// Files listed by name in the overwrite question and the report; the rest are counted.
constexpr qsizetype maxFilesShown = 5;

// The names of the first `files`, one a line, and how many more there are.
QString fileNames(const QStringList& files) {
    QString names;
    for (qsizetype i = 0; i < files.size() && i < maxFilesShown; ++i)
        names += QStringLiteral("\r\n  ") + QFileInfo(files[i]).fileName();
    if (files.size() > maxFilesShown)
        names += QStringLiteral("\r\n  ほか %1 件").arg(files.size() - maxFilesShown);
    return names;
}

QString overwriteQuestion(const QString& dir, const QStringList& existing) {
    return QStringLiteral("保存先のフォルダーに同じ名前のファイルが %1 件あります。\r\n%2")
               .arg(existing.size())
               .arg(dir) +
           fileNames(existing) + QStringLiteral("\r\n上書きしますか?");
}

// The answers to the overwrite question, in the order of its buttons.
enum class Overwrite { All, SkipExisting, Cancel };

const QStringList overwriteChoices = {
    QStringLiteral("上書き(&O)"), QStringLiteral("既存を飛ばす(&S)"), QStringLiteral("キャンセル")};

} // namespace

ListCommand::ListCommand(Host& host, Dialogs& dialogs, UserSettings& settings)
    : m_host(host), m_dialogs(dialogs), m_settings(settings) {}

void ListCommand::chooseAndRun() {
    if (m_run)
        return;
    // The dialog opens where the last list was found, while that folder is there.
    const QString lastFolder = m_settings.listFolder();
    const QString fileName = m_dialogs.getOpenFileName(
        QStringLiteral("テキストファイル (*.txt)"),
        !lastFolder.isEmpty() && QDir(lastFolder).exists() ? lastFolder : QString());
    if (fileName.isEmpty())
        return;
    run(fileName);
}

void ListCommand::run(const QString& fileName) {
    if (m_run)
        return;
    m_closeChosen = false;
    const QFileInfo file(fileName);
    if (file.absoluteDir().exists())
        m_settings.setListFolder(file.absolutePath());
    if (!QFileInfo::exists(fileName)) {
        m_dialogs.showError(QStringLiteral("読込対象のファイルが見つかりません。\r\n") + fileName);
        return;
    }
    const QString dir = m_host.saveFolder();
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
    if (!m_host.sealSettings().namesCompany() && list.looksLikeNoNames() &&
        !m_dialogs.askQuestion(
            QStringLiteral("名前に見えない行が %1 行あります。続けますか?").arg(list.oddCount()),
            batch::oddLinesText(list)))
        return;
    write(dir, list);
}

namespace {

// The window's commands are off while a list is written, and the command knows its run; both
// are undone on every way out, where the command also learns whether the window is to close.
class RunScope {
public:
    RunScope(ListCommand::Host& host, ListRun*& current, ListRun& run, bool& closeChosen)
        : host_(host), current_(current), closeChosen_(closeChosen) {
        current_ = &run;
        host_.setCommandsEnabled(false);
    }
    ~RunScope() {
        closeChosen_ = current_->closeChosen();
        host_.setCommandsEnabled(true);
        current_ = nullptr;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    ListCommand::Host& host_;
    ListRun*& current_;
    bool& closeChosen_;
};

} // namespace

void ListCommand::write(const QString& dir, const batch::NameList& list) {
    // The format list offers only the formats it names.
    const std::optional<output::ListFormat> format = m_host.listFormat();
    if (!format)
        return;
    // Files of the same names from an earlier run (one stopped halfway, say) are replaced only
    // when the user says so, or kept while the other names are written.
    const ExistingFiles existing =
        existingFiles(dir, list, format->format, m_host.sealSettings().design.kind);
    ListRun::Kept kept;
    if (!existing.paths.isEmpty()) {
        const auto answer = Overwrite(m_dialogs.askChoice(
            overwriteQuestion(dir, existing.paths), overwriteChoices, int(Overwrite::SkipExisting),
            QStringLiteral("「既存を飛ばす」を選ぶと、これらのファイルはそのまま残し、"
                           "ほかの名前の画像だけを書き出します。")));
        if (answer == Overwrite::SkipExisting)
            kept = existing.names;
        else if (answer != Overwrite::All)
            return;
    }
    // The progress window stays up under the report, and closes with the run.
    ListRun run(m_host.window(), m_dialogs, m_refreshInterval,
                [this](const QString& name) { m_host.showSeal(name); });
    const RunScope scope(m_host, m_run, run, m_closeChosen);
    const SealStyle style = m_host.sealSettings().styleFor(*format);
    const batch::SealRunResult result =
        run.run(batch::SealRunSetup::files(dir, format->format, style), list, kept);
    // A closing window or a stop signal ends the program: no report. A stop the user chose is
    // reported.
    if (run.ending())
        return;
    // The preview keeps the seal it showed before the run: the name in the edit, and what save and
    // copy take.
    QString report =
        QStringLiteral("以下に画像データを出力しました。\r\n") + dir +
        QStringLiteral("\r\n画像ファイル %1 件を書き出しました。").arg(run.writtenFiles());
    if (run.stopChosen())
        report += QStringLiteral("\r\n中止したため、残りの %1 件は書き出していません。")
                      .arg(list.nameCount() - kept.lines - result.handled);
    if (!kept.names.isEmpty())
        report += QStringLiteral("\r\nすでにあったファイル %1 件は上書きせずに飛ばしました:")
                      .arg(existing.paths.size()) +
                  fileNames(existing.paths);
    report += skippedLinesReport(list, run.undrawn(), run.unfitted());
    if (m_dialogs.showInformationWithAction(report, QStringLiteral("フォルダーを開く")))
        openFolder(dir);
}

void ListCommand::openFolder(const QString& dir) {
    if (!m_dialogs.openUrl(QUrl::fromLocalFile(dir)))
        m_dialogs.showError(QStringLiteral("フォルダーを開けませんでした。\r\n") + dir);
}
