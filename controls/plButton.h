#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Owner-drawn push button: a flat rounded ground in its colour, the caption
// centred near the top, a thin rounded outline. Looks pressed while the left
// button is held on it and clicks when the left button is released inside.
class TplButton : public QWidget {
    Q_OBJECT

public:
    explicit TplButton(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    int captionTop() const { return m_captionTop; }
    void setCaptionTop(int top);

    bool isDown() const { return fgMouseDown; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateShape();

    QString m_caption;
    QColor m_color{0xE6, 0xE6, 0xE6};
    int m_captionTop = 4;
    int m_roundDiameter = 7;
    bool fgMouseDown = false;
    bool m_clickPending = false;
};
