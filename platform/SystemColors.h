#pragma once

#include <QColor>

// The system colours the windows are painted in.
namespace SystemColors {
inline const QColor BtnFace{240, 240, 240};
inline const QColor BtnHighlight{255, 255, 255};
inline const QColor BtnShadow{160, 160, 160};
inline const QColor Light3D{227, 227, 227};
inline const QColor DarkShadow3D{105, 105, 105};
inline const QColor Window{255, 255, 255};
inline const QColor WindowText{0, 0, 0};
inline const QColor Background{0, 0, 0};
} // namespace SystemColors
