#pragma once

#include <QFlags>
#include <QObject>

#include <cstdint>
#include <functional>

// Horizontal placement of a caption line.
enum TplBtnAlignment : std::uint8_t { taCenter, taLeft, taRight, taEven };

// Frame and window shape of a button.
enum TplButtonStyle : std::uint8_t {
    bsNormal,
    bsFlat,
    bsFlatNoFrame,
    bsRoundRect,
    bsRoundRectNoFrame
};

// Frame drawn in style bsFlat.
enum TplBtnFrameType : std::uint8_t { bffFlat, bffEtched, bffBump };

// The modifier keys and mouse buttons that were down for an input event.
enum TShiftStateItem : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// The shift state of Qt's modifier keys and mouse buttons.
TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Handler of a mouse notification: sender, shift state, client x and y.
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
