#include "app/FmSplash.h"

#include "platform/Fonts.h"
#include "platform/SystemColors.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>

#include <algorithm>
#include <stdexcept>

QPointer<TFm_Splash> Fm_Splash;

namespace {

constexpr int ClientWidth = 325;
constexpr int ClientHeight = 88;

} // namespace

// A dialog of its owner, so that the window system keeps it above the main window (a click on
// the main window or an answered question does not hide it). It has nothing to type into:
// showing it leaves the keyboard with the main window.
TFm_Splash::TFm_Splash(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("Fm_Splash"));
    // Not shown (there is no title bar), but named to the window system's task lists and to
    // assistive technology: what the window is.
    setWindowTitle(QStringLiteral("ファイルから生成の進行状況"));
    setFixedSize(ClientWidth, ClientHeight);
    // The face of every window of the program, 12-pixel characters.
    setFont(windowsFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SystemColors::BtnFace);
    palette.setColor(QPalette::WindowText, SystemColors::WindowText);
    // The raised panel's one-pixel bevel: light top and left, shadow bottom and right.
    palette.setColor(QPalette::Light, SystemColors::BtnHighlight);
    palette.setColor(QPalette::Dark, SystemColors::BtnShadow);
    setPalette(palette);
    setAutoFillBackground(true);

    // The window's face colour shows through the panel, as on a styled desktop.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, ClientWidth, ClientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    lbe_Comment = new QLabel(Panel1);
    lbe_Comment->setObjectName(QStringLiteral("lbe_Comment"));
    lbe_Comment->setGeometry(25, 20, 270, 20);
    lbe_Comment->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbe_Comment->setTextFormat(Qt::PlainText);
    lbe_Comment->setWordWrap(false);

    pb_FileRead = new QProgressBar(Panel1);
    pb_FileRead->setObjectName(QStringLiteral("pb_FileRead"));
    pb_FileRead->setGeometry(25, 64, 270, 13);
    pb_FileRead->setTextVisible(false);
    // The comment names the bar for assistive technology.
    lbe_Comment->setBuddy(pb_FileRead);
    setMaximum(0);

    hide();
    FormCreate();
}

void TFm_Splash::FormCreate() {}

void TFm_Splash::setMaximum(int maximum) {
    if (maximum < 0)
        throw std::invalid_argument(
            QStringLiteral("進行状況の最大値 %1 は負の値です").arg(maximum).toStdString());
    m_maximum = maximum;
    m_position = 0;
    // The toolkit's bar shows a busy animation for an empty range; an empty bar of one step
    // looks the same as a bar of no steps.
    pb_FileRead->setRange(0, std::max(maximum, 1));
    pb_FileRead->setValue(0);
}

void TFm_Splash::step() {
    if (m_position >= m_maximum)
        return;
    // The toolkit's bar paints itself at once whenever it grows by a pixel.
    pb_FileRead->setUpdatesEnabled(false);
    pb_FileRead->setValue(++m_position);
    pb_FileRead->setUpdatesEnabled(true);
}

void TFm_Splash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit stopAsked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFm_Splash::closeEvent(QCloseEvent* event) {
    // The run decides: it asks the user, and closes the window when it ends.
    event->ignore();
    emit stopAsked();
}
