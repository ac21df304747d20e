/*
 * Finds the shown About box among Qt's top-level widgets and ends it by one of five routes.
 * OpenAboutBox supplies the handle that End works on. The routes enter at different levels: a
 * click on the Qt button, Qt key events, a window message or a Qt close.
 */
#include "about_box.h"

#include "core/window.h"
#include "qthost/host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr char kAboutCaption[] = "Vierroのﾊﾞｰｼﾞｮﾝ情報";

void SendKey(HWND hwnd, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so both events can live on the
    // stack.
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &press);
    QApplication::sendEvent(win32layer::WidgetOf(hwnd), &release);
}

} // namespace

HWND OpenAboutBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        HWND hwnd = win32layer::FromWidget(widget);
        const win32layer::Window* window = win32layer::WindowOf(hwnd);
        // The record is tested for null first, since the loop meets whatever top-level widgets the
        // application has.
        if (window && widget->isVisible() && window->className == "#32770" && window->text == kAboutCaption)
            return hwnd;
    }
    return nullptr;
}

void End(HWND about, Ending how)
{
    switch (how) {
    case Ending::OkButton:
        static_cast<QPushButton*>(win32layer::WidgetOf(GetDlgItem(about, IDOK)))->click();
        break;
    case Ending::EnterKey:
        SendKey(about, Qt::Key_Return);
        break;
    case Ending::EscapeKey:
        SendKey(about, Qt::Key_Escape);
        break;
    case Ending::CloseCommand:
        SendMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case Ending::CloseBox:
        win32layer::WidgetOf(about)->close();
        break;
    }
}
