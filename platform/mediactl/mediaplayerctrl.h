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

// How long after the click that starts it a pane's timeline starts: time for the four
// engines to take it and to decode and draw their first frames (a pane paused within a
// frame has its next one due soon after), and well within a frame at 60 a second, as the
// picture then lags the sound by as much at most.
inline constexpr std::chrono::milliseconds kStartLead{10};

class CMediaPlayerCtrl final : public COleControl {
public:
    explicit CMediaPlayerCtrl(QWidget* parent);
    // Quick: the engine is destroyed in the background.
    ~CMediaPlayerCtrl() override;

    QWidget* GetControlWidget() override;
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

    // While the pane plays: from when (start) it plays the file from which instant (from,
    // in seconds), showing each frame for m_frameDuration. Panes started by one click
    // have the same start, and paused by one click the same moment, so that panes of
    // one clip show the same frames, and panes of others each their frame of a moment.
    struct Timeline {
        std::chrono::steady_clock::time_point start;
        double from = 0.0;
    };

    HRESULT OpenFile(const std::string& name, EXCEPINFO* excepInfo);
    // Plays to a timeline from the message's moment; nothing for a file whose frame
    // rate is not known, which then plays as its engine times it.
    void StartTimeline();
    void EndTimeline();
    // The instant of the file the timeline has reached at the moment.
    double TimelineAt(std::chrono::steady_clock::time_point moment) const;
    // Where in the file the frame shown at an instant starts.
    double FrameStart(double seconds) const;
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
    void Seek(double seconds);
    double Position() const;
    bool IsLoaded() const;

    void TakePictureWindow(std::uint32_t window);
    void GiveFrameSurface();
    std::unique_ptr<FrameSurface> MakeImageSurface();
    // Frames and engine events reach the UI thread as one queued notice each at a time.
    void ShowLatestFrame();
    void PostDrain();
    void DrainEvents();
    void HandleQueuedEvents();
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
    bool m_waitingForLoad = false;
    std::optional<FileLoad> m_load;       // of the file most recently asked for
    std::optional<PlayWatch> m_playWatch; // of the loaded file
    QTimer m_playWatchTimer;
    std::optional<VideoDisplaySize> m_displaySize;
    std::optional<double> m_pendingSeek;
    std::optional<Timeline> m_timeline;
    // Where in the file the paused pane stands, to the instant: its frame may have
    // started before.
    std::optional<double> m_standsAt;
    double m_frameDuration = 0.0; // of the loaded file's picture; 0 when not known
    bool m_releaseOnSeek = false; // a pause holds the picture until its seek is done
    bool m_eofReached = false;
    bool m_endTold = false; // the end of stream was fired since the pane last played from elsewhere
    double m_timePos = 0.0;
    double m_duration = 0.0;
};
