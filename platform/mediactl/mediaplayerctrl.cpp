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
#include "mediactl/momentcaption.h"
#include "mediactl/picturememory.h"
#include "mediactl/picturesize.h"
#include "mediactl/softwarevideorenderer.h"
#include "mediactl/soundlibraries.h"
#include "mediactl/x11framesurface.h"
#include "qthost/view.h"
#include "win32/mediaplayer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
HRESULT Fail(EXCEPINFO* excepInfo, std::string description)
{
    if (excepInfo)
        excepInfo->description = std::move(description);
    return DISP_E_EXCEPTION;
}

// How long a pane's moment shows after a command that moves it.
constexpr std::chrono::milliseconds kMomentShownFor{1500};
// A picture narrower than this, in device pixels, has the short caption.
constexpr int kNarrowPicture = 320;

// A volume that silences the pane, in hundredths of a decibel.
constexpr std::int32_t kSilentVolume = -10000;

// The engine's volume for one in hundredths of a decibel: its scale is cubic, 100 the
// file's own loudness.
double EngineVolume(std::int32_t hundredthsOfDb)
{
    if (hundredthsOfDb <= kSilentVolume)
        return 0.0;
    return 100.0 * std::cbrt(std::pow(10.0, hundredthsOfDb / 2000.0));
}

std::string CannotOpen(const std::string& absolutePath, const std::string& reason)
{
    return "Cannot open \"" + MediaFileNameForMessage(absolutePath) + "\": " + reason;
}

// The saved extent is in 0.01 mm; the screen is taken to be 96 dpi.
int ExtentToPixels(std::int32_t hundredthsOfMm)
{
    return static_cast<int>(std::lround(hundredthsOfMm * 96.0 / 2540.0));
}

// Work for the UI thread at a time: the panes' starts and wake-ups, which call only
// their engines and renderers.
void PostToUiThread(MomentLine::Clock::time_point when, std::function<void()> work)
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - MomentLine::Clock::now());
    if (wait.count() <= 0)
        QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    else
        QTimer::singleShot(wait, Qt::PreciseTimer, qApp, std::move(work));
}

// The panes of one window keep one moment line; a control outside a window has its own.
std::shared_ptr<MomentLine> SharedMomentLine(HWND window)
{
    static std::map<HWND, std::weak_ptr<MomentLine>> lines;
    std::erase_if(lines, [](const auto& entry) { return entry.second.expired(); });
    if (window)
        if (std::shared_ptr<MomentLine> line = lines[window].lock())
            return line;
    std::shared_ptr<MomentLine> line =
        MomentLine::Create({.post = PostToUiThread, .commandMoment = &win32layer::CurrentMessageMoment});
    if (window)
        lines[window] = line;
    return line;
}

struct MediaPlayerRegistration {
    MediaPlayerRegistration()
    {
        AfxRegisterControlClass(CLSID_MEDIAPLAYER, [](win32layer::View* parent) {
            return std::make_unique<CMediaPlayerCtrl>(win32layer::AsWidget(parent));
        });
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
    m_playWatchTimer.setInterval(1000);
    QObject::connect(&m_playWatchTimer, &QTimer::timeout, &m_uiNotices, [this] { LookAtPlay(); });
    ApplyLayout();
}

CMediaPlayerCtrl::~CMediaPlayerCtrl()
{
    // In this order: no more calls from mpv, no more frames, then the engine itself.
    m_playback.reset();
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

win32layer::View* CMediaPlayerCtrl::GetControlView() { return win32layer::AsView(m_view); }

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
        if (params.size() != (member->callWith ? 1u : 0u))
            return DISP_E_BADPARAMCOUNT;
        if (!member->callWith)
            return (this->*member->call)(excepInfo);
        if (params.front().vt() != member->argument)
            return DISP_E_TYPEMISMATCH;
        return (this->*member->callWith)(params.front(), excepInfo);
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        if (!member->put)
            return DISP_E_MEMBERNOTFOUND; // read only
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
    const std::string& name = std::get<std::string>(value.value);
    try {
        return OpenFile(name, excepInfo);
    } catch (const std::exception& e) {
        // The system refused a thread or memory on the way (a process short of address
        // space): the file is named all the same.
        ShowEmpty();
        return Fail(excepInfo,
                    CannotOpen(CheckMediaFileName(name).absolutePath,
                               std::string("the system could not give what opening it needs (") + e.what() + ")"));
    }
}

COleVariant CMediaPlayerCtrl::GetPosition(const MediaPlayerMember&) const
{
    return COleVariant::FromR8(IsLoaded() ? m_playback->Position() : 0.0);
}

HRESULT CMediaPlayerCtrl::PutPosition(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    if (IsLoaded())
        m_playback->MoveTo(std::get<double>(value.value));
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

COleVariant CMediaPlayerCtrl::GetPlaying(const MediaPlayerMember&) const
{
    return COleVariant::FromBOOL(IsLoaded() && m_playback->Playing());
}

COleVariant CMediaPlayerCtrl::GetRate(const MediaPlayerMember&) const { return COleVariant::FromR8(Line()->Speed()); }

HRESULT CMediaPlayerCtrl::PutRate(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    // The line tells every pane on it; the others' puts of the same speed change nothing.
    Line()->SetSpeed(std::get<double>(value.value));
    ShowMoment();
    return S_OK;
}

COleVariant CMediaPlayerCtrl::GetVolume(const MediaPlayerMember&) const { return COleVariant::FromI4(m_volume); }

HRESULT CMediaPlayerCtrl::PutVolume(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    m_volume = std::clamp(std::get<std::int32_t>(value.value), kSilentVolume, 0);
    if (m_engine)
        m_engine->SetVolume(EngineVolume(m_volume));
    if (m_playback)
        m_playback->SetSilenced(m_volume <= kSilentVolume);
    ShowMoment();
    return S_OK;
}

COleVariant CMediaPlayerCtrl::GetOffset(const MediaPlayerMember&) const
{
    return COleVariant::FromR8(IsLoaded() ? m_playback->Timeline().Offset() : 0.0);
}

HRESULT CMediaPlayerCtrl::PutOffset(const MediaPlayerMember&, const COleVariant& value, EXCEPINFO*)
{
    if (IsLoaded() && std::isfinite(std::get<double>(value.value))) {
        m_playback->SetOffset(std::get<double>(value.value));
        ShowMoment();
    }
    return S_OK;
}

HRESULT CMediaPlayerCtrl::SeekBy(const COleVariant& seconds, EXCEPINFO*)
{
    if (IsLoaded() && std::isfinite(std::get<double>(seconds.value))) {
        m_playback->SeekBy(std::get<double>(seconds.value));
        ShowMoment();
    }
    return S_OK;
}

HRESULT CMediaPlayerCtrl::StepFrames(const COleVariant& frames, EXCEPINFO*)
{
    if (IsLoaded()) {
        m_playback->StepFrames(std::get<std::int32_t>(frames.value));
        ShowPlayState(PlayState::Paused);
        ShowMoment();
    }
    return S_OK;
}

HRESULT CMediaPlayerCtrl::ShiftFrames(const COleVariant& frames, EXCEPINFO*)
{
    if (IsLoaded()) {
        m_playback->ShiftFrames(std::get<std::int32_t>(frames.value));
        ShowMoment();
    }
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Play(EXCEPINFO* excepInfo)
{
    if (!IsLoaded())
        return Fail(excepInfo, "Cannot play: no file is loaded");
    m_playback->Play();
    ShowPlayState(PlayState::Playing);
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Pause(EXCEPINFO* excepInfo)
{
    if (!IsLoaded())
        return Fail(excepInfo, "Cannot pause: no file is loaded");
    m_playback->Pause();
    ShowPlayState(PlayState::Paused);
    return S_OK;
}

HRESULT CMediaPlayerCtrl::Stop(EXCEPINFO*)
{
    // mpv's own stop would unload the file; ours keeps it and its position.
    if (!IsLoaded())
        return S_OK;
    m_playback->Stop();
    ShowPlayState(PlayState::Stopped);
    return S_OK;
}

HRESULT CMediaPlayerCtrl::OpenFile(const std::string& name, EXCEPINFO* excepInfo)
{
    const auto deadline = std::chrono::steady_clock::now() + kMediaLoadTimeout;
    const MediaFileCheck check = CheckMediaFileName(name);
    const auto failure = [&](const std::string& reason) {
        ShowEmpty();
        return Fail(excepInfo, CannotOpen(check.absolutePath, reason));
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

    m_playback.reset();
    m_engine->SetPause(true);
    // The pane keeps its picture until the new file's first frame.
    m_renderer->Hold();
    std::string error;
    const std::optional<std::int64_t> entryId = m_engine->LoadFile(check.absolutePath, &error);
    if (!entryId)
        return failure(error);
    m_load.emplace(check.absolutePath, *entryId);
    m_displaySize.reset();
    m_renderer->FollowEngine();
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
        // What the engine could not read it takes for no media at all: the system's
        // word, where reading the file fails.
        const std::optional<std::string> unread =
            RunInBackgroundWhileWaiting([path = check.absolutePath] { return CheckMediaFileReads(path); }, deadline);
        if (unread && !unread->empty())
            return failure("it could not be read (" + *unread + ")");
        return failure(reason.empty() ? "the media engine stopped playing it" : reason);
    }
    if (m_view)
        m_view->SetFile(QString::fromUtf8(m_load->Path()), !m_displaySize);
    ShowPlayState(PlayState::Stopped);
    ApplyLayout();
    m_renderer->Release();
    m_playWatch.emplace(kMediaLoadTimeout);
    m_playWatchTimer.start();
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
    m_engine->SetVolume(EngineVolume(m_volume));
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
    m_playback.reset();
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

std::shared_ptr<MomentLine> CMediaPlayerCtrl::Line() const
{
    if (!m_line)
        m_line = SharedMomentLine(ControlWindow() ? win32layer::TopLevelOf(ControlWindow()) : nullptr);
    return m_line;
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
    // A damaged file can have the engine log tens of thousands of lines a second: taken in
    // turns, they keep the UI thread no longer than this at a time.
    constexpr std::chrono::milliseconds kDrainTurn{5};
    if (!HandleQueuedEvents(std::chrono::steady_clock::now() + kDrainTurn))
        PostDrain();
}

bool CMediaPlayerCtrl::HandleQueuedEvents(std::optional<std::chrono::steady_clock::time_point> until)
{
    for (unsigned handled = 0;; ++handled) {
        // A notice of an engine let go may still come, and an event may let it go.
        if (!m_engine)
            return true;
        // The clock is asked now and then only: most events are handled in microseconds.
        if (until && handled % 64 == 63 && std::chrono::steady_clock::now() >= *until)
            return false;
        const MediaEngineEvent event = m_engine->WaitEvent(0.0);
        if (event.kind == MediaEngineEvent::Kind::None)
            return true;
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
        if (m_playback)
            m_playback->SeekEnded();
        break;
    case Kind::EofReached:
        // A file that has just broken off may still report its end; the pane is empty.
        if (IsLoaded() && m_playback->EndReached(event.flag)) {
            ShowPlayState(PlayState::Stopped);
            FireEvent(kEventEndOfStream, {COleVariant::FromI4(0)});
        }
        break;
    case Kind::TimePos:
    case Kind::Duration:
        (event.kind == Kind::TimePos ? m_timePos : m_duration) = event.number;
        if (m_view)
            m_view->SetPosition(m_timePos, m_duration);
        if (m_playback)
            event.kind == Kind::TimePos ? m_playback->PositionChanged(event.number)
                                        : m_playback->SetDuration(event.number);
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
    const LoadedTracks tracks = m_engine->LookAtLoadedFile();
    m_load->FileLoaded(tracks.file);
    if (!IsLoaded())
        return;
    m_displaySize = tracks.displaySize;
    ClipTiming clip;
    if (m_displaySize) {
        clip.frameRate = tracks.frameRate;
        clip.image = tracks.still;
    }
    clip.duration = m_duration;
    m_playback = std::make_unique<PanePlayback>(Line(), *m_engine, *m_renderer, clip);
    m_playback->SetSilenced(m_volume <= kSilentVolume);
}

void CMediaPlayerCtrl::HandleLoadHook(std::uint64_t hookId)
{
    // Only the file the container named is opened: never what a playlist points to.
    if (m_load && m_load->Opens(m_engine->FileBeingOpened()))
        m_engine->ContinueHook(hookId);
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
    // A picture whose frames the pane cannot hold is not decoded at all.
    if (const std::optional<StoredPicture> picture = m_engine->PictureToDecode();
        m_load && picture && m_load->FailBeforeDecoding(PictureMemoryProblem(*picture, FreeMemory()))) {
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

void CMediaPlayerCtrl::LookAtPlay()
{
    if (!IsLoaded() || !m_playWatch)
        return;
    const PlayWatch::Verdict verdict = m_playWatch->Look(m_engine->Reading(), std::chrono::steady_clock::now());
    if (verdict == PlayWatch::Verdict::Plays)
        return;
    const std::string path = m_load->Path();
    // A read that never returns keeps the engine: the next file gets a new one, as after
    // a load that never answered.
    if (verdict == PlayWatch::Verdict::StorageStopped)
        LetEngineGo();
    ShowEmpty();
    ReportBrokenOff(path, PlayWatch::Reason(verdict));
}

void CMediaPlayerCtrl::ShowEmpty()
{
    // Events still to come for the file are ignored from now on. The pane keeps its size
    // until its container lays it out again: shrinking on its own would leave a hole in
    // the container's layout, which a failed call does not redo.
    m_load.reset();
    m_playWatch.reset();
    m_playWatchTimer.stop();
    if (m_engine)
        m_engine->Unload();
    if (m_renderer) {
        m_renderer->Hold();
        m_renderer->Clear();
    }
    m_displaySize.reset();
    m_playback.reset();
    if (m_view) {
        m_view->ClearFrame();
        m_view->SetFile(QString(), false);
        m_view->SetPosition(0.0, 0.0);
    }
    ShowPlayState(PlayState::NoFile);
}

void CMediaPlayerCtrl::ShowMoment()
{
    if (std::exchange(m_momentPosted, true))
        return;
    QMetaObject::invokeMethod(
        &m_uiNotices,
        [this] {
            m_momentPosted = false;
            ShowMomentNow();
        },
        Qt::QueuedConnection);
}

void CMediaPlayerCtrl::ShowMomentNow()
{
    // Over a picture only: a pane of sound alone shows its file's name.
    if (!IsLoaded() || !m_displaySize || !m_view)
        return;
    const PaneTimeline& timeline = m_playback->Timeline();
    const double instant = m_playback->Instant();
    MomentCaptionFacts facts;
    facts.instant = timeline.FrameStart(instant);
    facts.frame = timeline.FrameDuration() > 0 ? timeline.FrameNumber(instant) : -1;
    facts.offset = timeline.Offset();
    facts.speed = m_line->Speed();
    facts.heardAlone = m_volume > kSilentVolume && m_line->SomePaneSilenced();
    facts.narrow = m_view->PicturePixels().width() < kNarrowPicture;
    m_engine->ShowText(MomentCaption(facts), kMomentShownFor);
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
