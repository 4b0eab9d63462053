#pragma once

#include <Qt>

// One mouse press as a shape reports it: the button that went down, every
// button held at that moment (the pressed one included), the Shift, Ctrl and
// Alt keys, and whether it is the second press of a double click.
struct TMousePress {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Held;
    Qt::KeyboardModifiers Modifiers;
    bool DoubleClick = false;

    // The left button alone, no key, no other button, not a double click's
    // second press.
    bool IsPlainLeft() const
    {
        const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        return Button == Qt::LeftButton && Held == Qt::LeftButton && !(Modifiers & keys) && !DoubleClick;
    }
};
