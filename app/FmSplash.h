#pragma once

#include <QWidget>

// The progress window shown while a name list is worked through.
class TFm_Splash : public QWidget {
    Q_OBJECT

public:
    explicit TFm_Splash(QWidget* parent = nullptr);
};

// The current progress window; start-up puts a hidden one here.
extern TFm_Splash* Fm_Splash;
