// Stands in for the Windows Media Player 6.4 ActiveX control, hosted through
// COleControl and registered under its class id. Plays one local file with libmpv
// (through MediaEngine, made when the first file comes), draws it with a SoftwareVideoRenderer
// into a MediaPlayerView, and handles the engine's events on the UI thread (Qt queued
// calls).
#pragma once

#include "framework/olecontrol.h"
#include "mediactl/fileload.h"
#include "mediactl/latestframe.h"
#include "mediactl/mediaengine.h"
#include "mediactl/mediaplayermembers.h"
#include "mediactl/mediaplayerstate.h"
#include "mediactl/mediaplayerview.h"
#include "mediactl/paneplayback.h"
#include "mediactl/playwatch.h"
#include "mediactl/softwarevideorenderer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FrameSurface;

// How long setting FileName may take before the load counts as failed. Local files open
// in tens of milliseconds, but a disk spinning up or a network mount takes seconds; the
// other panes play and the window paints meanwhile. A close of the window ends the wait.
inline constexpr std::chrono::milliseconds kMediaLoadTimeout{10000};

class CMediaPlayerCtrl final : public COleControl {
public:
    explicit CMediaPlayerCtrl(QWidget* parent);
    // Quick: the engine is destroyed in the background.
    ~CMediaPlayerCtrl() override;

    win32layer::View* GetControlView() override;
    void LoadSavedState(const std::vector<std::uint8_t>& state) override;
    HRESULT Invoke(DISPID dispid, unsigned short flags, const DISPPARAMS& params, COleVariant* result,
                   EXCEPINFO* excepInfo) override;
    void OnClose() override;

private:
    // The members' accessors, which the member table names.
    friend std::span<const MediaPlayerMember> MediaPlayerMembers();
    HRESULT Play(EXCEPINFO* excepInfo);
    HRESULT Pause(EXCEPINFO* excepInfo);
    HRESULT Stop(EXCEPINFO* excepInfo);
    COleVariant GetFileName(const MediaPlayerMember& member) const;
    HRESULT PutFileName(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    COleVariant GetPosition(const MediaPlayerMember& member) const;
    HRESULT PutPosition(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    COleVariant GetMute(const MediaPlayerMember& member) const;
    HRESULT PutMute(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    // A flag kept in the state; putting one lays the control out again.
    COleVariant GetFlag(const MediaPlayerMember& member) const;
    HRESULT PutLayoutFlag(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    COleVariant GetPlaying(const MediaPlayerMember& member) const;
    COleVariant GetRate(const MediaPlayerMember& member) const;
    HRESULT PutRate(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    COleVariant GetVolume(const MediaPlayerMember& member) const;
    HRESULT PutVolume(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    COleVariant GetOffset(const MediaPlayerMember& member) const;
    HRESULT PutOffset(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO* excepInfo);
    HRESULT SeekBy(const COleVariant& seconds, EXCEPINFO* excepInfo);
    HRESULT StepFrames(const COleVariant& frames, EXCEPINFO* excepInfo);
    HRESULT ShiftFrames(const COleVariant& frames, EXCEPINFO* excepInfo);

    HRESULT OpenFile(const std::string& name, EXCEPINFO* excepInfo);
    // Makes the engine and its renderer when the control first needs them: the engine on
    // a thread of its own (and after its library, if that is still being opened) while
    // the caller waits with messages held, until the deadline.
    bool StartEngine(std::chrono::steady_clock::time_point deadline, std::string* error);
    // Handles this control's engine events until the load has an outcome or the deadline
    // passes; the rest of the program's messages wait meanwhile.
    void WaitForLoad(std::chrono::steady_clock::time_point deadline);
    // Why a wait for the engine or the storage ended unanswered: the reason given, or
    // the window's close that ended it.
    static std::string UnansweredWait(const std::string& reason);
    // Gives up the engine, which has not answered: the next file gets a new one.
    void LetEngineGo();
    // The moment line this pane keeps with the other panes of its window, found when
    // first asked for (the pane's window is not known when the control is made).
    std::shared_ptr<MomentLine> Line() const;
    bool IsLoaded() const;

    void TakePictureWindow(std::uint32_t window);
    void GiveFrameSurface();
    std::unique_ptr<FrameSurface> MakeImageSurface();
    // Frames and engine events reach the UI thread as one queued notice each at a time.
    void ShowLatestFrame();
    void PostDrain();
    void DrainEvents();
    // Until the engine has none left, or the time is up; says whether none is left.
    bool HandleQueuedEvents(std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);
    void HandleEvent(const MediaEngineEvent& event);
    void HandleFileLoaded();
    void HandleLoadHook(std::uint64_t hookId);
    void HandlePreloadHook(std::uint64_t hookId);
    void HandleEndFile(const MediaEngineEvent& event);
    void ReportBrokenOff(const std::string& path, const std::string& reason);
    // Once a second while a file is loaded: a file whose reading has gone wrong breaks
    // off, and one whose storage stopped answering takes its engine with it.
    void LookAtPlay();
    void ShowEmpty();
    void ShowPlayState(PlayState state);
    // For a moment after a command that moves it: the pane's moment, frame, offset and
    // speed, and whether it is the one heard, over its picture. Once the command is done:
    // what it did to the other panes shows too.
    void ShowMoment();
    void ShowMomentNow();
    void ApplyLayout();

    MediaPlayerState m_properties;
    LatestFrame m_latestFrame;
    QObject m_uiNotices; // receives queued calls from mpv's and the render thread
    QPointer<MediaPlayerView> m_view;
    std::unique_ptr<MediaEngine> m_engine;
    std::unique_ptr<SoftwareVideoRenderer> m_renderer;
    std::unique_ptr<FrameSurface> m_readySurface; // made before the renderer was
    std::optional<std::uint32_t> m_pictureWindow; // the pane's own X window, once made
    std::atomic<bool> m_drainPosted{false};
    bool m_momentPosted = false;
    bool m_waitingForLoad = false;
    std::optional<FileLoad> m_load;       // of the file most recently asked for
    std::optional<PlayWatch> m_playWatch; // of the loaded file
    QTimer m_playWatchTimer;
    std::optional<VideoDisplaySize> m_displaySize;
    mutable std::shared_ptr<MomentLine> m_line;
    std::unique_ptr<PanePlayback> m_playback; // while a file is loaded
    int m_volume = 0;                         // hundredths of a decibel
    double m_timePos = 0.0;
    double m_duration = 0.0;
};
