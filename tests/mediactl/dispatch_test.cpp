// The control's dispatch surface: argument checking, the empty pane, the saved state.
#include "mediaplayer_harness.h"

#include "mediactl/mediaplayerstate.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {
struct BadCall {
    const char* what;
    DISPID dispid;
    unsigned short flags;
    DISPPARAMS params;
    HRESULT expected;
};

TEST(MediaPlayerDispatch, RejectsMalformedCalls)
{
    const BadCall cases[] = {
        {"unknown member", 9999, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
        {"unknown property", 1, DISPATCH_PROPERTYPUT, {COleVariant::FromBOOL(true)}, DISP_E_MEMBERNOTFOUND},
        {"method called as a property", kDispidPlay, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"method with an argument", kDispidStop, DISPATCH_METHOD, {COleVariant::FromI4(1)}, DISP_E_BADPARAMCOUNT},
        {"put without a value", kDispidMute, DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
        {"put with two values", kDispidAutoSize, DISPATCH_PROPERTYPUT,
         {COleVariant::FromBOOL(true), COleVariant::FromBOOL(true)}, DISP_E_BADPARAMCOUNT},
        {"get with a value", kDispidCurrentPosition, DISPATCH_PROPERTYGET, {COleVariant::FromR8(1)},
         DISP_E_BADPARAMCOUNT},
        {"file name as a number", kDispidFileName, DISPATCH_PROPERTYPUT, {COleVariant::FromI4(3)},
         DISP_E_TYPEMISMATCH},
        {"position as text", kDispidCurrentPosition, DISPATCH_PROPERTYPUT, {COleVariant::FromBSTR("1.0")},
         DISP_E_TYPEMISMATCH},
        {"flag as a number", kDispidShowControls, DISPATCH_PROPERTYPUT, {COleVariant::FromI4(1)},
         DISP_E_TYPEMISMATCH},
    };
    MediaPlayerHarness player;
    for (const BadCall& call : cases) {
        SCOPED_TRACE(call.what);
        COleVariant result;
        EXCEPINFO info;
        EXPECT_EQ(player.control().Invoke(call.dispid, call.flags, call.params, &result, &info), call.expected);
    }
}

TEST(MediaPlayerDispatch, EmptyPaneRefusesPlayAndPauseButAcceptsTheRest)
{
    MediaPlayerHarness player;
    for (DISPID method : {kDispidPlay, kDispidPause}) {
        const InvokeOutcome outcome = player.Call(method);
        EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
        EXPECT_NE(outcome.info.description.find("no file is loaded"), std::string::npos)
            << outcome.info.description;
    }
    EXPECT_EQ(player.Call(kDispidStop).hr, S_OK);
    EXPECT_EQ(player.Put(kDispidCurrentPosition, COleVariant::FromR8(1.5)).hr, S_OK);
    EXPECT_EQ(player.Position(), 0.0);
    EXPECT_EQ(player.Put(kDispidMute, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_TRUE(player.Muted());
}

TEST(MediaPlayerSavedState, RoundTripsEveryProperty)
{
    MediaPlayerState state;
    state.extentCx = 1234;
    state.extentCy = 5678;
    state.autoSize = false;
    state.showControls = false;
    state.showPositionControls = false;
    state.showDisplay = true;
    state.showStatusBar = true;
    state.mute = true;
    const std::vector<std::uint8_t> bytes = EncodeMediaPlayerState(state);
    ASSERT_EQ(bytes.size(), kMediaPlayerStateBytes);
    const std::uint8_t header[] = {0, 0, 0, 0, 1, 0, 0, 0, 0xd2, 0x04, 0, 0, 0x2e, 0x16, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));

    const MediaPlayerState decoded = DecodeMediaPlayerState(bytes);
    EXPECT_EQ(decoded.extentCx, 1234);
    EXPECT_EQ(decoded.extentCy, 5678);
    EXPECT_FALSE(decoded.autoSize);
    EXPECT_FALSE(decoded.showControls);
    EXPECT_FALSE(decoded.showPositionControls);
    EXPECT_TRUE(decoded.showDisplay);
    EXPECT_TRUE(decoded.showStatusBar);
    EXPECT_TRUE(decoded.mute);
}

TEST(MediaPlayerSavedState, ShortOrMalformedBlocksKeepDefaults)
{
    const MediaPlayerState defaults;
    std::vector<std::uint8_t> truncated = EncodeMediaPlayerState(MediaPlayerState{});
    truncated.resize(21); // the header and part of the first record
    std::vector<std::uint8_t> unknownRecords(kMediaPlayerStateBytes, 0xff);
    const std::vector<std::vector<std::uint8_t>> blocks = {{}, {1, 2, 3}, truncated, unknownRecords};
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.size());
        const MediaPlayerState decoded = DecodeMediaPlayerState(block);
        EXPECT_EQ(decoded.extentCx, defaults.extentCx);
        EXPECT_EQ(decoded.extentCy, defaults.extentCy);
        EXPECT_EQ(decoded.autoSize, defaults.autoSize);
        EXPECT_EQ(decoded.showControls, defaults.showControls);
        EXPECT_EQ(decoded.mute, defaults.mute);
    }
}

TEST(MediaPlayerSavedState, ExtentSizesTheEmptyPane)
{
    MediaPlayerHarness player;
    player.control().LoadSavedState(EncodeMediaPlayerState(MediaPlayerState{}));
    EXPECT_EQ(player.widget()->size(), QSize(224, 170));

    MediaPlayerState wide;
    wide.extentCx = 2540 * 4; // 4 inches
    wide.extentCy = 2540;
    player.control().LoadSavedState(EncodeMediaPlayerState(wide));
    EXPECT_EQ(player.widget()->size(), QSize(384, 96));
}
} // namespace
