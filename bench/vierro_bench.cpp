// Drives the real main window (dialog, panes, engine) in-process under the display it is
// given, on four clips of FRAMES frames each, of the pictures' sizes SIZES (WxH of clip 0,
// then of 1, 2 and 3, separated by commas). It fails when a pane does not take its clip's
// size or the window does not fit on the screen, since drops that miss and clipped panes
// measure something else. Around 再生 to the four clips' end it
// prints mark=play and mark=ended and waits each time for a line on stdin, so that
// whoever runs it can take the process's and the X server's figures over exactly that
// time; the screen is not read meanwhile. Then it plays the four again from the start
// (停止, 再生), reading the screen back, and prints one line of measurements:
//   drop_ms=...   (median of the four drops: WM_DROPFILES to the pane and window laid out)
//   skew_ms=...   (the largest difference between the panes' first paints of a new frame
//                 after the second 再生; a repaint of the same picture is not one)
//   painted=...   (frames of the four clips that reached the screen in the second
//                 playing, until their end)
//   rendered=...  (frames libmpv drew in the measured stretch, shown or not)
//   dropped=...   (frames of the four clips after the first that never reached the screen
//                 in the second playing)
//   watch_cpu_s=... (CPU the watch of the panes took meanwhile, for taking off the
//                 process's)
//   stall_p99_ms=... stall_max_ms=... (how late a 1 ms timer on the UI thread fired
//                 while the four played again: 99th percentile and largest)
//   ended=...     (how many of the four reached their end)
//   stop_ms=...   (停止 while the four play, to the last new frame painted on any pane)
//   load_gap_ms=... (the largest gap between new frames of panes 1 to 3 while pane 0
//                 loads a good file and then BAD, whose failure is answered as a user would,
//                 until each load is surely over)
//   pauses_apart=... (of PAUSES 一時停止 at random moments while the four play, how many
//                 left the panes on different frames, once they came to rest)
//   restart_skew_ms=... (the median over those 再生 of the start skew)
//   playing_spread=... (the median, over the time the four played between those pauses,
//                 of how many frames apart they were, from the last pane's first new one)
//   playing_apart=... (the share of that time that they showed different frames: at each
//                 change of frame, the moments between the server's copies of the four)
//   first_frame_ms=... (the median of four drops of a clip on a paused pane that shows
//                 another frame of it: the drop to the new clip's first frame on the screen)
//   drop_held_ms=... (the median, over those drops, of how long the drop's message held
//                 the UI thread)
// With --moves FPS (the clips' frame rate), then the keys of the moves, each from a random
// frame while the four are paused, kMoveTrials times: Right (5 s on), '.' and ',' (a
// frame on and back), each to all four showing their new frame on the screen:
//   seek_ms=... step_ms=... back_ms=... (medians, ms; seek_max_ms=... and so on the
//                 largest; moves_wrong=N, the moves that left a pane on another frame
//                 than the moment's, or none, after kMoveTimeoutMs)
//   dropped_2x=... (frames of the four clips that never reached the screen as they
//                 played from the start to the end at twice the speed)
// and, once a step has been shown and its caption has gone, mark=paused and
// mark=paused-ended around kPausedMs of the four standing still, and
//   paused_frames=... (the new frames the panes showed meanwhile)
// What the panes show is read back from the X server: the clips carry their frame numbers
// (see pane_pictures.h).
// With "show", what one file costs while it is shown: FILE dropped on pane 0 with
// 連続再生 and 自動再生 ticked, and once it has been shown for a while, mark=play and
// mark=ended around SECONDS of it; then "ends=N", how many ends of stream came meanwhile.
// With --play-only, the line ends after ended=...: what comes after playing to the end
// and the UI timer is left out.
// Usage: vierro_bench [--play-only] [--moves FPS] FRAMES SIZES BAD CLIP0 CLIP1 CLIP2 CLIP3
//        vierro_bench show SECONDS FILE
#include "bench/frames_rendered.h"
#include "bench/pane_pictures.h"
#include "core/drop.h"
#include "framework/afxdisp.h"
#include "menukit/newmenu.h"
#include "message_boxes.h"
#include "playerwall/quadplayerdlg.h"
#include "qthost/host.h"
#include "res/resource.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

int g_showSeconds = 0; // with "show": how long the file is measured while shown
std::string g_shown;
int g_frames = 0;
bool g_playOnly = false;             // the four played to their end and the UI timer, nothing after
int g_movesFps = 0;                  // with --moves: the clips' frame rate
std::array<QSize, 4> g_pictureSizes; // each clip's, by pane
std::string g_bad;
std::vector<std::string> g_clips;

// How long 再生 plays before the stalls are taken, and for how long they are.
constexpr int kStallSettleMs = 500;
constexpr int kStallMs = 8000;
// Long enough for the window to paint what a drop or a click changed.
constexpr int kSettleMs = 300;
// Long enough for every picture 停止 brings to have been painted.
constexpr int kStopWatchMs = 1500;
// Longer than the driver's loads take (tens of milliseconds; the bad file fails at once),
// with time to spare.
constexpr int kLoadOverMs = 1000;
// The pauses at random moments, and how long the screen must stand still after one for
// the panes to have come to rest.
constexpr int kPauses = 40;
constexpr double kRestMs = 400;
constexpr double kRestLongestMs = 10000;
// The moves: how many of each, from random frames between these seconds (so that 5 s
// on stays inside a clip of 20 s), and how long one may take to show its frames.
constexpr int kMoveTrials = 10;
constexpr int kClipSeconds = 20; // FRAMES is this many seconds of the clips
constexpr int kFirstMoveStartS = 1;
constexpr int kLastMoveStartS = 14;
constexpr int kMoveTimeoutMs = 5000;
// After a move, how long its caption shows (with time to spare), and how long the CPU
// of the four standing still is taken for then.
constexpr int kCaptionGoneMs = 2000;
constexpr int kPausedMs = 3000;
// How long a file shown is left before it is measured: its first picture decoded and
// drawn (seconds for a very large one), and a repetition or two under way.
constexpr int kShowSettleMs = 3000;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "vierro_bench: %s\n", why.c_str());
    std::exit(1);
}

// Tells whoever runs the driver where a measured stretch starts or ends, and waits for
// its answer (a line), so that nothing of the program runs while it takes its figures.
void Mark(const char* name)
{
    std::printf("mark=%s\n", name);
    std::fflush(stdout);
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin) && std::ferror(stdin))
        Fail("cannot read the answer to a mark");
}

// printf's text as a string.
template <typename... Values>
std::string Printed(const char* format, Values... values)
{
    std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, format, values...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// Runs the event loop until done() holds or the time is up. done() is asked each time the
// loop has handled what came and is about to sleep, so the driver adds no wake-up of its
// own to the program's: what it costs is what the program's own events cost.
void PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    timeout.start(timeoutMs);
    loop.exec();
}

void Pump(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// How late a 1 ms timer on the UI thread fires, each time, over the given time: how long
// the thread was busy elsewhere when it was due.
std::vector<double> TimerLateness(int forMs)
{
    std::vector<double> late;
    QElapsedTimer armed;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        late.push_back(std::max(0.0, armed.nsecsElapsed() / 1e6 - 1.0));
        armed.start();
        timer.start(1);
    });
    armed.start();
    timer.start(1);
    Pump(forMs);
    std::sort(late.begin(), late.end());
    return late;
}

double Percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return -1;
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The largest gap between two new pictures that spans any of [from, to].
double LargestGapAcross(const std::vector<PanePictures::Picture>& pictures, double from, double to)
{
    double largest = 0;
    for (size_t k = 1; k < pictures.size(); ++k)
        if (pictures[k - 1].ms < to && pictures[k].ms > from)
            largest = std::max(largest, pictures[k].ms - pictures[k - 1].ms);
    return largest;
}

// How many of the clip's frames after its first the pane showed.
int FramesAfterFirst(const std::vector<PanePictures::Picture>& pictures)
{
    std::vector<bool> shown(static_cast<size_t>(g_frames));
    for (const PanePictures::Picture& picture : pictures)
        if (picture.frame > 0 && picture.frame < g_frames)
            shown[static_cast<size_t>(picture.frame)] = true;
    return static_cast<int>(std::count(shown.begin(), shown.end(), true));
}

class BenchDlg : public CQuadPlayerDlg {
public:
    std::array<bool, 4> ended{};
    int endsOfPane0 = 0;

protected:
    void End0(long r)
    {
        ++endsOfPane0;
        ended[0] = true;
        OnEndOfStream0(r);
    }
    void End1(long r)
    {
        ended[1] = true;
        OnEndOfStream1(r);
    }
    void End2(long r)
    {
        ended[2] = true;
        OnEndOfStream2(r);
    }
    void End3(long r)
    {
        ended[3] = true;
        OnEndOfStream3(r);
    }
    DECLARE_EVENTSINK_MAP()

public:
    void Run()
    {
        // Four drops, one on each empty pane. Each comes once the window has painted the
        // layout the one before left, so that what a drop costs is its own.
        std::vector<double> drops;
        for (int i = 0; i < 4; ++i) {
            Pump(kSettleMs);
            drops.push_back(DropUntilLaidOut(i, g_clips[static_cast<size_t>(i)]));
        }
        std::sort(drops.begin(), drops.end());
        Pump(kSettleMs); // let the first frames settle
        ExpectFourPanesOnScreen();
        PanePictures pictures(static_cast<std::uint32_t>(win32layer::WidgetOf(m_hWnd)->winId()), PaneRects());
        ExpectFramesShown(pictures);
        const Played played = PlayToEnd(pictures);
        const std::vector<double> late = StallsWhilePlaying();
        std::string line =
            Printed("drop_ms=%.2f skew_ms=%.2f painted=%d rendered=%ld dropped=%d watch_cpu_s=%.3f "
                    "stall_p99_ms=%.2f stall_max_ms=%.2f ended=%d",
                    (drops[1] + drops[2]) / 2, played.skew, played.painted, played.rendered, played.dropped,
                    played.watching, Percentile(late, 0.99), late.empty() ? -1 : late.back(), played.ended);
        if (!g_playOnly) {
            const double stop = StopToStill(pictures);
            const double loadGap = GapWhileLoading(pictures);
            const Paused paused = PauseAtRandom(pictures);
            line += Printed(" stop_ms=%.1f load_gap_ms=%.1f pauses_apart=%d restart_skew_ms=%.2f playing_spread=%d "
                            "playing_apart=%.4f",
                            stop, loadGap, paused.apart, paused.restartSkew, paused.playingSpread, paused.playingApart);
        }
        if (g_movesFps > 0) {
            const Moved moved = Moves(pictures);
            for (const auto& [name, times] : moved.ms)
                line += Printed(" %s_ms=%.1f %s_max_ms=%.1f", name.c_str(), Percentile(times, 0.5), name.c_str(),
                                times.empty() ? -1 : times.back());
            line += Printed(" moves_wrong=%d dropped_2x=%d", moved.wrong, DroppedAtDoubleSpeed(pictures));
            line += Printed(" paused_frames=%d", StandStillAfterAStep(pictures));
        }
        const Redropped redropped = DropsOnPausedPanes(pictures);
        line += Printed(" first_frame_ms=%.1f drop_held_ms=%.1f", redropped.firstFrame, redropped.held);
        // In one line at the end: the marks between come on lines of their own.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    // One file on pane 0, played and repeated, for SECONDS once it has settled.
    void Show()
    {
        Pump(kSettleMs);
        for (int box : {IDC_CONTINUOUS, IDC_AUTOPLAY}) {
            ::SendMessageA(::GetDlgItem(m_hWnd, box), BM_SETCHECK, BST_CHECKED, 0);
            Click(box);
        }
        Drop(0, g_shown);
        Pump(kShowSettleMs);
        const int before = endsOfPane0;
        Mark("play");
        Pump(g_showSeconds * 1000);
        Mark("ended");
        std::printf("ends=%d\n", endsOfPane0 - before);
        std::fflush(stdout);
    }

private:
    struct Moved {
        std::map<std::string, std::vector<double>> ms; // sorted, by move
        int wrong = 0;
    };

    // Each move's key from a random frame while the four are paused, kMoveTrials times:
    // how long until all four showed the frame of the new moment.
    Moved Moves(PanePictures& pictures)
    {
        struct Move {
            const char* name;
            int key;
            const char* text;
            int frames;
        };
        const Move moves[] = {{"seek", Qt::Key_Right, "", 5 * g_movesFps},
                              {"step", Qt::Key_Period, ".", 1},
                              {"back", Qt::Key_Comma, ",", -1}};
        std::mt19937 random(20270104);
        std::uniform_int_distribution<int> startFrame(kFirstMoveStartS * g_movesFps, kLastMoveStartS * g_movesFps);
        Click(IDC_PAUSE);
        Moved moved;
        for (int trial = 0; trial < kMoveTrials; ++trial)
            for (const Move& move : moves) {
                const std::array<int, 4> before = ShowFrame(pictures, startFrame(random), g_movesFps);
                std::array<int, 4> wanted{};
                for (size_t i = 0; i < 4; ++i)
                    wanted[i] = before[i] + move.frames;
                pictures.Watch();
                const double sent = pictures.Now();
                Type(move.key, move.text);
                const std::optional<double> shown = UntilShown(pictures, wanted, sent);
                moved.wrong += !shown;
                moved.ms[move.name].push_back(shown.value_or(kMoveTimeoutMs));
            }
        for (auto& [name, times] : moved.ms)
            std::sort(times.begin(), times.end());
        return moved;
    }

    // The four paused on the frame given (of clips of the frame rate given), once the
    // screen shows it: what they show then. A seek at 3840x2160 can take longer than the
    // screen's standing still says.
    std::array<int, 4> ShowFrame(PanePictures& pictures, int frame, int fps)
    {
        for (CMediaPlayer2* pane : {&m_pane0, &m_pane1, &m_pane2, &m_pane3})
            pane->SetPosition((frame + 0.5) / fps);
        const std::array<int, 4> wanted{frame, frame, frame, frame};
        const double from = pictures.Now();
        while (pictures.Shown() != wanted && pictures.Now() - from < kMoveTimeoutMs)
            Pump(5);
        return RestingFrames(pictures);
    }

    // Until each pane shows its wanted frame (kMoveTimeoutMs at most), watching since
    // the time given: how long after it the last of them first showed its frame (a pane
    // that showed it all along counts nothing); nothing when one did not come to it. The
    // loop looks every few ms, as the watch wakes nothing of the program's; the time
    // taken is the watch's own.
    static std::optional<double> UntilShown(PanePictures& pictures, const std::array<int, 4>& wanted, double since)
    {
        while (pictures.Shown() != wanted && pictures.Now() - since < kMoveTimeoutMs)
            Pump(5);
        const PanePictures::Pictures shown = pictures.NewPictures();
        if (pictures.Shown() != wanted)
            return std::nullopt;
        double last = 0;
        for (size_t i = 0; i < 4; ++i) {
            const auto first = std::find_if(shown[i].begin(), shown[i].end(),
                                            [&](const PanePictures::Picture& p) { return p.frame == wanted[i]; });
            if (first != shown[i].end())
                last = std::max(last, first->ms - since);
            else if (!shown[i].empty())
                return std::nullopt; // it came to the frame before the watch saw it
        }
        return last;
    }

    // From the start to the end at twice the speed: the frames that never reached the
    // screen. The speed is back at 1x after.
    int DroppedAtDoubleSpeed(PanePictures& pictures)
    {
        Type(Qt::Key_Backspace, "");
        Type(Qt::Key_BraceRight, "}");
        Click(IDC_STOP);
        RestingFrames(pictures);
        pictures.Watch();
        if (PlayToTheEnds() != 4)
            Fail("the four did not reach their end at twice the speed");
        Pump(100); // the last frames may be painted after their end was told
        int dropped = 0;
        for (const std::vector<PanePictures::Picture>& pane : pictures.NewPictures())
            dropped += g_frames - 1 - FramesAfterFirst(pane);
        Type(Qt::Key_Backspace, "");
        return dropped;
    }

    // A frame step, and once its caption has gone, mark=paused and mark=paused-ended
    // around kPausedMs of the four standing still: the new frames the panes showed
    // meanwhile, which should be none.
    int StandStillAfterAStep(PanePictures& pictures)
    {
        Click(IDC_STOP);
        Type(Qt::Key_Period, ".");
        Pump(kCaptionGoneMs);
        pictures.Watch();
        Mark("paused");
        Pump(kPausedMs);
        Mark("paused-ended");
        int shown = 0;
        for (const std::vector<PanePictures::Picture>& pane : pictures.NewPictures())
            shown += static_cast<int>(pane.size());
        return shown;
    }

    struct Redropped {
        double firstFrame, held;
    };

    // Each pane's clip dropped on it again while the four are paused on another frame:
    // the medians of how long until its first frame was on the screen, and of how long
    // the drop's message held the UI thread.
    Redropped DropsOnPausedPanes(PanePictures& pictures)
    {
        Click(IDC_PAUSE);
        std::array<int, 4> at = ShowFrame(pictures, g_frames / 2, g_frames / kClipSeconds);
        std::vector<double> firsts, helds;
        for (size_t i = 0; i < 4; ++i) {
            if (at[i] <= 0)
                Fail("pane " + std::to_string(i) + " does not show a later frame of its clip than the first");
            Pump(kSettleMs);
            pictures.Watch();
            const double dropped = pictures.Now();
            Drop(static_cast<int>(i), g_clips[i]);
            helds.push_back(pictures.Now() - dropped);
            at[i] = 0;
            const std::optional<double> first = UntilShown(pictures, at, dropped);
            if (!first)
                Fail("pane " + std::to_string(i) + " did not show the first frame of the clip dropped on it again");
            firsts.push_back(*first);
        }
        std::sort(firsts.begin(), firsts.end());
        std::sort(helds.begin(), helds.end());
        return {(firsts[1] + firsts[2]) / 2, (helds[1] + helds[2]) / 2};
    }

    struct Paused {
        int apart, playingSpread;
        double restartSkew, playingApart;
    };

    // 再生 and 一時停止 at random moments, kPauses times; the four back at the start
    // whenever they near their end.
    Paused PauseAtRandom(PanePictures& pictures)
    {
        std::mt19937 random(20261226);
        std::uniform_int_distribution<int> playing(300, 1200), paused(200, 700);
        // Pane 0 was left empty by the bad file.
        Click(IDC_STOP);
        DropUntilLaidOut(0, g_clips[0]);
        RestingFrames(pictures);
        Paused result{};
        std::vector<double> skews;
        // How long the four played at each spread, in samples of 0.1 ms.
        std::map<int, long> spreads;
        for (int pause = 0; pause < kPauses; ++pause) {
            const std::array<int, 4> before = pictures.Shown();
            pictures.Watch();
            Click(IDC_PLAY);
            Pump(playing(random));
            const double pausedAt = pictures.Now();
            Click(IDC_PAUSE);
            const PanePictures::Pictures shown = pictures.NewPictures();
            const std::array<int, 4> after = RestingFrames(pictures);
            result.apart +=
                *std::min_element(after.begin(), after.end()) != *std::max_element(after.begin(), after.end());
            std::array<double, 4> firsts{};
            for (size_t i = 0; i < 4; ++i)
                firsts[i] = shown[i].empty() ? -1 : shown[i].front().ms;
            const auto [first, last] = std::minmax_element(firsts.begin(), firsts.end());
            if (*first >= 0) {
                skews.push_back(*last - *first);
                // Sampled every 0.1 ms from when all four have started to the pause.
                for (double t = *last; t < pausedAt; t += 0.1)
                    ++spreads[Spread(before, shown, t)];
            }
            if (*std::max_element(after.begin(), after.end()) > g_frames * 4 / 5) {
                Click(IDC_STOP);
                RestingFrames(pictures);
            }
            Pump(paused(random));
        }
        std::sort(skews.begin(), skews.end());
        result.restartSkew = skews.empty() ? -1 : skews[skews.size() / 2];
        long samples = 0;
        for (const auto& [spread, count] : spreads)
            samples += count;
        result.playingApart = samples > 0 ? 1.0 - static_cast<double>(spreads[0]) / samples : -1;
        result.playingSpread = -1;
        for (long seen = 0; const auto& [spread, count] : spreads)
            if ((seen += count) * 2 >= samples) {
                result.playingSpread = spread;
                break;
            }
        return result;
    }

    // The frames the panes show once the screen has stood still for kRestMs (10 s at
    // most): the loop sleeps until the screen would have stood still that long, and looks
    // again.
    static std::array<int, 4> RestingFrames(PanePictures& pictures)
    {
        const double from = pictures.Now();
        for (;;) {
            const double still = pictures.Now() - std::max(from, pictures.LastChange());
            if (still >= kRestMs || pictures.Now() - from >= kRestLongestMs)
                return pictures.Shown();
            Pump(static_cast<int>(std::ceil(kRestMs - still)));
        }
    }

    // How many frames apart the panes were at the time: each shows the last of its new
    // pictures by then, or the one it showed before.
    static int Spread(const std::array<int, 4>& before, const PanePictures::Pictures& shown, double ms)
    {
        std::array<int, 4> frames = before;
        for (size_t i = 0; i < 4; ++i)
            for (const PanePictures::Picture& picture : shown[i])
                if (picture.ms <= ms)
                    frames[i] = picture.frame;
        return *std::max_element(frames.begin(), frames.end()) - *std::min_element(frames.begin(), frames.end());
    }

    struct Played {
        double skew, watching;
        long rendered;
        int painted, dropped, ended;
    };

    // Each pane shows its clip at the clip's size, and the whole window is on the screen.
    void ExpectFourPanesOnScreen()
    {
        for (int i = 0; i < 4; ++i) {
            const QSize size = win32layer::WidgetOf(::GetDlgItem(m_hWnd, IDC_PANE0 + i))->size();
            if (size != g_pictureSizes[static_cast<size_t>(i)])
                Fail("pane " + std::to_string(i) + " is " + std::to_string(size.width()) + "x" +
                     std::to_string(size.height()) + ", not the clip's size: its clip did not load");
        }
        // A pane shows its frames through memory shared with the X server in a native
        // window of its own, which Qt does not paint; without shared memory it has none
        // and its frames go through Qt, which measures something else.
        for (int i = 0; i < 4; ++i) {
            const QList<QWidget*> inside =
                win32layer::WidgetOf(::GetDlgItem(m_hWnd, IDC_PANE0 + i))->findChildren<QWidget*>();
            if (std::none_of(inside.begin(), inside.end(), [](const QWidget* w) {
                    return w->testAttribute(Qt::WA_PaintOnScreen) && w->internalWinId();
                }))
                Fail("pane " + std::to_string(i) +
                     " does not share memory with the X server for its frames: not measured");
        }
        const QWidget* window = win32layer::WidgetOf(m_hWnd);
        if (!QGuiApplication::primaryScreen()->geometry().contains(window->frameGeometry()))
            Fail("the window does not fit on the screen: it needs a larger one");
    }

    // The panes' rectangles in the window.
    std::array<QRect, 4> PaneRects() const
    {
        std::array<QRect, 4> rects;
        for (int i = 0; i < 4; ++i) {
            const QWidget* pane = win32layer::WidgetOf(::GetDlgItem(m_hWnd, IDC_PANE0 + i));
            rects[static_cast<size_t>(i)] = QRect(pane->mapTo(pane->window(), QPoint(0, 0)), pane->size());
        }
        return rects;
    }

    // Each pane shows a frame of its clip, as the X server has it.
    static void ExpectFramesShown(PanePictures& pictures)
    {
        const std::array<int, 4> shown = pictures.Shown();
        for (size_t i = 0; i < 4; ++i)
            if (shown[i] < 0)
                Fail("pane " + std::to_string(i) + " shows no frame of its clip on the screen");
    }

    // 再生 and all four to their end, twice from the start. The first time is the
    // measured stretch, with the screen not read: the X server's CPU counts with the
    // program's, and its work for the watch (an event a strip, a read a frame) is the
    // benchmark's. The second time, after 停止, the screen is read: what reached it.
    Played PlayToEnd(PanePictures& pictures)
    {
        Played played{};
        pictures.LookAway();
        Mark("play");
        const long renderedBefore = FramesRendered();
        const double watchingBefore = pictures.CpuSeconds();
        played.ended = PlayToTheEnds();
        played.watching = pictures.CpuSeconds() - watchingBefore;
        Mark("ended");
        Pump(100); // the last frames may be drawn after their end was told
        played.rendered = FramesRendered() - renderedBefore;

        Click(IDC_STOP);
        pictures.LookAgain();
        RestingFrames(pictures);
        pictures.Watch();
        if (PlayToTheEnds() != played.ended)
            Fail("the four did not reach their end again when played from the start");
        Pump(100); // the last frames may be painted after their end was told
        std::vector<double> firsts;
        for (const std::vector<PanePictures::Picture>& pane : pictures.NewPictures()) {
            firsts.push_back(pane.empty() ? -1 : pane.front().ms);
            const int shown = FramesAfterFirst(pane);
            played.painted += shown;
            // The first frame was shown before 再生.
            played.dropped += g_frames - 1 - shown;
        }
        auto [first, last] = std::minmax_element(firsts.begin(), firsts.end());
        played.skew = (*first < 0) ? -1 : *last - *first;
        return played;
    }

    // 再生, until the four have told of their end: how many did.
    int PlayToTheEnds()
    {
        ended = {};
        Click(IDC_PLAY);
        PumpUntil([&] { return std::all_of(ended.begin(), ended.end(), [](bool e) { return e; }); }, 120000);
        return static_cast<int>(std::count(ended.begin(), ended.end(), true));
    }

    // How late the UI thread's timer fires while the four play again from the start.
    std::vector<double> StallsWhilePlaying()
    {
        Click(IDC_PLAY);
        Pump(kStallSettleMs);
        return TimerLateness(kStallMs);
    }

    // 停止 while the four play, to the last new picture on any pane.
    double StopToStill(PanePictures& pictures)
    {
        pictures.Watch();
        const double stopped = pictures.Now();
        Click(IDC_STOP);
        Pump(kStopWatchMs);
        double still = 0;
        for (const std::vector<PanePictures::Picture>& pane : pictures.NewPictures())
            if (!pane.empty())
                still = std::max(still, pane.back().ms - stopped);
        return still;
    }

    // Pane 0 loads a good file and then a bad one while the others play: the largest gap
    // between their new pictures.
    double GapWhileLoading(PanePictures& pictures)
    {
        Click(IDC_PLAY);
        Pump(300);
        const double good = GapAcrossLoad(pictures, g_clips[0]);
        MessageBoxAnswerer answerer;
        const double bad = GapAcrossLoad(pictures, g_bad);
        if (answerer.texts().size() != 1)
            Fail("loading " + g_bad + " did not fail with one message");
        return std::max(good, bad);
    }

    // The largest gap between new pictures of panes 1 to 3 from a drop on pane 0 until
    // its load is over, whether the drop holds the UI thread for it or not.
    double GapAcrossLoad(PanePictures& pictures, const std::string& path)
    {
        pictures.Watch();
        Pump(200); // for the pictures just before it
        const double from = pictures.Now();
        Drop(0, path);
        Pump(std::max(0, kLoadOverMs - static_cast<int>(pictures.Now() - from)));
        const double to = pictures.Now();
        const PanePictures::Pictures shown = pictures.NewPictures();
        double gap = 0;
        for (size_t i = 1; i < 4; ++i)
            gap = std::max(gap, LargestGapAcross(shown[i], from, to));
        return gap;
    }

    // Drops the file on the pane's centre; returns how long it took the pane to take the
    // picture's size, in ms.
    double DropUntilLaidOut(int pane, const std::string& path)
    {
        const QWidget* widget = win32layer::WidgetOf(::GetDlgItem(m_hWnd, IDC_PANE0 + pane));
        const QSize before = widget->size();
        QElapsedTimer t;
        t.start();
        Drop(pane, path);
        if (widget->size() == before)
            PumpUntil([&] { return widget->size() != before; }, kLoadOverMs);
        return t.nsecsElapsed() / 1e6;
    }

    // Drops the file on the pane's centre, as the shell delivers a drop.
    void Drop(int pane, const std::string& path)
    {
        RECT r;
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_PANE0 + pane), &r);
        const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QCursor::setPos(centre);
        if (QCursor::pos() != centre)
            Fail("pane " + std::to_string(pane) + "'s centre is off the screen: it needs a larger one");
        HDROP drop = win32layer::CreateDropHandle({path});
        SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        DragFinish(drop);
    }

    // A key as the user types it on the window: its accelerators take it.
    void Type(int key, const char* text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(win32layer::WidgetOf(m_hWnd), &press);
        QApplication::sendEvent(win32layer::WidgetOf(m_hWnd), &release);
    }

    void Click(int button)
    {
        SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, button)));
    }
};

BEGIN_EVENTSINK_MAP(BenchDlg, CQuadPlayerDlg)
    ON_EVENT(BenchDlg, IDC_PANE0, 3002, End0, VTS_I4)
    ON_EVENT(BenchDlg, IDC_PANE1, 3002, End1, VTS_I4)
    ON_EVENT(BenchDlg, IDC_PANE2, 3002, End2, VTS_I4)
    ON_EVENT(BenchDlg, IDC_PANE3, 3002, End3, VTS_I4)
END_EVENTSINK_MAP()

class BenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AfxEnableControlContainer();
        CNewMenu::SetMenuDrawMode(2);
        BenchDlg dlg;
        m_pMainWnd = &dlg;
        QTimer::singleShot(200, [&] {
            if (g_shown.empty())
                dlg.Run();
            else
                dlg.Show();
            dlg.EndDialog(IDOK);
        });
        dlg.DoModal();
        return FALSE;
    }
};

BenchApp benchApp;

// The four pictures' sizes, "W0xH0,W1xH1,W2xH2,W3xH3", into g_pictureSizes; whether they
// were all there.
bool ReadPictureSizes(const char* sizes)
{
    for (size_t i = 0; i < g_pictureSizes.size(); ++i) {
        int width = 0;
        int height = 0;
        int length = 0;
        if (std::sscanf(sizes, "%dx%d%n", &width, &height, &length) != 2)
            return false;
        g_pictureSizes[i] = QSize(width, height);
        sizes += length;
        const char expected = i + 1 < g_pictureSizes.size() ? ',' : '\0';
        if (*sizes != expected)
            return false;
        sizes += expected != '\0';
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "show") {
        g_showSeconds = std::atoi(argv[2]);
        g_shown = argv[3];
        return AfxWinMain(1, argv);
    }
    g_playOnly = argc > 1 && std::string(argv[1]) == "--play-only";
    char* program = argv[0];
    if (g_playOnly) {
        --argc;
        ++argv;
    }
    if (argc > 2 && std::string(argv[1]) == "--moves") {
        g_movesFps = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    argv[0] = program;
    if (argc != 8 || !ReadPictureSizes(argv[2])) {
        std::fprintf(
            stderr,
            "usage: %s [--play-only] [--moves FPS] FRAMES W0xH0,W1xH1,W2xH2,W3xH3 BAD CLIP0 CLIP1 CLIP2 CLIP3\n"
            "       %s show SECONDS FILE\n",
            argv[0], argv[0]);
        return 2;
    }
    g_frames = std::atoi(argv[1]);
    g_bad = argv[3];
    g_clips.assign(argv + 4, argv + 8);
    return AfxWinMain(1, argv);
}
