// The map from widgets to their windows: a widget Qt deletes on its own (an owned
// dialog goes with its owner's widget) leaves no entry behind for a window that is
// then destroyed and freed.
#include "win32/host.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

DialogTemplate OwnedDialogTemplate()
{
    DialogTemplate tmpl{};
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    tmpl.cx = 120;
    tmpl.cy = 60;
    tmpl.caption = "Owned";
    tmpl.pointSize = 9;
    tmpl.typeface = "MS PGothic";
    return tmpl;
}

TEST(WindowMap, AnOwnedDialogWhoseWidgetWentWithItsOwnerLeavesNoEntry)
{
    HWND owner = win32host::CreateHostWindow(new QWidget, "#32770", win32host::DialogClassProc, nullptr, 0,
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
    ShowWindow(owner, SW_SHOW);
    HWND dialog = win32host::CreateDialogFromTemplate(OwnedDialogTemplate(), owner, {}, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    const QWidget* dialogWidget = win32host::WidgetOf(dialog);
    ASSERT_EQ(dialogWidget->parentWidget(), win32host::WidgetOf(owner));
    ASSERT_EQ(win32host::FromWidget(dialogWidget), dialog);

    // The owner's widget takes the dialog's with it; the dialog's window lives on.
    ASSERT_TRUE(DestroyWindow(owner));
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(win32host::WidgetOf(dialog), nullptr);
    EXPECT_EQ(win32host::FromWidget(dialogWidget), nullptr);

    ASSERT_TRUE(DestroyWindow(dialog));
    EXPECT_EQ(win32host::FromWidget(dialogWidget), nullptr);
    EXPECT_NE(GetFocus(), dialog);
}

TEST(WindowMap, ADestroyedWindowWhoseWidgetLivesOnLeavesNoEntry)
{
    QWidget widget;
    HWND hwnd = win32host::CreateHostWindow(&widget, "#32770", win32host::DialogClassProc, nullptr, 0,
                                            WS_POPUP | WS_CAPTION, 0, /*ownsWidget=*/false);
    ASSERT_EQ(win32host::FromWidget(&widget), hwnd);
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(win32host::FromWidget(&widget), nullptr);
}

} // namespace
