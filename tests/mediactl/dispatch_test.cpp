// The control's dispatch surface: its member table, argument checking, the empty pane,
// the saved state.
#include "mediaplayer_harness.h"

#include "mediactl/mediaplayermembers.h"
#include "mediactl/mediaplayerstate.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Tests the control through Invoke, which answers an id, a kind of call and its arguments with an
// HRESULT, and tests the saved state as the bytes that the encoder writes and the decoder reads
// back. The table of expected members drives three of the tests: the lookup by id, the calls of
// each kind, and the round trip of each flag the state keeps. A test that needs the control makes
// its own harness and loads no file into it, so the answers are those of an empty pane.
struct BadCall {
    const char* what;
    DISPID dispid;
    unsigned short flags;
    DISPPARAMS params;
    HRESULT expected;
};

// Every member the container may use, by the ids it uses.
struct ExpectedMember {
    const char* name;
    DISPID dispid;
    VARTYPE type; // VT_EMPTY for a method
    // Where the state keeps the property, which the saved state carries; null if nowhere.
    bool MediaPlayerState::*stateFlag;
    HRESULT onEmptyPane;         // the method called, or the property put back as it was got
    VARTYPE argument = VT_EMPTY; // of a method that takes one
    bool readOnly = false;
};

const ExpectedMember kExpectedMembers[] = {
    {"Play", 2001, VT_EMPTY, nullptr, DISP_E_EXCEPTION},
    {"Pause", 2002, VT_EMPTY, nullptr, DISP_E_EXCEPTION},
    {"Stop", 2003, VT_EMPTY, nullptr, S_OK},
    {"FileName", 1026, VT_BSTR, nullptr, DISP_E_EXCEPTION}, // no name is no file
    {"CurrentPosition", 1027, VT_R8, nullptr, S_OK},
    {"Mute", 1089, VT_BOOL, &MediaPlayerState::mute, S_OK},
    {"AutoSize", -500, VT_BOOL, &MediaPlayerState::autoSize, S_OK},
    {"ShowControls", 1017, VT_BOOL, &MediaPlayerState::showControls, S_OK},
    {"ShowPositionControls", 1018, VT_BOOL, &MediaPlayerState::showPositionControls, S_OK},
    {"ShowDisplay", 1021, VT_BOOL, &MediaPlayerState::showDisplay, S_OK},
    {"ShowStatusBar", 1108, VT_BOOL, &MediaPlayerState::showStatusBar, S_OK},
    {"Playing", 5001, VT_BOOL, nullptr, S_OK, VT_EMPTY, true},
    {"Rate", 5002, VT_R8, nullptr, S_OK},
    {"Volume", 5003, VT_I4, nullptr, S_OK},
    {"SeekBy", 5004, VT_EMPTY, nullptr, S_OK, VT_R8},
    {"StepFrames", 5005, VT_EMPTY, nullptr, S_OK, VT_I4},
    {"Offset", 5006, VT_R8, nullptr, S_OK},
    {"ShiftFrames", 5007, VT_EMPTY, nullptr, S_OK, VT_I4},
};

TEST(MediaPlayerMembers, TableHoldsEveryMemberByIdAndKind)
{
    EXPECT_EQ(MediaPlayerMembers().size(), std::size(kExpectedMembers));
    for (const ExpectedMember& expected : kExpectedMembers) {
        SCOPED_TRACE(expected.name);
        const MediaPlayerMember* member = FindMediaPlayerMember(expected.dispid);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->type, expected.type);
        EXPECT_EQ(member->stateFlag, expected.stateFlag);
        const bool method = expected.type == VT_EMPTY;
        EXPECT_EQ(member->call != nullptr, method && expected.argument == VT_EMPTY);
        EXPECT_EQ(member->callWith != nullptr, expected.argument != VT_EMPTY);
        EXPECT_EQ(member->argument, expected.argument);
        EXPECT_EQ(member->get != nullptr, !method);
        EXPECT_EQ(member->put != nullptr, !method && !expected.readOnly);
    }
}

TEST(MediaPlayerMembers, EachIsReachedAsItsKindOnly)
{
    MediaPlayerHarness player;
    const auto invoke = [&](DISPID dispid, unsigned short flags, DISPPARAMS params, COleVariant* result = nullptr) {
        EXCEPINFO info;
        return player.control().Invoke(dispid, flags, params, result, &info);
    };
    for (const ExpectedMember& expected : kExpectedMembers) {
        SCOPED_TRACE(expected.name);
        if (expected.type == VT_EMPTY && expected.argument != VT_EMPTY) {
            const COleVariant argument = expected.argument == VT_R8 ? COleVariant::FromR8(1) : COleVariant::FromI4(1);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {argument}), expected.onEmptyPane);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {argument, argument}), DISP_E_BADPARAMCOUNT);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {COleVariant::FromBSTR("1")}), DISP_E_TYPEMISMATCH);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYGET, {}), DISP_E_MEMBERNOTFOUND);
            continue;
        }
        if (expected.type == VT_EMPTY) {
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {}), expected.onEmptyPane);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYGET, {}), DISP_E_MEMBERNOTFOUND);
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYPUT, {COleVariant::FromBOOL(true)}),
                      DISP_E_MEMBERNOTFOUND);
            continue;
        }
        COleVariant value;
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYGET, {}, &value), S_OK);
        EXPECT_EQ(value.vt(), expected.type);
        if (expected.readOnly) {
            EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYPUT, {value}), DISP_E_MEMBERNOTFOUND);
            continue;
        }
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYPUT, {value}), expected.onEmptyPane);
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
        const COleVariant otherType = expected.type == VT_I4 ? COleVariant::FromBSTR("1") : COleVariant::FromI4(1);
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYPUT, {otherType}), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYPUT, {}), DISP_E_BADPARAMCOUNT);
        EXPECT_EQ(invoke(expected.dispid, DISPATCH_PROPERTYGET, {value}), DISP_E_BADPARAMCOUNT);
    }
}

TEST(MediaPlayerMembers, UnknownIdsAreNotFoundWhateverTheCall)
{
    // Neighbours of the members' ids, the end-of-stream event's id, and ids far off.
    const DISPID unknown[] = {0,    1,    -1,   -501, -499, 1016, 1019, 1020, 1022, 1025, 1028,
                              1088, 1090, 1107, 1109, 2000, 2004, 3002, 5000, 5008, 9999};
    MediaPlayerHarness player;
    for (DISPID dispid : unknown) {
        SCOPED_TRACE(dispid);
        EXPECT_EQ(FindMediaPlayerMember(dispid), nullptr);
        for (const auto& [flags, params] : {std::pair<unsigned short, DISPPARAMS>{DISPATCH_METHOD, {}},
                                            {DISPATCH_PROPERTYGET, {}},
                                            {DISPATCH_PROPERTYPUT, {COleVariant::FromBOOL(false)}}}) {
            COleVariant result;
            EXCEPINFO info;
            EXPECT_EQ(player.control().Invoke(dispid, flags, params, &result, &info), DISP_E_MEMBERNOTFOUND);
            EXPECT_EQ(result.vt(), VT_EMPTY);
        }
    }
}

TEST(MediaPlayerDispatch, RejectsMalformedCalls)
{
    // Each row breaks one rule and keeps the others where it can, so the code returned shows which
    // check refused it. The put with two values has two valid booleans, and the get with a value
    // has one of the property's own type, which leaves only the count to object to. The last three
    // rows show that values are not converted: the text 1.0 is no position and the integer 1 is no
    // flag.
    const BadCall cases[] = {
        {"unknown member", 9999, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
        {"unknown property", 1, DISPATCH_PROPERTYPUT, {COleVariant::FromBOOL(true)}, DISP_E_MEMBERNOTFOUND},
        {"method called as a property", kDispidPlay, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND},
        {"method with an argument", kDispidStop, DISPATCH_METHOD, {COleVariant::FromI4(1)}, DISP_E_BADPARAMCOUNT},
        {"put without a value", kDispidMute, DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
        {"put with two values",
         kDispidAutoSize,
         DISPATCH_PROPERTYPUT,
         {COleVariant::FromBOOL(true), COleVariant::FromBOOL(true)},
         DISP_E_BADPARAMCOUNT},
        {"get with a value",
         kDispidCurrentPosition,
         DISPATCH_PROPERTYGET,
         {COleVariant::FromR8(1)},
         DISP_E_BADPARAMCOUNT},
        {"file name as a number", kDispidFileName, DISPATCH_PROPERTYPUT, {COleVariant::FromI4(3)}, DISP_E_TYPEMISMATCH},
        {"position as text",
         kDispidCurrentPosition,
         DISPATCH_PROPERTYPUT,
         {COleVariant::FromBSTR("1.0")},
         DISP_E_TYPEMISMATCH},
        {"flag as a number", kDispidShowControls, DISPATCH_PROPERTYPUT, {COleVariant::FromI4(1)}, DISP_E_TYPEMISMATCH},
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
        EXPECT_NE(outcome.info.description.find("no file is loaded"), std::string::npos) << outcome.info.description;
    }
    EXPECT_EQ(player.Call(kDispidStop).hr, S_OK);
    // Seeking with no file is accepted but has no effect: 1.5 is put and the position still reads
    // 0. Mute, by contrast, is kept without a file.
    EXPECT_EQ(player.Put(kDispidCurrentPosition, COleVariant::FromR8(1.5)).hr, S_OK);
    EXPECT_EQ(player.Position(), 0.0);
    EXPECT_EQ(player.Put(kDispidMute, COleVariant::FromBOOL(true)).hr, S_OK);
    EXPECT_TRUE(player.Muted());
}

TEST(MediaPlayerSavedState, RoundTripsEveryProperty)
{
    MediaPlayerState state;
    // The two extents differ, so swapping them in the encoder or the decoder would show.
    state.extentCx = 1234;
    state.extentCy = 5678;
    state.autoSize = false;
    state.showControls = false;
    state.showPositionControls = false;
    state.showDisplay = true;
    state.showStatusBar = true;
    state.mute = true;
    const std::vector<std::uint8_t> bytes = EncodeMediaPlayerState(state);
    // This has to stop the test on failure, because the comparison below reads 16 bytes without
    // looking at the vector's length.
    ASSERT_EQ(bytes.size(), kMediaPlayerStateBytes);
    // Numbers are stored in four bytes, lowest first: 1234 is 0x04d2, written d2 04 00 00, and
    // 5678 is 0x162e, written 2e 16 00 00. The bytes are spelled out because a round trip alone
    // would still pass if encoder and decoder changed the layout together.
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

TEST(MediaPlayerSavedState, RoundTripsEveryPersistedMemberIntoTheControl)
{
    MediaPlayerHarness player;
    for (const ExpectedMember& expected : kExpectedMembers) {
        bool MediaPlayerState::*flag = expected.stateFlag;
        if (!flag)
            continue;
        SCOPED_TRACE(expected.name);
        MediaPlayerState state;
        // Turns one flag away from its default and leaves the rest, so a flag that is dropped or
        // stored in another's place differs from what is expected.
        state.*flag = !(state.*flag);
        const std::vector<std::uint8_t> bytes = EncodeMediaPlayerState(state);

        const MediaPlayerState decoded = DecodeMediaPlayerState(bytes);
        // Compares the other flags as well, since a record written for one flag must not disturb
        // its neighbours.
        for (const ExpectedMember& other : kExpectedMembers) {
            if (other.stateFlag) {
                EXPECT_EQ(decoded.*other.stateFlag, state.*other.stateFlag) << other.name;
            }
        }
        // The same control takes each block in turn, so a later load has to work over the state an
        // earlier one left.
        player.control().LoadSavedState(bytes);
        const InvokeOutcome got = player.Get(expected.dispid);
        ASSERT_EQ(got.hr, S_OK);
        ASSERT_EQ(got.result.vt(), VT_BOOL);
        EXPECT_EQ(std::get<bool>(got.result.value), state.*flag);
    }
}

TEST(MediaPlayerSavedState, ShortOrMalformedBlocksKeepDefaults)
{
    const MediaPlayerState defaults;
    std::vector<std::uint8_t> truncated = EncodeMediaPlayerState(MediaPlayerState{});
    truncated.resize(21); // the header and part of the first record
    // This block has the full length, so only its content can be refused. The extents in its
    // header are 0xff bytes too, and they must give way to the defaults just as the records do.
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
    // The default state has an extent of its own, which comes out as 224 by 170 pixels.
    player.control().LoadSavedState(EncodeMediaPlayerState(MediaPlayerState{}));
    EXPECT_EQ(player.widget()->size(), QSize(224, 170));

    MediaPlayerState wide;
    // Extents count hundredths of a millimetre, 2540 to the inch, and the widget takes 96 pixels
    // to the inch: 10160 becomes 4 times 96, or 384, and 2540 becomes 96. Loading a second state
    // resizes a pane that already has a size.
    wide.extentCx = 2540 * 4; // 4 inches
    wide.extentCy = 2540;
    player.control().LoadSavedState(EncodeMediaPlayerState(wide));
    EXPECT_EQ(player.widget()->size(), QSize(384, 96));
}
} // namespace
