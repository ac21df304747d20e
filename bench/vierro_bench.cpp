// Drives the real main window (dialog, panes, engine) in-process under the display it is
// given, on four clips, and prints one line of measurements per run:
//   drop_ms=... (median of the four drops: WM_DROPFILES to the grid and window laid out)
//   skew_ms=... (the largest difference between the panes' first new frame after 再生)
//   cpu_s=...   (user + system CPU from 再生 until all four reached their end)
//   wall_s=...  peak_rss_kb=...
// Usage: vierro_bench RUNS CLIP0 CLIP1 CLIP2 CLIP3
#include "framework/afxdisp.h"
#include "menukit/newmenu.h"
#include "playerwall/quadplayerdlg.h"
#include "res/resource.h"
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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_runs = 1;
std::vector<std::string> g_clips;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

// Notes when each pane paints after a moment.
class FirstPaint : public QObject {
public:
    std::array<qint64, 4> at{-1, -1, -1, -1};
    QElapsedTimer clock;
    std::array<QWidget*, 4> panes{};

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (int i = 0; i < 4; ++i)
                if (watched == panes[static_cast<size_t>(i)] && at[static_cast<size_t>(i)] < 0)
                    at[static_cast<size_t>(i)] = clock.nsecsElapsed();
        return false;
    }
};

class BenchDlg : public CQuadPlayerDlg {
public:
    std::array<bool, 4> ended{};

protected:
    void End0(long r) { ended[0] = true; OnEndOfStream0(r); }
    void End1(long r) { ended[1] = true; OnEndOfStream1(r); }
    void End2(long r) { ended[2] = true; OnEndOfStream2(r); }
    void End3(long r) { ended[3] = true; OnEndOfStream3(r); }
    DECLARE_EVENTSINK_MAP()

public:
    void RunOnce()
    {
        // Four drops, one on each pane, as the shell delivers them.
        std::vector<double> drops;
        for (int i = 0; i < 4; ++i) {
            RECT r;
            ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_PANE0 + i), &r);
            QCursor::setPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            HDROP drop = win32host::CreateDropHandle({g_clips[static_cast<size_t>(i)]}, QPoint());
            QElapsedTimer t;
            t.start();
            SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
            drops.push_back(t.nsecsElapsed() / 1e6);
            DragFinish(drop);
        }
        std::sort(drops.begin(), drops.end());
        PumpUntil([] { return false; }, 300); // let the first frames settle

        FirstPaint first;
        for (int i = 0; i < 4; ++i) {
            first.panes[static_cast<size_t>(i)] = ::GetDlgItem(m_hWnd, IDC_PANE0 + i)->widget;
            first.panes[static_cast<size_t>(i)]->installEventFilter(&first);
        }
        ended = {};
        double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        first.clock.start();
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDC_PLAY)));
        PumpUntil([&] { return std::all_of(ended.begin(), ended.end(), [](bool e) { return e; }); }, 120000);
        double cpu = CpuSeconds() - cpu0;
        double wallSeconds = wall.nsecsElapsed() / 1e9;
        for (QWidget* pane : first.panes)
            pane->removeEventFilter(&first);
        auto [lo, hi] = std::minmax_element(first.at.begin(), first.at.end());
        double skew = (*lo < 0) ? -1 : (*hi - *lo) / 1e6;
        std::printf("drop_ms=%.2f skew_ms=%.2f cpu_s=%.3f wall_s=%.3f peak_rss_kb=%ld ended=%d\n",
                    (drops[1] + drops[2]) / 2, skew, cpu, wallSeconds, PeakRssKb(),
                    static_cast<int>(std::count(ended.begin(), ended.end(), true)));
        std::fflush(stdout);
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
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS CLIP0 CLIP1 CLIP2 CLIP3\n", argv[0]);
        return 2;
    }
    g_runs = std::atoi(argv[1]);
    g_clips.assign(argv + 2, argv + 6);
    return AfxWinMain(1, argv);
}
