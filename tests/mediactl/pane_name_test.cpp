// A pane names its file: its tool tip has the name and, below it, the whole path, as
// written; a pane that plays sound alone shows the name where the picture would be.
#include "mediaplayer_harness.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Drawn as nothing: what keeps a word whole, and what lets a line break after a slash.
const QChar kWordJoiner(0x2060);
const QChar kZeroWidthSpace(0x200b);

// A line as the user reads it.
QString Readable(QString text)
{
    return text.remove(kWordJoiner).remove(kZeroWidthSpace).replace(QChar::Nbsp, QLatin1Char(' '));
}

// The tool tip as the user reads it.
std::string ToolTipText(QWidget* widget)
{
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return Readable(document.toPlainText()).replace(QChar::LineSeparator, QLatin1Char('\n')).toStdString();
}

// The lines of rich text laid out in the font at the width, as a tool tip's label lays
// its text out (a word wider than the line overflows it), each as the user reads it.
std::vector<std::string> LinesAt(const QString& html, const QFont& font, int width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setHtml(html);
    document.setTextWidth(width);
    document.size(); // laid out now
    std::vector<std::string> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            QString text = Readable(block.text().mid(line.textStart(), line.textLength()));
            for (const QString& part : text.split(QChar::LineSeparator))
                lines.push_back(part.trimmed().toStdString());
        }
    std::erase(lines, std::string());
    return lines;
}

// Whether the lines are the name and then the path cut only after its slashes.
::testing::AssertionResult NameAndPathBrokenAtSlashes(const std::vector<std::string>& lines, const std::string& name,
                                                      const std::string& path)
{
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && lines[i].back() != '/')
            return ::testing::AssertionFailure() << "line " << i << " \"" << lines[i] << "\" ends inside a component";
        joined += lines[i];
    }
    if (lines.empty() || lines[0] != name)
        return ::testing::AssertionFailure()
               << "the first line is \"" << (lines.empty() ? "" : lines[0]) << "\", not the whole name";
    if (joined != path)
        return ::testing::AssertionFailure() << "the path lines make \"" << joined << "\"";
    return ::testing::AssertionSuccess();
}

// Pixels of the picture's middle that are not black: the name, drawn there.
int LitPixelsInTheMiddle(const QImage& picture)
{
    int lit = 0;
    for (int y = picture.height() / 3; y < picture.height() * 2 / 3; ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit += qGray(picture.pixel(x, y)) > 96;
    return lit;
}

void ShowPictureOnly(MediaPlayerHarness& player)
{
    for (DISPID strip : {kDispidShowControls, kDispidShowDisplay, kDispidShowStatusBar})
        EXPECT_EQ(player.Put(strip, COleVariant::FromBOOL(false)).hr, S_OK);
}

TEST(MediaPlayerName, TheToolTipHasTheNameAndThePathAsWritten)
{
    TempFolder folder;
    MediaPlayerHarness player;
    EXPECT_EQ(ToolTipText(player.widget()), "") << "an empty pane names nothing";
    for (const char* name : {"<b>bold name.mp4", "a &lt; b.mp4", "plain.mp4"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        std::filesystem::copy_file(ClipPath("red_320x240.mp4"), path);
        ASSERT_EQ(player.Load(path).hr, S_OK);
        EXPECT_EQ(ToolTipText(player.widget()), std::string(name) + "\n" + path);
    }
    EXPECT_NE(player.Load(ClipPath("text_named.mp4")).hr, S_OK);
    EXPECT_EQ(ToolTipText(player.widget()), "") << "a pane left empty by a failed load names nothing";
}

// Qt breaks a line at a space and between two ideographs: the tip of a Japanese name
// broke in the middle of a word (".../clips/名" above "前 with spaces.mp4"). It breaks
// only after a slash, at every width a tip may have, and as the tip shows it.
TEST(MediaPlayerName, TheToolTipBreaksThePathOnlyBetweenItsComponents)
{
    TempFolder folder;
    MediaPlayerHarness player;
    player.widget()->resize(224, 170);
    player.widget()->show();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"clips", "名前 with spaces.mp4"},
        {"a rather long folder name/日本語のフォルダの名前/もう一つの長いフォルダの名前",
         "長い名前の動画ファイル-第一話.mp4"},
        {"x", "きょうの\xe3\x81\x8b\xe3\x82\x99くしゅう.mp4"}, // か and a combining voiced mark
    };
    for (const auto& [folders, name] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(std::filesystem::u8path(folder.File(folders)));
        const std::string path = folder.File(folders + "/" + name);
        std::filesystem::copy_file(ClipPath("red_320x240.mp4"), std::filesystem::u8path(path));
        ASSERT_EQ(player.Load(path).hr, S_OK);
        const QString tip = player.widget()->toolTip();
        for (int width = 40; width <= 800; width += 20)
            EXPECT_TRUE(NameAndPathBrokenAtSlashes(LinesAt(tip, QToolTip::font(), width), name, path))
                << "at " << width << " px";

        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), player.widget()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(player.widget(), &help);
        QLabel* label = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            label = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
                    label = qobject_cast<QLabel*>(widget);
            return label != nullptr;
        }));
        const std::vector<std::string> shown = LinesAt(label->text(), label->font(), label->contentsRect().width());
        EXPECT_GT(shown.size(), 2u) << "the tip is wide enough to leave the path unbroken: no test of its breaks";
        EXPECT_TRUE(NameAndPathBrokenAtSlashes(shown, name, path)) << "as the tip shows it";
        QToolTip::hideText();
    }
}

TEST(MediaPlayerName, APaneOfSoundAloneShowsItsNameAndOneWithAPictureDoesNot)
{
    MediaPlayerHarness player;
    ShowPictureOnly(player);
    player.widget()->show();
    ASSERT_EQ(player.Load(ClipPath("tone.m4a")).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return LitPixelsInTheMiddle(player.Screenshot()) > 20; }));
    ASSERT_EQ(player.Load(ClipPath("blue_640x360.mp4")).hr, S_OK);
    EXPECT_TRUE(WaitUntil([&] { return qBlue(player.Screenshot().pixel(600, 300)) > 200; }));
    EXPECT_EQ(LitPixelsInTheMiddle(player.Screenshot()), 0);
}

} // namespace
