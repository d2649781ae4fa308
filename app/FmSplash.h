#pragma once

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QProgressBar;

// The progress window shown while a name list is worked through: a borderless 325 × 88 window
// with a one-line comment and a smooth bar on a raised panel. Esc in it, or closing it, asks the
// run to stop: it emits stopAsked() and stays, for the run to ask the user and close it.
class TFm_Splash : public QWidget {
    Q_OBJECT

public:
    // Hidden when made; titled ファイルから生成の進行状況. A dialog of `owner` (the main window),
    // which keeps it above itself and releases it last.
    explicit TFm_Splash(QWidget* owner = nullptr);

    QLabel* lbe_Comment = nullptr;
    QProgressBar* pb_FileRead = nullptr;
    QFrame* Panel1 = nullptr;

    void FormCreate();

    // The bar's maximum (its minimum is 0) and position. A maximum of 0 gives an empty bar that
    // steps cannot move. Throws std::invalid_argument for a negative maximum.
    void setMaximum(int maximum);
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    // Advances the bar by one; it stops at its maximum. The bar is painted with the next paint
    // of the window, not at once.
    void step();

signals:
    // Esc was pressed in the window, or it was asked to close.
    void stopAsked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int m_maximum = 0;
    int m_position = 0;
};

// The current progress window, or none. Start-up puts a hidden one here; a window that goes
// away empties it.
extern QPointer<TFm_Splash> Fm_Splash;
