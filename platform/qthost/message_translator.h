// Where Qt's events become the window's messages: one translator per window, installed
// as an event filter on the window's widget.
#pragma once

#include "win32/wintypes.h"

#include <QObject>
#include <QPoint>

// Where the pointer is now, on the screen: as the window system says where it can tell,
// and where the program's windows last saw it (moves, clicks, drags) where it cannot.
QPoint PointerNow();

class MessageTranslator : public QObject {
public:
    explicit MessageTranslator(HWND hwnd)
        : m_hwnd(hwnd)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND m_hwnd;
};
