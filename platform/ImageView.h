#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture shrunk proportionally to fit the view (never enlarged) and
// centred in it. Reports mouse movement in view coordinates.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    void setImage(const QImage& image);
    void clear();

    // Where the picture is drawn inside the view.
    QRect imageRect() const;

signals:
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};
