// Message boxes show their text as written: a file's name that reads as markup is shown
// as it is, in the window's boxes and in those a control shows itself.
#include "message_boxes.h"
#include "qthost/message_box.h"
#include "win32/winuser.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"Cannot open \"<b>bold name.mp4\"", "Cannot open \"&lt;.mp4\"",
                              "Cannot open \"<img src=x>.mp4\""};

TEST(MessageBox, TheWindowsBoxShowsItsTextAsWritten)
{
    MessageBoxAnswerer answerer;
    for (const char* text : kNames)
        MessageBoxA(nullptr, text, "vierro", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(answerer.texts(), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    EXPECT_EQ(answerer.textsReadAsMarkup(), std::vector<std::string>{});
}

TEST(MessageBox, AControlsBoxShowsItsTextAsWritten)
{
    for (const char* text : kNames) {
        SCOPED_TRACE(text);
        const auto box = win32layer::MakeMessageBox(QMessageBox::Warning, "vierro", text, nullptr);
        box->show();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), text);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

} // namespace
