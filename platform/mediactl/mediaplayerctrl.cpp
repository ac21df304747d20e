// The Media Player control: dispatch, and the engine's events handed to the file's load
// (FileLoad, which decides its outcome) and to the view (Qt for the queued calls to the
// UI thread; libmpv only through MediaEngine).
#include "mediactl/mediaplayerctrl.h"

#include "core/window.h"
#include "mediactl/backgroundwork.h"
#include "mediactl/enginepreload.h"
#include "mediactl/enginereaper.h"
#include "mediactl/imageframesurface.h"
#include "mediactl/mediafilecheck.h"
#include "mediactl/mediaplayerdispids.h"
#include "mediactl/picturesize.h"
#include "mediactl/softwarevideorenderer.h"
#include "mediactl/soundlibraries.h"
#include "mediactl/x11framesurface.h"
#include "win32/mediaplayer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <cmath>

namespace {
HRESULT Fail(EXCEPINFO* excepInfo, std::string description)
{
    if (excepInfo)
        excepInfo->description = std::move(description);
    return DISP_E_EXCEPTION;
}

// The saved extent is in 0.01 mm; the screen is taken to be 96 dpi.
int ExtentToPixels(std::int32_t hundredthsOfMm)
{
    return static_cast<int>(std::lround(hundredthsOfMm * 96.0 / 2540.0));
}

// A frame's duration from a frame rate, 0 for a rate that says nothing.
double FrameDuration(double fps) { return fps > 0 && fps < 1000 ? 1.0 / fps : 0.0; }

struct MediaPlayerRegistration {
    MediaPlayerRegistration()
    {
        AfxRegisterControlClass(CLSID_MEDIAPLAYER,
                                [](QWidget* parent) { return std::make_unique<CMediaPlayerCtrl>(parent); });
    }
};
const MediaPlayerRegistration g_registration;
} // namespace

CMediaPlayerCtrl::CMediaPlayerCtrl(QWidget* parent)
    : m_view(new MediaPlayerView(parent))
{
    // The engine comes with the first file: the window is up before libmpv is loaded.
    PreloadEngineAfterFirstPaint(m_view);
    m_view->SetPictureSizeListener([this](QSize size) {
        if (m_renderer)
            m_renderer->SetTargetSize(size);
    });
    m_view->SetFrameShownListener([this] {
        if (m_renderer)
            m_renderer->FrameShown();
    });
    // On X the frames go to the server directly, into the pane's own window, which then
    // paints instead of the widget.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QWidget* picture = m_view->AddPictureWindow([this](std::uint32_t window) { TakePictureWindow(window); },
                                                    [this] {
                                                        if (m_renderer)
                                                            m_renderer->Exposed();
                                                    });
        PreloadEngineAfterFirstPaint(picture);
    }
    ApplyLayout();
}

CMediaPlayerCtrl::~CMediaPlayerCtrl()
{
    // In this order: no more calls from mpv, no more frames, then the engine itself.
    if (m_engine)
        m_engine->SetWakeupCallback(nullptr);
    m_renderer.reset();
    ReapMediaEngine(std::move(m_engine));
    delete m_view.data();
}

void CMediaPlayerCtrl::OnClose()
{
    // The panes' render threads finish their frames side by side, not one after another
    // as each control is deleted.
    if (m_renderer)
        m_renderer->Stop();
}

void CMediaPlayerCtrl::TakePictureWindow(std::uint32_t window)
{
    m_pictureWindow = window;
    std::unique_ptr<FrameSurface> surface = X11FrameSurface::Create(window);
    if (!surface) {
        // The server cannot share memory with us (a remote display): through the widget.
        m_view->RemovePictureWindow();
        surface = MakeImageSurface();
    }
    if (m_renderer)
        m_renderer->SetSurface(std::move(surface));
    else
        m_readySurface = std::move(surface);
}

void CMediaPlayerCtrl::GiveFrameSurface()
{
    // A picture window Qt has not made yet gets its surface when it is made.
    if (m_readySurface)
        m_renderer->SetSurface(std::move(m_readySurface));
    else if (!m_view->HasPictureWindow())
        m_renderer->SetSurface(MakeImageSurface());
    else if (m_pictureWindow)
        TakePictureWindow(*m_pictureWindow); // the surface went with an engine let go
}

std::unique_ptr<FrameSurface> CMediaPlayerCtrl::MakeImageSurface()
{
    return std::make_unique<ImageFrameSurface>([this](QImage frame) {
        if (m_latestFrame.Put(std::move(frame)))
            QMetaObject::invokeMethod(
                &m_uiNotices, [this] { ShowLatestFrame(); }, Qt::QueuedConnection);
    });
}

QWidget* CMediaPlayerCtrl::GetControlWidget() { return m_view; }

void CMediaPlayerCtrl::LoadSavedState(const std::vector<std::uint8_t>& state)
{
    m_properties = DecodeMediaPlayerState(state);
    if (m_engine)
        m_engine->SetMute(m_properties.mute);
    ApplyLayout();
}

HRESULT CMediaPlayerCtrl::Invoke(DISPID dispid, unsigned short flags, const DISPPARAMS& params, COleVariant* result,
                                 EXCEPINFO* excepInfo)
{
    // As a dispatch interface refuses: a member it does not have, or has as another kind,
    // is not found; the right kind with the wrong arguments says what is wrong with them.
    const MediaPlayerMember* member = FindMediaPlayerMember(dispid);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    if (member->type == VT_EMPTY) {
        if (!(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (!params.empty())
            return DISP_E_BADPARAMCOUNT;
        return (this->*member->call)(excepInfo);
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        if (params.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        if (params.front().vt() != member->type)
            return DISP_E_TYPEMISMATCH;
        return (this->*member->put)(*member, params.front(), excepInfo);
    }
    if (flags & DISPATCH_PROPERTYGET) {
        if (!params.empty())
            return DISP_E_BADPARAMCOUNT;
        COleVariant value = (this->*member->get)(*member);
        if (result)
            *result = std::move(value);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

COleVariant CMediaPlayerCtrl::GetFileName(const MediaPlayerMember&) const
{
    return COleVariant::FromBSTR(IsLoaded() ? m_load->Path() : std::string());
}

HRESULT CMediaPlayerCtrl::PutFileName(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO* excepInfo)
{
    return OpenFile(std::get<std::string>(value.value), excepInfo);
}

COleVariant CMediaPlayerCtrl::GetPosition(const MediaPlayerMember&) const { return COleVariant::FromR8(Position()); }

HRESULT CMediaPlayerCtrl::PutPosition(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    Seek(std::get<double>(value.value));
    return S_OK;
}

COleVariant CMediaPlayerCtrl::GetMute(const MediaPlayerMember&) const
{
    // The engine's own word, while there is one.
    return COleVariant::FromBOOL(m_engine ? m_engine->Mute() : m_properties.mute);
}

HRESULT CMediaPlayerCtrl::PutMute(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    m_properties.mute = std::get<bool>(value.value);
    if (m_engine)
        m_engine->SetMute(m_properties.mute);
    return S_OK;
}

COleVariant CMediaPlayerCtrl::GetFlag(const MediaPlayerMember& member) const
{
    return COleVariant::FromBOOL(m_properties.*member.stateFlag);
}

HRESULT CMediaPlayerCtrl::PutLayoutFlag(const MediaPlayerMember& member, const COleVariant& value, EXCEPINFO*)
{
    m_properties.*member.stateFlag = std::get<bool>(value.value);
    ApplyLayout();
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Play(EXCEPINFO* excepInfo)
{
    if (!IsLoaded())
        return Fail(excepInfo, "Cannot play: no file is loaded");
    if (m_timeline)
        return S_OK; // playing already
    // A pause's seek may not have shown its frame yet: the first frames follow it.
    if (std::exchange(m_releaseOnSeek, false))
        m_renderer->Release();
    // At the end, unpausing alone would do nothing.
    if (m_engine->EofReached())
        Seek(0.0);
    StartTimeline();
    m_engine->SetPause(false);
    ShowPlayState(PlayState::Playing);
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Pause(EXCEPINFO* excepInfo)
{
    if (!IsLoaded())
        return Fail(excepInfo, "Cannot pause: no file is loaded");
    const std::optional<double> moment =
        m_timeline && !m_eofReached ? std::optional(TimelineAt(win32layer::CurrentMessageMoment())) : std::nullopt;
    if (moment && !(m_duration > 0 && FrameStart(*moment) >= m_duration)) {
        // The picture stays as it is at the call, and the engine is brought to the
        // frame of the click's moment, which the panes paused by the same click share.
        m_renderer->Hold();
        m_engine->SetPause(true);
        Seek(FrameStart(*moment));
        m_releaseOnSeek = true;
        m_standsAt = moment;
    } else {
        m_engine->SetPause(true);
        EndTimeline();
    }
    ShowPlayState(PlayState::Paused);
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Stop(EXCEPINFO*)
{
    // mpv's own stop would unload the file; ours keeps it and its position.
    if (!IsLoaded())
        return S_OK;
    m_engine->SetPause(true);
    EndTimeline();
    ShowPlayState(PlayState::Stopped);
    return S_OK;
}

void CMediaPlayerCtrl::StartTimeline()
{
    if (!m_renderer || !(m_frameDuration > 0))
        return;
    // The panes started by one click share its moment, a little after it: so that each
    // engine has started, and its first frame is drawn, before that frame is due. They
    // go on from the instant they stand at, which may lie within the frame shown.
    Timeline timeline;
    timeline.start = win32layer::CurrentMessageMoment() + kStartLead;
    timeline.from = m_standsAt ? *m_standsAt : Position();
    // A seek still under way shows its own frame first; else the next one comes first.
    const double first = FrameStart(timeline.from) + (m_pendingSeek ? 0.0 : m_frameDuration);
    m_renderer->StartAt(timeline.start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(first - timeline.from)));
    m_timeline = timeline;
    m_standsAt.reset();
}

void CMediaPlayerCtrl::EndTimeline()
{
    m_timeline.reset();
    m_standsAt.reset();
    if (m_renderer)
        m_renderer->FollowEngine();
}

double CMediaPlayerCtrl::TimelineAt(std::chrono::steady_clock::time_point moment) const
{
    return m_timeline->from + std::max(0.0, std::chrono::duration<double>(moment - m_timeline->start).count());
}

double CMediaPlayerCtrl::FrameStart(double seconds) const
{
    // Frames follow each other every m_frameDuration from the file's start; a time a
    // rounding short of a frame's start is that frame's.
    return std::floor(seconds / m_frameDuration + 1e-6) * m_frameDuration;
}

HRESULT CMediaPlayerCtrl::OpenFile(const std::string& name, EXCEPINFO* excepInfo)
{
    const auto deadline = std::chrono::steady_clock::now() + kMediaLoadTimeout;
    const MediaFileCheck check = CheckMediaFileName(name);
    const auto failure = [&](const std::string& reason) {
        ShowEmpty();
        return Fail(excepInfo, "Cannot open \"" + MediaFileNameForMessage(check.absolutePath) + "\": " + reason);
    };
    if (!check.problem.empty())
        return failure(check.problem);
    if (std::string error; !StartEngine(deadline, &error))
        return failure(error);
    // Storage may take seconds to answer, or never answer.
    const std::optional<std::string> problem =
        RunInBackgroundWhileWaiting([path = check.absolutePath] { return CheckMediaFileOnDisk(path); }, deadline);
    if (!problem)
        return failure(UnansweredWait("its storage did not answer in time"));
    if (!problem->empty())
        return failure(*problem);

    m_engine->SetPause(true);
    // The pane keeps its picture until the new file's first frame.
    m_renderer->Hold();
    std::string error;
    const std::optional<std::int64_t> entryId = m_engine->LoadFile(check.absolutePath, &error);
    if (!entryId)
        return failure(error);
    m_load.emplace(check.absolutePath, *entryId);
    m_displaySize.reset();
    m_pendingSeek.reset();
    EndTimeline();
    m_releaseOnSeek = false;
    m_endTold = false;
    WaitForLoad(deadline);

    if (!IsLoaded()) {
        if (m_load->GetOutcome() == FileLoad::Outcome::Pending) {
            // Whatever keeps the engine (a read that never returns) may keep it for
            // good: the pane goes on with a new one, as a new pane would.
            LetEngineGo();
            return failure(UnansweredWait("the media engine did not open it in time"));
        }
        // mpv hands over its log lines apart from its events: those it logged before
        // giving up may still be waiting, and they say most.
        HandleQueuedEvents();
        const std::string reason = m_load->Reason();
        return failure(reason.empty() ? "the media engine stopped playing it" : reason);
    }
    if (m_view)
        m_view->SetFile(QString::fromUtf8(m_load->Path()), !m_displaySize);
    ShowPlayState(PlayState::Stopped);
    ApplyLayout();
    m_renderer->Release();
    return S_OK;
}

bool CMediaPlayerCtrl::StartEngine(std::chrono::steady_clock::time_point deadline, std::string* error)
{
    if (m_engine)
        return true;
    // About 10 ms, and more while the engine's library is still being opened.
    struct Made {
        std::unique_ptr<MediaEngine> engine;
        std::string error;
    };
    std::optional<Made> made = RunInBackgroundWhileWaiting(
        [] {
            Made made;
            made.engine = MediaEngine::Create(&made.error);
            return made;
        },
        deadline);
    if (!made) {
        *error = UnansweredWait("the media engine was not ready in time");
        return false;
    }
    if (!made->engine) {
        *error = made->error;
        return false;
    }
    m_engine = std::move(made->engine);
    m_renderer = std::make_unique<SoftwareVideoRenderer>(*m_engine);
    if (m_view)
        GiveFrameSurface();
    m_engine->SetWakeupCallback([this] { PostDrain(); });
    m_engine->SetMute(m_properties.mute);
    if (m_view)
        m_renderer->SetTargetSize(m_view->PicturePixels());
    return true;
}

std::string CMediaPlayerCtrl::UnansweredWait(const std::string& reason)
{
    return win32layer::Driver().CloseWaiting() ? "the window was closed while it loaded" : reason;
}

void CMediaPlayerCtrl::LetEngineGo()
{
    // Nothing more is asked of the engine: any call might wait on what keeps it. It is
    // destroyed in the background once that lets it go, or goes with the process.
    m_load.reset();
    m_engine->SetWakeupCallback(nullptr);
    m_renderer.reset();
    ReapMediaEngine(std::move(m_engine));
    m_drainPosted = false;
}

void CMediaPlayerCtrl::WaitForLoad(std::chrono::steady_clock::time_point deadline)
{
    // The same event handling as ever, only waited for here. A notice of this engine's
    // that is held behind other messages would not come in time: its events are taken
    // as they come instead.
    m_waitingForLoad = true;
    m_drainPosted = false;
    win32layer::Driver().WaitWithMessagesHeld(
        [this] {
            HandleQueuedEvents();
            return m_load->GetOutcome() != FileLoad::Outcome::Pending;
        },
        deadline);
    m_waitingForLoad = false;
}

void CMediaPlayerCtrl::Seek(double seconds)
{
    if (!IsLoaded())
        return;
    // Played on from another place, the pane keeps to the engine's time.
    if (m_timeline)
        EndTimeline();
    m_engine->SeekAbsolute(seconds);
    m_standsAt = seconds;
    m_endTold = false;
    // Reported as the position until mpv has got there.
    m_pendingSeek = seconds;
}

double CMediaPlayerCtrl::Position() const
{
    if (!IsLoaded())
        return 0.0;
    return m_pendingSeek ? *m_pendingSeek : m_engine->TimePos();
}

bool CMediaPlayerCtrl::IsLoaded() const { return m_load && m_load->GetOutcome() == FileLoad::Outcome::Loaded; }

void CMediaPlayerCtrl::ShowLatestFrame()
{
    QImage frame = m_latestFrame.Take();
    if (frame.isNull())
        return;
    if (m_view && IsLoaded())
        m_view->SetFrame(std::move(frame));
    else if (m_renderer) // else the engine it came from was let go
        m_renderer->FrameShown();
}

void CMediaPlayerCtrl::PostDrain()
{
    // On mpv's thread: only hand over to the UI thread, once until it has drained.
    if (m_drainPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &m_uiNotices,
        [this] {
            // Another pane's load keeps the program's handlers waiting, the end-of-stream
            // events this may fire among them.
            if (m_waitingForLoad)
                DrainEvents();
            else
                win32layer::Driver().DeliverInTurn([notices = QPointer(&m_uiNotices), this] {
                    if (notices)
                        DrainEvents();
                });
        },
        Qt::QueuedConnection);
}

void CMediaPlayerCtrl::DrainEvents()
{
    m_drainPosted = false;
    HandleQueuedEvents();
}

void CMediaPlayerCtrl::HandleQueuedEvents()
{
    // A notice of an engine let go may still come.
    if (!m_engine)
        return;
    for (;;) {
        const MediaEngineEvent event = m_engine->WaitEvent(0.0);
        if (event.kind == MediaEngineEvent::Kind::None)
            return;
        HandleEvent(event);
    }
}

void CMediaPlayerCtrl::HandleEvent(const MediaEngineEvent& event)
{
    using Kind = MediaEngineEvent::Kind;
    switch (event.kind) {
    case Kind::StartFile:
        if (m_load)
            m_load->StartFile(event.entryId);
        break;
    case Kind::FileLoaded:
        if (m_load && m_load->AwaitsFileLoaded())
            HandleFileLoaded();
        break;
    case Kind::EndFile:
        HandleEndFile(event);
        break;
    case Kind::LoadHook:
        HandleLoadHook(event.hookId);
        break;
    case Kind::PreloadHook:
        HandlePreloadHook(event.hookId);
        break;
    case Kind::ErrorLog:
        if (m_load)
            m_load->ErrorLog(event.text);
        break;
    case Kind::OtherFileRefused:
        if (m_load)
            m_load->OtherFileRefused();
        break;
    case Kind::PlaybackRestart:
        m_pendingSeek.reset();
        // The engine shows the frame a pause brought it to.
        if (std::exchange(m_releaseOnSeek, false))
            m_renderer->Release();
        break;
    case Kind::EofReached:
        // A file that has just broken off may still report its end; the pane is empty.
        // mpv may say the end is reached, then not, then again (a file whose decoders
        // all gave up): one end, told once, until the pane is played from elsewhere.
        if (event.flag && !m_eofReached && IsLoaded() && !std::exchange(m_endTold, true)) {
            m_eofReached = true;
            EndTimeline();
            ShowPlayState(PlayState::Stopped);
            FireEvent(kEventEndOfStream, {COleVariant::FromI4(0)});
        }
        m_eofReached = event.flag;
        break;
    case Kind::TimePos:
    case Kind::Duration:
        (event.kind == Kind::TimePos ? m_timePos : m_duration) = event.number;
        if (m_view)
            m_view->SetPosition(m_timePos, m_duration);
        break;
    case Kind::AudioOutput:
        if (event.text == "null")
            ReportNoSoundDevice();
        break;
    case Kind::None:
    case Kind::Other:
        break;
    }
}

void CMediaPlayerCtrl::HandleFileLoaded()
{
    m_load->FileLoaded(m_engine->CheckLoadedFile());
    if (!IsLoaded())
        return;
    m_displaySize = m_engine->DisplaySize();
    m_frameDuration = m_displaySize ? FrameDuration(m_engine->VideoFrameRate()) : 0.0;
}

void CMediaPlayerCtrl::HandleLoadHook(std::uint64_t hookId)
{
    // Only the file the container named is opened: never what a playlist points to.
    if (m_load && m_load->Opens(m_engine->FileBeingOpened()))
        m_engine->AllowLoad(hookId);
    else
        m_engine->RefuseLoad(hookId);
}

void CMediaPlayerCtrl::HandlePreloadHook(std::uint64_t hookId)
{
    // The file is open and nothing of it decoded. Whether it asked for another file on
    // the way is in mpv's log, whose lines come apart from its events: those still
    // waiting are taken in first.
    HandleQueuedEvents();
    if (m_load && m_load->FailIfReferredToOthers()) {
        m_engine->RefuseLoad(hookId);
        return;
    }
    m_engine->PrepareVideo();
    m_engine->ContinueHook(hookId);
}

void CMediaPlayerCtrl::HandleEndFile(const MediaEngineEvent& event)
{
    if (!m_load)
        return;
    // A file that breaks off as soon as it has loaded, while its open call still waits,
    // fails that call, which tells the user and empties the pane.
    if (!m_load->EndFile(event.entryId, event.endReason, event.text) || m_waitingForLoad)
        return;
    // The file broke off after it had loaded: no call is failing to tell the user, so
    // the control says it itself, as the original control does.
    const std::string path = m_load->Path();
    const std::string reason = m_load->Reason();
    ShowEmpty();
    if (!reason.empty())
        ReportBrokenOff(path, reason);
}

void CMediaPlayerCtrl::ReportBrokenOff(const std::string& path, const std::string& reason)
{
    if (!m_view)
        return;
    // Window-modal and not waited for: the other panes and the window's own work go on
    // meanwhile, and nothing runs nested inside the engine's event handling.
    win32layer::Driver().ShowMessageBoxUnwaited(ControlWindow(), "Cannot play \"" + path + "\": " + reason,
                                                QApplication::applicationName().toStdString(), MB_ICONEXCLAMATION);
}

void CMediaPlayerCtrl::ShowEmpty()
{
    // Events still to come for the file are ignored from now on. The pane keeps its size
    // until its container lays it out again: shrinking on its own would leave a hole in
    // the container's layout, which a failed call does not redo.
    m_load.reset();
    if (m_engine)
        m_engine->Unload();
    if (m_renderer) {
        m_renderer->Hold();
        m_renderer->Clear();
    }
    m_displaySize.reset();
    m_pendingSeek.reset();
    m_timeline.reset();
    m_standsAt.reset();
    m_releaseOnSeek = false;
    if (m_view) {
        m_view->ClearFrame();
        m_view->SetFile(QString(), false);
        m_view->SetPosition(0.0, 0.0);
    }
    ShowPlayState(PlayState::NoFile);
}

void CMediaPlayerCtrl::ShowPlayState(PlayState state)
{
    // The container may have destroyed the widget (with its parent) before the control.
    if (m_view)
        m_view->SetPlayState(state);
}

void CMediaPlayerCtrl::ApplyLayout()
{
    if (!m_view)
        return;
    m_view->SetStrips({m_properties.showControls, m_properties.showPositionControls, m_properties.showDisplay,
                       m_properties.showStatusBar});
    if (m_properties.autoSize) {
        // Without a picture, the saved extent, fitted to the screen as a picture is.
        QSize size = ShownPictureSize({ExtentToPixels(m_properties.extentCx), ExtentToPixels(m_properties.extentCy)},
                                      PaneRoomOnScreen(*m_view));
        if (IsLoaded() && m_displaySize) {
            const QSize picture =
                ShownPictureSize(*m_displaySize, PaneRoomOnScreen(*m_view) - QSize(0, m_view->StripsHeight()));
            // A picture scaled down fills its pane: mpv would fit it with a bar of a
            // pixel where its shape and the pane's differ by rounding.
            m_engine->SetFillRenderSize(PictureFillsShownSize(*m_displaySize, picture));
            size = picture + QSize(0, m_view->StripsHeight());
        }
        m_view->resize(size);
    }
    if (m_engine)
        m_engine->ObserveTimePos(m_properties.showControls);
    if (m_renderer)
        m_renderer->SetTargetSize(m_view->PicturePixels());
}
