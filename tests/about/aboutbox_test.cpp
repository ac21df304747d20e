// The About box on its own, opened from a small window of the tests' own as the main
// window opens it: a fresh label on every opening, and pictures of it with its link in
// the three colours.
#include "about/aboutboxdlg.h"
#include "about_box.h"
#include "label_harness.h"
#include "message_boxes.h"
#include "res/build_settings.h"
#include "res/resource.h"
#include "shots.h"
#include "temp_desktop.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The box's owner: a small window of the tests' own, the application's main window
// while it lives, where the program has its main window.
class AboutOwner {
public:
    // The box is created without a parent, and MFC then takes the application's main window as its
    // owner. The member window already exists when this body runs.
    AboutOwner() { AfxGetApp()->m_pMainWnd = &m_window.window(); }
    // The body of a destructor runs before the members go, so the application drops the pointer
    // while the window is still there.
    ~AboutOwner() { AfxGetApp()->m_pMainWnd = nullptr; }
    // A copy's destructor would clear the main window pointer while the first owner was still in
    // use.
    AboutOwner(const AboutOwner&) = delete;
    AboutOwner& operator=(const AboutOwner&) = delete;

    // Opens the box modally, as the main window's command does.
    void Open()
    {
        // A new dialog object for each opening, so nothing the link remembered can pass through it
        // to the next one.
        CAboutBoxDlg about;
        about.DoModal();
    }

private:
    // The empty list gives a dialog with no STATIC controls, as it serves only as an owner.
    LabelDialog m_window{{}};
};

TEST(AboutBox, EveryOpeningStartsWithAFreshLink)
{
    temp_desktop::ClearRecord();
    MessageBoxAnswerer boxes;
    {
        AboutOwner owner;
        COLORREF afterClick = 0;
        {
            // The inner block ends this watcher before the second one is set up, so the two never
            // wait for the same box.
            WhenAboutBoxUp up([&](HWND about) {
                HWND link = GetDlgItem(about, IDC_HOMEPAGE_LINK);
                ClickAt(link, {2, 2});
                // The colour is asked for while the box is still up, since the label's window is
                // gone once it ends.
                afterClick = AskColour(link).text;
                End(about, Ending::OkButton);
            });
            owner.Open();
        }
        EXPECT_EQ(afterClick, RGB(85, 26, 139));
        COLORREF onReopening = 0;
        WhenAboutBoxUp up([&](HWND about) {
            onReopening = AskColour(GetDlgItem(about, IDC_HOMEPAGE_LINK)).text;
            End(about, Ending::OkButton);
        });
        owner.Open();
        EXPECT_EQ(onReopening, RGB(0, 0, 238));
    }
    // Exactly one entry is expected: the first opening clicks the link, the second only looks at
    // it.
    EXPECT_EQ(temp_desktop::WaitForRecord(), std::vector<std::string>{VIERRO_HOMEPAGE});
    EXPECT_TRUE(boxes.texts().empty());
}

QRect AreaOf(HWND about, HWND child)
{
    const QWidget* widget = win32layer::WidgetOf(child);
    // The child's corner is mapped into the dialog's coordinates, because the pictures are taken
    // of the whole dialog.
    return QRect(widget->mapTo(win32layer::WidgetOf(about), QPoint(0, 0)), widget->size());
}

TEST(AboutBox, PicturesShowTheIconTheTextsAndTheLinkInItsThreeColours)
{
    temp_desktop::ClearRecord();
    {
        AboutOwner owner;
        WhenAboutBoxUp up([&](HWND about) {
            // The children are expected in template order: icon, version text, maker notice, OK
            // button, link.
            std::vector<HWND> children = win32layer::ChildrenOf(about);
            ASSERT_EQ(children.size(), 5u);
            HWND icon = children[0];
            HWND link = GetDlgItem(about, IDC_HOMEPAGE_LINK);
            const COLORREF linkColour = RGB(0, 0, 238), hover = RGB(255, 0, 0), visited = RGB(85, 26, 139);
            QRect linkArea = AreaOf(about, link);
            QRect iconArea = AreaOf(about, icon);

            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            auto ink = [&](const QImage& image, const QRect& area, COLORREF colour) {
                return CountInk(image, area, colour, face);
            };

            QImage plain = Shoot(about, "about_link");
            QRect iconPicture(iconArea.topLeft(), QSize(32, 32));
            // At least half of the 32 by 32 square, 512 of 1024 pixels, would keep the face colour
            // if no icon were drawn.
            EXPECT_LT(CountColour(plain, iconPicture, face), 32 * 32 / 2);
            // One rectangle around both texts, so the count of text pixels covers the two
            // together.
            QRect textsArea = AreaOf(about, children[1]).united(AreaOf(about, children[2]));
            EXPECT_GT(ink(plain, textsArea, GetSysColor(COLOR_BTNTEXT)), 100);
            EXPECT_GT(ink(plain, linkArea, linkColour), 50);
            EXPECT_EQ(ink(plain, linkArea, hover), 0);
            EXPECT_EQ(ink(plain, linkArea, visited), 0);

            MoveMouseTo(link, {2, 2});
            QImage hovering = Shoot(about, "about_hover");
            EXPECT_GT(ink(hovering, linkArea, hover), 50);
            EXPECT_EQ(ink(hovering, linkArea, linkColour), 0);

            ClickAt(link, {2, 2});
            MovePointerAway();
            // No event tells the label that the pointer has left, so it must notice by itself. The
            // missing underline shows that it has; a picture taken earlier could still have the
            // hover colour.
            ASSERT_TRUE(WaitFor([&] { return !IsUnderlined(link); }));
            QImage seen = Shoot(about, "about_visited");
            EXPECT_GT(ink(seen, linkArea, visited), 50);
            EXPECT_EQ(ink(seen, linkArea, linkColour), 0);
            EXPECT_EQ(ink(seen, linkArea, hover), 0);
            End(about, Ending::OkButton);
        });
        owner.Open();
        EXPECT_TRUE(up.ran());
    }
    // The click started a handler whose record may come late; waiting here keeps it out of a later
    // test.
    temp_desktop::WaitForRecord();
}

} // namespace
