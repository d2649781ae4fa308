/*
 * Inspects PDF files that tests produce. It renders one page with pdftoppm or Ghostscript, finds
 * the box of red ink on a rendering, reads the last cross-reference section and trailer from raw
 * bytes, checks a file with the qpdf library and the qpdf tool, rewrites each page's rotation and
 * crop box, and describes a page's annotations. The helpers share no state. Renderings come back
 * null on failure, while the checks return an empty string when they find nothing to report.
 */
#include "tests/support/StampedFile.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace stampedfile {

QImage rendered(const QString& path, int page, int dotsPerInch) {
    // The folder and the PNG in it are deleted on return; the QImage has already read the file by
    // then.
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    // -cropbox renders the crop box rather than the media box, and -singlefile drops the
    // page-number suffix, so the output is exactly stem.png. Here page counts from 1.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-cropbox"), QStringLiteral("-r"), QString::number(dotsPerInch),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                    path, stem});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

QImage renderedByGhostscript(const QString& path, int page, int dotsPerInch) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    QProcess gs;
    // -dUseCropBox covers the same area as pdftoppm's -cropbox, and png16m writes 24-bit colour
    // without alpha.
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dSAFER"), QStringLiteral("-dUseCropBox"),
              QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r%1").arg(dotsPerInch),
              QStringLiteral("-dFirstPage=%1").arg(page), QStringLiteral("-dLastPage=%1").arg(page),
              QStringLiteral("-sOutputFile=") + file, path});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return {};
    return QImage(file);
}

std::optional<QRectF> redInk(const QImage& page, int dotsPerInch) {
    int left = page.width();
    int top = page.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            // Half covered by red ink or more.
            if (qRed(pixel) > 200 && qGreen(pixel) < 128 && qBlue(pixel) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    // Converts pixel edges to millimetres. At 72 dpi a pixel is 25.4 / 72 ≈ 0.353 mm, and the +1
    // counts the last pixel, so a single red pixel at (10, 20) gives a box at (3.53, 7.06) of
    // 0.353 by 0.353 mm.
    const double mm = 25.4 / dotsPerInch;
    return QRectF(left * mm, top * mm, (right + 1 - left) * mm, (bottom + 1 - top) * mm);
}

LastSection lastSection(const QByteArray& file) {
    LastSection section;
    const qsizetype at = file.lastIndexOf("startxref");
    // 9 is the length of "startxref"; the offset is the first line after that keyword.
    section.offset = file.mid(at + 9).trimmed().split('\n').first().trimmed().toLongLong();
    const QByteArray rest = file.mid(section.offset);
    // A classic section starts with the keyword xref; anything else at that offset is taken as a
    // cross-reference stream object.
    section.stream = !rest.startsWith("xref");
    // For a stream, the trailer is the stream's dictionary, from << up to the stream keyword. For
    // a table, it runs from trailer up to startxref.
    const qsizetype open = section.stream ? rest.indexOf("<<") : rest.indexOf("trailer");
    const qsizetype close = rest.indexOf(section.stream ? "stream" : "startxref", open);
    section.trailer = rest.mid(open, close - open);
    return section;
}

QString qpdfProblems(const QString& path) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // With recovery off, a damaged cross-reference makes processFile throw, and that message
        // is returned in place of a repaired file passing.
        pdf.setAttemptRecovery(false);
        pdf.processFile(path.toLocal8Bit().constData());
        // Reads each page's /Annots before the warnings are gathered, so anything raised while
        // reaching it is counted.
        for (QPDFObjectHandle page : pdf.getAllPages())
            page.getKey("/Annots");
        QStringList problems;
        for (const QPDFExc& warning : pdf.getWarnings())
            problems.push_back(QString::fromStdString(warning.what()));
        return problems.join(QLatin1Char('\n'));
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
}

QString qpdfCheck(const QString& path) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!qpdf.waitForFinished(120000) || qpdf.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("qpdf --check did not run");
    const QString said =
        QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    // Clean means exit code 0, no WARNING in the output, and qpdf's closing all-clear line.
    // Otherwise the whole output is returned for the test to show.
    if (qpdf.exitCode() != 0 || said.contains(QStringLiteral("WARNING")) ||
        !said.contains(QStringLiteral("No syntax or stream encoding errors found")))
        return said;
    return {};
}

void turnAndCrop(const QString& path, int rotate, const std::optional<QRectF>& cropBox) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray turned = name + ".turned";
    {
        QPDF pdf;
        pdf.processFile(name.constData());
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
            // QRectF's top is its smaller y, which is the lower edge in PDF coordinates, so
            // Rectangle receives llx, lly, urx, ury in that order.
            if (cropBox)
                page.replaceKey("/CropBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                                cropBox->left(), cropBox->top(), cropBox->right(),
                                                cropBox->bottom())));
        }
        QPDFWriter writer(pdf, turned.constData());
        writer.write();
    }
    QFile::remove(path);
    QFile::rename(QFile::decodeName(turned), path);
}

QStringList stampsOn(const QString& path, int page) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    QStringList found;
    // Here page counts from 0, and at throws for a page past the end.
    QPDFObjectHandle pageObject = pdf.getAllPages().at(static_cast<std::size_t>(page));
    QPDFObjectHandle annots = pageObject.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        QPDFObjectHandle normal = annot.getKey("/AP").getKey("/N");
        int images = 0;
        QPDFObjectHandle xobjects = normal.isStream()
                                        ? normal.getDict().getKey("/Resources").getKey("/XObject")
                                        : QPDFObjectHandle::newNull();
        if (xobjects.isDictionary())
            for (const std::string& key : xobjects.getKeys())
                images +=
                    xobjects.getKey(key).getDict().getKey("/Subtype").isNameAndEquals("/Image");
        const QString filter =
            normal.isStream() ? QString::fromStdString(normal.getDict().getKey("/Filter").unparse())
                              : QStringLiteral("none");
        // Each annotation becomes one line, such as "/Stamp F=4 filter=/FlateDecode images=1". F
        // is -1 when /F is missing or not an integer, and filter is none without a
        // normal-appearance stream.
        found.push_back(
            QStringLiteral("%1 F=%2 filter=%3 images=%4")
                .arg(QString::fromStdString(annot.getKey("/Subtype").unparse()))
                .arg(annot.getKey("/F").isInteger() ? annot.getKey("/F").getIntValue() : -1)
                .arg(filter)
                .arg(images));
    }
    return found;
}

} // namespace stampedfile
