/*
 * Tells whether Ctrl is held, from the keyboard unless a replacement state function has been set.
 * Setting an empty function goes back to the real keyboard.
 */
#include "windows/KeyboardState.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& Override() {
    static std::function<bool()> state;
    return state;
}
} // namespace

bool CtrlKeyDown() {
    if (Override())
        return Override()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SetCtrlKeyState(std::function<bool()> AState) {
    Override() = std::move(AState);
}
