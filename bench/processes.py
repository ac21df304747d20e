"""What the benchmark reads of the processes it measures, the same way on every side: CPU
seconds (user + system, all threads) from /proc/PID/stat, proportional set size (PSS)
from /proc/PID/smaps_rollup, which counts a page that N processes share as 1/N to each
of them, each thread's CPU seconds and context switches (/proc/PID/task/TID/stat and
status), by the kind of work its name tells; and the X servers each side gets to
itself, so that the server's CPU is that side's."""
import os
import subprocess
import threading
import time

# Four panes of the largest clips with the window's panel, four players of them, and the
# mosaic of four: all fit.
SCREEN_WIDTH, SCREEN_HEIGHT = 8192, 8192
TICKS = os.sysconf('SC_CLK_TCK')
# Often enough to catch the peak of a run of 20 s; reading costs the reader, not the
# process read.
PSS_INTERVAL_S = 0.1
# mpv's X11 output shares memory with the X server only on the displays up to this one.
LAST_LOCAL_DISPLAY = 9
# How long a run waits for one of those displays to be free.
DISPLAY_WAIT_S = 600


def cpu_seconds(pid):
    """User + system CPU of the process so far, all its threads, ended ones included."""
    with open(f'/proc/{pid}/stat') as stat:
        # The command's name, in parentheses, may hold spaces.
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


# The kinds of work a thread does, by its name (comm): libmpv's and mpv's threads name
# themselves, a thread FFmpeg starts to decode takes the name of the engine's core that
# started it; Vierro names its render threads. A process's first thread that no name
# places is its UI thread (with Qt's reader of X events); threads of the benchmark's own
# are left out.
THREAD_KINDS = {'mpv': 'engine core', 'mpv/mpv core': 'engine core', 'pane render': 'render', 'mpv/vo': 'output',
                'mpv/ao': 'audio', 'mpv/demux': 'demuxer', 'QXcbEventQueue': 'UI', 'pane watch': None}
KINDS = ['engine core', 'render', 'output', 'audio', 'demuxer', 'UI', 'scripts', 'other', 'X server']


def thread_kind(pid, tid, name):
    if name in THREAD_KINDS:
        return THREAD_KINDS[name]
    # mpv's Lua scripts (its on-screen controller among them), a thread each.
    if name.startswith('mpv/lua'):
        return 'scripts'
    return 'UI' if tid == pid else 'other'


def threads(pid):
    """By thread id: its name, and its CPU seconds and context switches (voluntary and
    not) so far; a thread that ends meanwhile is left out."""
    found = {}
    try:
        tids = os.listdir(f'/proc/{pid}/task')
    except (FileNotFoundError, ProcessLookupError):
        return found
    for tid in tids:
        try:
            with open(f'/proc/{pid}/task/{tid}/stat') as stat, open(f'/proc/{pid}/task/{tid}/status') as status:
                line, lines = stat.read(), status.read().splitlines()
        except (FileNotFoundError, ProcessLookupError):
            continue
        name = line[line.index('(') + 1:line.rindex(')')]
        fields = line.rsplit(')', 1)[1].split()
        switches = sum(int(entry.split(':')[1]) for entry in lines
                       if entry.startswith(('voluntary_ctxt_switches:', 'nonvoluntary_ctxt_switches:')))
        found[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICKS, switches)
    return found


def by_kind(pids, xserver_pid, before, after):
    """CPU seconds and context switches by kind of thread (KINDS) between two takes of
    threads() of each process: a thread that started meanwhile counts from nothing."""
    table = {kind: [0.0, 0] for kind in KINDS}
    for pid in pids + [xserver_pid]:
        for tid, (name, cpu, switches) in after.get(pid, {}).items():
            kind = 'X server' if pid == xserver_pid else thread_kind(pid, tid, name)
            if kind is None:
                continue
            _, cpu_before, switches_before = before.get(pid, {}).get(tid, (name, 0.0, 0))
            table[kind][0] += cpu - cpu_before
            table[kind][1] += switches - switches_before
    return table


def pss_kb(pid):
    """The process's proportional set size and the part of it in mapped files (its
    libraries, mostly: a share that falls as other processes of the machine map the same
    files), in kB; nothing once it is gone."""
    sizes = {}
    try:
        with open(f'/proc/{pid}/smaps_rollup') as rollup:
            for line in rollup:
                name, _, rest = line.partition(':')
                if name in ('Pss', 'Pss_File'):
                    sizes[name] = int(rest.split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return sizes.get('Pss', 0), sizes.get('Pss_File', 0)


class PeakPss:
    """Samples the sum of the processes' PSS until stopped; the largest sum seen, and the
    part of it in mapped files then."""

    def __init__(self, pids):
        self.pids = pids
        self.peak_kb = self.files_kb = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)

    def start(self):
        self._thread.start()

    def _take(self):
        sizes = [pss_kb(pid) for pid in self.pids]
        total = sum(pss for pss, _ in sizes)
        if total > self.peak_kb:
            self.peak_kb, self.files_kb = total, sum(files for _, files in sizes)

    def _sample(self):
        while True:
            self._take()
            if self._stop.wait(PSS_INTERVAL_S):
                return

    def stop(self):
        self._stop.set()
        self._thread.join()
        self._take()


class Stretch:
    """CPU seconds of the processes and of their X server, PSS peak and wall time, from
    start() to stop(): the stretch both sides are measured over."""

    def __init__(self, pids, xserver):
        self.pids = pids
        self.xserver = xserver
        self._pss = None

    def _threads(self):
        return {pid: threads(pid) for pid in self.pids + [self.xserver.pid]}

    def start(self):
        self._threads_before = self._threads()
        self._cpu = sum(cpu_seconds(pid) for pid in self.pids)
        self._x_cpu = cpu_seconds(self.xserver.pid)
        self._pss = PeakPss(self.pids)
        self._pss.start()
        self._wall = time.monotonic()

    def stop(self):
        """The figures by name: cpu_s (processes + X server), x_cpu_s, pss_mb (the peak),
        pss_files_mb (of it, in mapped files), wall_s, and threads: CPU seconds and
        context switches by kind of thread (see by_kind)."""
        wall = time.monotonic() - self._wall
        cpu = sum(cpu_seconds(pid) for pid in self.pids) - self._cpu
        x_cpu = cpu_seconds(self.xserver.pid) - self._x_cpu
        table = by_kind(self.pids, self.xserver.pid, self._threads_before, self._threads())
        pss, self._pss = self._pss, None
        pss.stop()
        return dict(cpu_s=cpu + x_cpu, x_cpu_s=x_cpu, pss_mb=pss.peak_kb / 1024, pss_files_mb=pss.files_kb / 1024,
                    wall_s=wall, threads=table)

    def abandon(self):
        """Ends a stretch that will not be measured (its processes hung), if one is going."""
        if self._pss:
            self._pss.stop()
            self._pss = None


class XServer:
    """An Xvfb of its own with a black root (-br), so that an unpainted window is black,
    on a free display from :0 to :9. mpv's X11 output takes a display numbered 10 or more
    for a remote one and then sends every picture through the socket instead of sharing
    memory with the server (mpv_players.py checks its log for that): the players would
    pay for what the program does not."""

    def __init__(self):
        # Other work on the machine (tests under X servers of their own) may hold all of
        # them for a while.
        deadline = time.monotonic() + DISPLAY_WAIT_S
        while (proc := self._start()) is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f'no display from :0 to :{LAST_LOCAL_DISPLAY} was free for an X server '
                                   f'within {DISPLAY_WAIT_S} s')
            time.sleep(0.5)
        self.proc, display = proc
        self.pid = self.proc.pid
        self.env = dict(os.environ, DISPLAY=f':{display}', QT_QPA_PLATFORM='xcb')
        # No sound server: Vierro, like the players with --ao=null, plays without sound.
        self.env.pop('XDG_RUNTIME_DIR', None)

    @staticmethod
    def _start():
        """A server on the first display that is free, and its number; None if none is."""
        for display in range(LAST_LOCAL_DISPLAY + 1):
            # A server that holds the number makes the start fail at once; one that ended
            # without cleaning up (its lock and socket left) does not.
            read, write = os.pipe()
            proc = subprocess.Popen(['Xvfb', f':{display}', '-displayfd', str(write), '-br', '-nolisten', 'tcp',
                                     '-screen', '0', f'{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24'],
                                    pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            with os.fdopen(read) as number:
                started = number.readline().strip()
            if started == str(display):
                return proc, display
            proc.wait()
        return None

    def close(self):
        # Ended, not killed: it takes its lock and its socket with it.
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
