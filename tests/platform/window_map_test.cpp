// The map from widgets to their windows, and the one owner of each widget, its window:
// destroying an owner destroys its owned dialog first, as the original platform does,
// so no widget goes with another's and no entry is left behind.
#include "core/dialog_builder.h"
#include "qthost/host.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog without controls. DS_SETFONT is what makes the point size and typeface count; cx and cy
// are in dialog units, not pixels.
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

TEST(WindowMap, DestroyingAnOwnerDestroysItsOwnedDialogFirstAndLeavesNoEntry)
{
    HWND owner = win32layer::CreateHostWindow(new QWidget, "#32770", win32layer::DialogClassProc, nullptr, 0,
                                              WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
    ShowWindow(owner, SW_SHOW);
    HWND dialog = win32layer::CreateDialogFromTemplate(OwnedDialogTemplate(), owner, {}, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // A QPointer turns null when its widget is deleted, so the check after the destruction never
    // touches freed memory.
    QPointer<QWidget> dialogWidget = win32layer::WidgetOf(dialog);
    // The dialog's widget is a Qt child of the owner's, and Qt deletes children with their parent.
    // The dialog's window must therefore be destroyed before the owner's widget goes, or its
    // widget would be deleted from under it.
    ASSERT_EQ(dialogWidget->parentWidget(), win32layer::WidgetOf(owner));
    ASSERT_EQ(win32layer::FromWidget(dialogWidget), dialog);

    std::vector<std::string> seen;
    // Handles are only compared here, never used, so it does not matter that their windows are
    // going. A message for a third window is recorded as "other" and fails the comparison.
    win32layer::SetMessageSpy([&](HWND hwnd, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_DESTROY || msg == WM_NCDESTROY)
            seen.push_back(std::string(hwnd == dialog  ? "dialog "
                                       : hwnd == owner ? "owner "
                                                       : "other ") +
                           (msg == WM_DESTROY ? "WM_DESTROY" : "WM_NCDESTROY"));
    });
    ASSERT_TRUE(DestroyWindow(owner));
    win32layer::SetMessageSpy(nullptr);

    // The dialog gets even its last message, WM_NCDESTROY, before the owner gets its first.
    const std::vector<std::string> expected{"dialog WM_DESTROY", "dialog WM_NCDESTROY", "owner WM_DESTROY",
                                            "owner WM_NCDESTROY"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(dialogWidget.isNull()) << "the dialog's window takes its widget with it";
    EXPECT_EQ(win32layer::FromWidget(dialogWidget), nullptr);
    EXPECT_NE(GetFocus(), dialog);
}

TEST(WindowMap, ADestroyedWindowWhoseWidgetLivesOnLeavesNoEntry)
{
    QWidget widget;
    // The widget is on the stack, so the window must not delete it: hence ownsWidget is false. As
    // the widget is still alive after DestroyWindow, the lookup below uses a valid pointer and
    // shows that the entry itself was removed.
    HWND hwnd = win32layer::CreateHostWindow(&widget, "#32770", win32layer::DialogClassProc, nullptr, 0,
                                             WS_POPUP | WS_CAPTION, 0, /*ownsWidget=*/false);
    ASSERT_EQ(win32layer::FromWidget(&widget), hwnd);
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(win32layer::FromWidget(&widget), nullptr);
}

} // namespace
