#include "output/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace output {

namespace {

constexpr int jpegQuality = 100;

// libjpeg's error handler must not return; this one jumps back into compressRgb, which
// cleans up and reports the message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jumpOnError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

extern "C" void ignoreMessage(j_common_ptr) {}

struct RgbRows {
    const unsigned char* first;
    qsizetype stride;
    int width;
    int height;
    int dotsPerInch; // 0: the library's density
};

// Where libjpeg puts the compressed bytes. It starts as our own buffer, large enough for any
// image at this quality; libjpeg allocates a buffer of its own only if ours runs out, and then
// hands that one back here when it finishes.
struct Output {
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

// Plain C-style locals only: a longjmp out of libjpeg must not skip any destructor.
bool compressRgb(const RgbRows& rows, Output& out, char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    errors.pub.output_message = ignoreMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(message, sizeof message, "%s", errors.message);
        return false;
    }

    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out.data, &out.size);
    cinfo.image_width = static_cast<JDIMENSION>(rows.width);
    cinfo.image_height = static_cast<JDIMENSION>(rows.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, jpegQuality, TRUE);
    // Full chroma: halved colour resolution turns the edges of a one-pixel red ring dark or
    // pink, and at this quality the file is hardly larger for it.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (rows.dotsPerInch > 0) {
        cinfo.density_unit = 1; // dots per inch
        cinfo.X_density = static_cast<UINT16>(rows.dotsPerInch);
        cinfo.Y_density = static_cast<UINT16>(rows.dotsPerInch);
    }

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rows.first + rows.stride * qsizetype{cinfo.next_scanline});
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Room for every 16 x 16 block at up to 3 bytes a pixel, plus the headers.
unsigned long bufferSizeFor(int width, int height) {
    const auto padded = [](int n) { return (static_cast<unsigned long>(n) + 15) / 16 * 16; };
    return padded(width) * padded(height) * 3 + 2048;
}

} // namespace

QByteArray encodeJpeg(const QImage& picture, int dotsPerInch) {
    if (picture.isNull())
        throw std::runtime_error("JPEG にする画像がありません");
    const QImage rgb =
        picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
    if (dotsPerInch < 0 || dotsPerInch > 65535)
        throw std::runtime_error("JPEG に記録できない解像度です");
    const RgbRows rows{rgb.constBits(), rgb.bytesPerLine(), rgb.width(), rgb.height(), dotsPerInch};

    Output out;
    out.size = bufferSizeFor(rgb.width(), rgb.height());
    const std::unique_ptr<unsigned char, decltype(&std::free)> ownBuffer(
        static_cast<unsigned char*>(std::malloc(out.size)), &std::free);
    if (!ownBuffer)
        throw std::runtime_error("JPEG のためのメモリを確保できません");
    out.data = ownBuffer.get();

    char message[JMSG_LENGTH_MAX] = {};
    if (!compressRgb(rows, out, message))
        throw std::runtime_error(std::string("JPEG の圧縮に失敗しました。") + message);

    const std::unique_ptr<unsigned char, decltype(&std::free)> libraryBuffer(
        out.data != ownBuffer.get() ? out.data : nullptr, &std::free);
    return QByteArray(reinterpret_cast<const char*>(out.data), static_cast<qsizetype>(out.size));
}

} // namespace output
