// A pane names its file: its tool tip has the name and, below it, the whole path, as
// written; a pane that plays sound alone shows the name where the picture would be.
#include "mediaplayer_harness.h"

#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The tool tip as the user reads it.
std::string ToolTipText(QWidget* widget)
{
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).toStdString();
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
