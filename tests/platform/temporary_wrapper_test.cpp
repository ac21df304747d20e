// The framework's objects for windows the program did not make: one for the length of the
// message, the program's own once it attaches one, and still safe to read when the window
// goes within the message (a handler may destroy the parent it asked for).
#include "core/window.h"
#include "framework/afxwin.h"
#include "qthost/host.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

HWND MakeWindow()
{
    return win32layer::CreateHostWindow(new QWidget, "#32770", win32layer::DialogClassProc, nullptr, 0,
                                        WS_POPUP | WS_CAPTION, 0);
}

TEST(TemporaryWrappers, OneObjectAMessageUntilTheProgramAttachesItsOwn)
{
    HWND hwnd = MakeWindow();
    CWnd* wrapper = CWnd::FromHandle(hwnd);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, hwnd);
    EXPECT_EQ(CWnd::FromHandle(hwnd), wrapper) << "asked again within the message";
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr) << "a wrapper is not the window's own object";

    CWnd own;
    ASSERT_TRUE(own.Attach(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), &own);
    DestroyWindow(hwnd);
    EXPECT_EQ(own.m_hWnd, nullptr) << "the window's own object is left detached";
    QApplication::processEvents();
}

TEST(TemporaryWrappers, AWrapperOutlivesItsWindowUntilTheQueueIsIdle)
{
    HWND hwnd = MakeWindow();
    CWnd* wrapper = CWnd::FromHandle(hwnd);
    ASSERT_TRUE(DestroyWindow(hwnd));
    // Read after the window went: under the sanitizers, a wrapper that went with it fails.
    EXPECT_EQ(wrapper->m_hWnd, hwnd);
    EXPECT_FALSE(IsWindow(wrapper->m_hWnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr) << "no object for a window that is gone";
    QApplication::processEvents();
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

} // namespace
