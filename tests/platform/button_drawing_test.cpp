// The BUTTON class draws WS_EX_STATICEDGE as the original platform does, a sunken
// border one pixel wide around whatever kind of button carries it, and without it draws
// its face as Qt's own button would.
#include "core/dialog_builder.h"
#include "qthost/host.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ids count up from 101 to 105 and must stay distinct, because each control is later found by
// its id alone.
enum : int { IDC_EDGED_BUTTON = 101, IDC_EDGED_CHECK, IDC_EDGED_GROUP, IDC_PLAIN_BUTTON, IDC_PLAIN_CHECK };

DialogTemplate ButtonsTemplate()
{
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    DialogTemplate tmpl{};
    tmpl.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    tmpl.cx = 160;
    tmpl.cy = 80;
    tmpl.caption = "Buttons";
    tmpl.pointSize = 9;
    tmpl.typeface = "MS PGothic";
    tmpl.items = {
        {kChild | BS_PUSHBUTTON, WS_EX_STATICEDGE, 7, 7, 60, 16, IDC_EDGED_BUTTON, "BUTTON", "Edged"},
        {kChild | BS_AUTOCHECKBOX, WS_EX_STATICEDGE, 7, 27, 60, 12, IDC_EDGED_CHECK, "BUTTON", "Edged"},
        {kChild | BS_GROUPBOX, WS_EX_STATICEDGE, 80, 7, 70, 40, IDC_EDGED_GROUP, "BUTTON", "Edged"},
        {kChild | BS_PUSHBUTTON, 0, 7, 43, 60, 16, IDC_PLAIN_BUTTON, "BUTTON", "Plain"},
        {kChild | BS_AUTOCHECKBOX, 0, 7, 63, 60, 12, IDC_PLAIN_CHECK, "BUTTON", "Plain"},
    };
    return tmpl;
}

// Every test gets a dialog of its own, created and shown in SetUp and destroyed in TearDown.
class ButtonDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_ = win32layer::CreateDialogFromTemplate(ButtonsTemplate(), nullptr, {}, 0);
        // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
        // the handle before destroying it.
        ASSERT_NE(dialog_, nullptr);
        ShowWindow(dialog_, SW_SHOW);
    }
    void TearDown() override
    {
        if (dialog_)
            DestroyWindow(dialog_);
    }

    QWidget* Control(int id) const { return win32layer::WidgetOf(GetDlgItem(dialog_, id)); }

    HWND dialog_ = nullptr;
};

TEST_F(ButtonDrawing, TheStaticEdgeIsASunkenPixelAroundEveryKindOfButton)
{
    for (int id : {IDC_EDGED_BUTTON, IDC_EDGED_CHECK, IDC_EDGED_GROUP}) {
        SCOPED_TRACE(id);
        QWidget* control = Control(id);
        const QImage image = control->grab().toImage();
        // Equal sizes mean one image pixel per widget pixel, so the coordinates below are the
        // control's own and its outermost pixels are the image's first and last rows and columns.
        ASSERT_EQ(image.size(), control->size());
        // Both colours come from the control's own palette, so the expectation holds under any
        // colour scheme.
        const QRgb shadow = control->palette().color(QPalette::Dark).rgb();
        const QRgb highlight = control->palette().color(QPalette::Light).rgb();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // The highlight takes the corners where the two colours meet.
        for (int x = 0; x < right; ++x) {
            // The loops stop one short of the far corner: in an image 60 wide, right is 59 and x
            // runs from 0 to 58. So the top right pixel is checked only as part of the right side,
            // and the bottom left must be highlight here while the left side's loop stops above
            // it.
            EXPECT_EQ(image.pixel(x, 0), shadow) << "top, x " << x;
            EXPECT_EQ(image.pixel(x, bottom), highlight) << "bottom, x " << x;
        }
        for (int y = 0; y < bottom; ++y) {
            EXPECT_EQ(image.pixel(0, y), shadow) << "left, y " << y;
            EXPECT_EQ(image.pixel(right, y), highlight) << "right, y " << y;
        }
        // Neither loop reaches this corner.
        EXPECT_EQ(image.pixel(right, bottom), highlight);
    }
}

TEST_F(ButtonDrawing, WithoutTheEdgeTheFaceIsQtsOwnButton)
{
    QWidget* plainButton = Control(IDC_PLAIN_BUTTON);
    QWidget* plainCheck = Control(IDC_PLAIN_CHECK);
    // Qt's own buttons beside them, alike in all but their drawing.
    auto qtButton = std::make_unique<QPushButton>(QStringLiteral("Plain"), win32layer::WidgetOf(dialog_));
    // The dialog is the Qt parent but the unique_ptr owns the button. It is deleted when the test
    // body ends, before TearDown destroys the dialog, and takes itself off its parent, so it is
    // not deleted twice.
    auto qtCheck = std::make_unique<QCheckBox>(QStringLiteral("Plain"), win32layer::WidgetOf(dialog_));
    // The casts give both pairs one type, which the braced list needs.
    for (auto [control, qt] : {std::pair{plainButton, static_cast<QWidget*>(qtButton.get())},
                               std::pair{plainCheck, static_cast<QWidget*>(qtCheck.get())}}) {
        SCOPED_TRACE(control->metaObject()->className());
        qt->setFont(control->font());
        // Geometry is relative to the parent, which both share, so the two have the same size and
        // place; images of different sizes would never compare equal.
        qt->setGeometry(control->geometry());
        qt->show();
        EXPECT_EQ(control->grab().toImage(), qt->grab().toImage());
    }
}

} // namespace
