#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/PngWriter.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

namespace {

// A seal of the usual size: white ground, red oval and brush-like strokes, 100 x 90.
QImage typicalSeal() {
    QImage picture(100, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 3));
    painter.drawEllipse(QRectF(4, 2, 92, 86));
    painter.setPen(QPen(QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(35, 15), QPointF(65, 15));
    painter.drawLine(QPointF(50, 10), QPointF(48, 45));
    painter.drawLine(QPointF(30, 52), QPointF(70, 58));
    painter.drawLine(QPointF(40, 50), QPointF(36, 78));
    painter.drawLine(QPointF(60, 52), QPointF(64, 76));
    painter.end();
    return picture;
}

template <QByteArray (*encode)(const QImage&)> void encodeSeal(benchmark::State& state) {
    const QImage seal = typicalSeal();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray file = encode(seal);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_EncodePng(benchmark::State& state) {
    encodeSeal<output::encodePng>(state);
}
void BM_EncodeJpeg(benchmark::State& state) {
    encodeSeal<output::encodeJpeg>(state);
}
void BM_EncodeBmp(benchmark::State& state) {
    encodeSeal<output::encodeBmp>(state);
}

} // namespace

BENCHMARK(BM_EncodePng);
BENCHMARK(BM_EncodeJpeg);
BENCHMARK(BM_EncodeBmp);

BENCHMARK_MAIN();
