// Drives the real main window (dialog, panes, engine) in-process under the display it is
// given, on four clips of FRAMES frames each, and prints one line of measurements per run:
//   drop_ms=...   (median of the four drops: WM_DROPFILES to the pane and window laid out)
//   skew_ms=...   (the largest difference between the panes' first new frame after 再生)
//   cpu_s=...     (user + system CPU of the process until all four reached their end)
//   peak_rss_kb=... (the process's peak resident memory by then)
//   dropped=...   (frames of the four clips never painted while they played to their end)
//   stall_p99_ms=... stall_max_ms=... (how late a 1 ms timer on the UI thread fired
//                 while the four played again: 99th percentile and largest)
//   stop_ms=...   (停止 while the four play, to the last new frame painted on any pane)
//   load_gap_ms=... (the largest gap between new frames of panes 1 to 3 while pane 0
//                 loads a good file and then BAD, whose failure is answered as a user would,
//                 until each load is surely over)
//   wall_s=... ended=...
// Pictures are told apart by what was painted (see pane_pictures.h).
// Usage: vierro_bench RUNS FRAMES BAD CLIP0 CLIP1 CLIP2 CLIP3
#include "bench/pane_pictures.h"
#include "framework/afxdisp.h"
#include "menukit/newmenu.h"
#include "playerwall/quadplayerdlg.h"
#include "res/resource.h"
#include "tests/support/message_boxes.h"
#include "win32/drop.h"
#include "win32/host.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_runs = 1;
int g_frames = 0;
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

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the event loop until done() holds or the time is up; it sleeps between events,
// so the driver itself costs next to no CPU.
void PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || timer.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(2);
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
double LargestGapAcross(const std::vector<double>& pictures, double from, double to)
{
    double largest = 0;
    for (size_t k = 1; k < pictures.size(); ++k)
        if (pictures[k - 1] < to && pictures[k] > from)
            largest = std::max(largest, pictures[k] - pictures[k - 1]);
    return largest;
}

class BenchDlg : public CQuadPlayerDlg {
public:
    std::array<bool, 4> ended{};

protected:
    void End0(long r)
    {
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
    void RunOnce()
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

        std::array<QWidget*, 4> panes{};
        for (int i = 0; i < 4; ++i)
            panes[static_cast<size_t>(i)] = ::GetDlgItem(m_hWnd, IDC_PANE0 + i)->widget;
        PanePictures pictures(panes);
        const Played played = PlayToEnd(pictures);
        const std::vector<double> late = StallsWhilePlaying();
        const double stop = StopToStill(pictures);
        const double loadGap = GapWhileLoading(pictures);
        std::printf("drop_ms=%.2f skew_ms=%.2f cpu_s=%.3f peak_rss_kb=%ld dropped=%d stall_p99_ms=%.2f "
                    "stall_max_ms=%.2f stop_ms=%.1f load_gap_ms=%.1f wall_s=%.3f ended=%d\n",
                    (drops[1] + drops[2]) / 2, played.skew, played.cpu, played.peakRss, played.dropped,
                    Percentile(late, 0.99), late.empty() ? -1 : late.back(), stop, loadGap, played.wall, played.ended);
        std::fflush(stdout);
    }

private:
    struct Played {
        double skew, cpu, wall;
        long peakRss;
        int dropped, ended;
    };

    // 再生 and all four to their end.
    Played PlayToEnd(PanePictures& pictures)
    {
        ended = {};
        QElapsedTimer wall;
        wall.start();
        pictures.Watch();
        Click(IDC_PLAY);
        PumpUntil([&] { return std::all_of(ended.begin(), ended.end(), [](bool e) { return e; }); }, 120000);
        Played played{};
        played.cpu = CpuSeconds();
        played.peakRss = PeakRssKb();
        played.wall = wall.nsecsElapsed() / 1e9;
        played.ended = static_cast<int>(std::count(ended.begin(), ended.end(), true));
        Pump(100); // the last frames may be painted after their end was told
        std::vector<double> firsts;
        for (const std::vector<double>& pane : pictures.NewPictures()) {
            firsts.push_back(pane.empty() ? -1 : pane.front());
            // The first frame was shown before 再生.
            played.dropped += std::max(0, g_frames - 1 - static_cast<int>(pane.size()));
        }
        auto [first, last] = std::minmax_element(firsts.begin(), firsts.end());
        played.skew = (*first < 0) ? -1 : *last - *first;
        return played;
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
        for (const std::vector<double>& pane : pictures.NewPictures())
            if (!pane.empty())
                still = std::max(still, pane.back() - stopped);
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
        if (answerer.texts().size() != 1) {
            std::fprintf(stderr, "vierro_bench: loading %s did not fail with one message\n", g_bad.c_str());
            std::exit(1);
        }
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
        const PanePictures::Times shown = pictures.NewPictures();
        double gap = 0;
        for (size_t i = 1; i < 4; ++i)
            gap = std::max(gap, LargestGapAcross(shown[i], from, to));
        return gap;
    }

    // Drops the file on the pane's centre; returns how long it took the pane to take the
    // picture's size, in ms.
    double DropUntilLaidOut(int pane, const std::string& path)
    {
        const QWidget* widget = ::GetDlgItem(m_hWnd, IDC_PANE0 + pane)->widget;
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
        if (QCursor::pos() != centre) {
            std::fprintf(stderr, "vierro_bench: pane %d's centre is off the screen: it needs a larger one\n", pane);
            std::exit(1);
        }
        HDROP drop = win32host::CreateDropHandle({path}, QPoint());
        SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        DragFinish(drop);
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
            for (int run = 0; run < g_runs; ++run)
                dlg.RunOnce();
            dlg.EndDialog(IDOK);
        });
        dlg.DoModal();
        return FALSE;
    }
};

BenchApp benchApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s RUNS FRAMES BAD CLIP0 CLIP1 CLIP2 CLIP3\n", argv[0]);
        return 2;
    }
    g_runs = std::atoi(argv[1]);
    g_frames = std::atoi(argv[2]);
    g_bad = argv[3];
    g_clips.assign(argv + 4, argv + 8);
    return AfxWinMain(1, argv);
}
