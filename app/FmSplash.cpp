#include "app/FmSplash.h"

TFm_Splash* Fm_Splash = nullptr;

TFm_Splash::TFm_Splash(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}
