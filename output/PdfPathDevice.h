#pragma once

#include "output/PdfPathEngine.h"

#include <QPaintDevice>
#include <QSizeF>

// A page of `size` points that keeps what is painted on it as PDF operators (PdfPathEngine):
// a painter on it draws in points, the origin where the painter puts it (the device does not
// turn y upwards; the caller's transform does).
class PdfPathDevice : public QPaintDevice {
public:
    explicit PdfPathDevice(const QSizeF& size) : size_(size) {}
    ~PdfPathDevice() override;

    QPaintEngine* paintEngine() const override { return &engine_; }
    const PdfPathEngine& engine() const { return engine_; }
    PdfPathEngine& engine() { return engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF size_;
    mutable PdfPathEngine engine_;
};
