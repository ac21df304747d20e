#!/usr/bin/env python3
"""Vierro against four standalone mpv players, in the same run, on the same clips.

Builds Vierro (Release), generates four different 20 s H.264+AAC clips for each row
(640x360, 1280x720 and 3840x2160 at 30 fps, 1920x1080 at 60 fps), starts an Xvfb that
holds four panes of the largest, and for each row measures, as medians of --runs runs:
  - CPU seconds (user + system) to play all four clips to their end: Vierro (the real
    main window, panes and engine, driven in-process by vierro_bench), four standalone
    `mpv --vo=x11` processes, and the decode floor (`ffmpeg -benchmark ... -f null -`);
  - peak resident memory: Vierro's process against the four players' peaks added up;
  - dropped frames: Vierro's frames never painted, the players' own count;
  - Vierro only: the start skew of 再生, drop-to-laid-out, how late a 1 ms timer on the
    UI thread fires while the four play, 停止 to a still picture, and the largest gap
    between the other panes' frames while one pane loads a good and then a bad file;
  - close to exit of the real binary under a window manager, four clips dragged onto
    it and playing (close_time.sh);
and start-up of the real binary to its first shown window.
Usage: bench/run_bench.py [--runs N] [--sizes 640x360,1280x720,1920x1080,3840x2160]"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, 'build-bench')
COLOURS = ['red', 'blue', 'green', 'orange']
SECONDS = 20
FPS = {'640x360': 30, '1280x720': 30, '1920x1080': 60, '3840x2160': 30}
# Four panes of the largest clips side by side, with the panel; and four players.
SCREEN = '8192x8192x24'
# A run of the driver takes well under a minute; one that goes on this long hangs.
HANG_SECONDS = 240
TARGETS = {'cpu_ratio': 1.0, 'rss_ratio': 1.0, 'skew_ms': 5.0, 'drop_ms': 50.0, 'startup_ms': 300.0,
           'stall_p99_ms': 5.0, 'stall_max_ms': 20.0, 'load_gap_ms': 50.0, 'close_ms': 100.0}


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def setup():
    run([os.path.join(ROOT, 'tools', 'setup-deps.sh'), '--tests'])
    if shutil.which('mpv') is None:
        sudo = [] if os.geteuid() == 0 else ['sudo']
        run(sudo + ['apt-get', 'install', '-y', '-qq', '--no-install-recommends', 'mpv'],
            stdout=subprocess.DEVNULL)
    run(['cmake', '-S', ROOT, '-B', BUILD, '-DCMAKE_BUILD_TYPE=Release', '-DVIERRO_TESTS=OFF'],
        stdout=subprocess.DEVNULL)
    run(['cmake', '--build', BUILD, '-j', str(os.cpu_count()), '--target', 'vierro', 'vierro_bench',
         'bench_drag_source'], stdout=subprocess.DEVNULL)


def make_clips(folder, size):
    clips = []
    for i, colour in enumerate(COLOURS):
        path = os.path.join(folder, f'{colour}_{size}_{FPS[size]}.mp4')
        if not os.path.exists(path):
            run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y',
                 '-f', 'lavfi', '-i', f'testsrc2=s={size}:r={FPS[size]}:d={SECONDS}',
                 '-f', 'lavfi', '-i', f'sine=frequency={330 + 110 * i}:sample_rate=48000:d={SECONDS}',
                 '-vf', f'drawbox=c={colour}@0.5:t=fill,format=yuv420p',
                 '-c:v', 'libx264', '-preset', 'medium', '-g', '60', '-c:a', 'aac', '-b:a', '128k',
                 '-shortest', path])
        clips.append(path)
    return clips


def make_bad_file(folder, clip):
    """A clip cut off after its first 64 KiB, before the index mpv needs to open it."""
    path = os.path.join(folder, 'truncated.mp4')
    with open(clip, 'rb') as whole, open(path, 'wb') as cut:
        cut.write(whole.read(64 * 1024))
    return path


def cpu_of(rusage):
    return rusage.ru_utime + rusage.ru_stime


def run_processes(commands, env, timeout=None):
    """Runs the commands at once; returns (CPU seconds of all, sum of their peak RSS in kB,
    what each printed on stdout and stderr), or None when they had not all ended after
    the timeout in seconds: they are killed then, since a hung one may not take SIGTERM."""
    logs = [tempfile.TemporaryFile() for _ in commands]
    procs = [subprocess.Popen(c, env=env, stdout=log, stderr=subprocess.STDOUT) for c, log in zip(commands, logs)]
    deadline = time.monotonic() + (timeout or float('inf'))
    cpu, rss, outputs = 0.0, 0, []
    for p, log in zip(procs, logs):
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG if timeout else 0)
            if pid:
                break
            if time.monotonic() > deadline:
                for q in procs:
                    q.kill()
                    q.wait()
                return None
            time.sleep(0.1)
        p.returncode = os.waitstatus_to_exitcode(status)
        log.seek(0)
        outputs.append(log.read().decode(errors='replace'))
        log.close()
        cpu += cpu_of(usage)
        rss += usage.ru_maxrss
    return cpu, rss, outputs


def decode_floor(clips, env):
    cpu, _, _ = run_processes([['ffmpeg', '-hide_banner', '-loglevel', 'error', '-benchmark',
                                '-i', c, '-f', 'null', '-'] for c in clips], env)
    return cpu


def standalone(clips, size, env):
    """Returns (CPU seconds, peak RSS in kB, frames dropped) of four players side by side."""
    width, height = (int(n) for n in size.split('x'))
    # Only the status line, which at the end holds the players' count of frames they
    # dropped (late at the output, or skipped by the decoder).
    commands = [['mpv', '--no-config', '--msg-level=all=no,statusline=status',
                 '--term-status-msg=dropped=${frame-drop-count}+${decoder-frame-drop-count}',
                 '--vo=x11', '--ao=null', '--hwdec=no',
                 f'--geometry=+{(i % 2) * (width + 20)}+{(i // 2) * (height + 40)}', c] for i, c in enumerate(clips)]
    cpu, rss, outputs = run_processes(commands, env)
    dropped = 0
    for out in outputs:
        counts = re.findall(r'dropped=(\d+)\+(\d+)', out)
        if not counts:
            sys.exit(f'mpv printed no count of dropped frames: {out[-200:]!r}')
        dropped += sum(int(n) for n in counts[-1])
    return cpu, rss, dropped


def vierro(clips, size, bad, env):
    """Returns the driver's figures (see vierro_bench.cpp) as numbers by name, or None if
    the program hung."""
    frames = SECONDS * FPS[size]
    ran = run_processes([[os.path.join(BUILD, 'vierro_bench'), '1', str(frames), bad] + clips], env,
                        timeout=HANG_SECONDS)
    if ran is None:
        return None
    out = ran[2]
    line = next((l for l in out[0].splitlines() if l.startswith('drop_ms=')), '')
    fields = {k: float(v) for k, v in (kv.split('=') for kv in line.split())}
    # A run in which not all four reached their end (the driver gives up after a while)
    # measures nothing.
    if fields.get('ended') != 4:
        sys.exit(f'vierro_bench: not all four clips played to their end: {out[0][-500:]!r}')
    return fields


def close_to_exit(clips, size, runs, env):
    """Milliseconds from the window manager's close to the end of the real binary, one a run
    that ended, and how many runs hung."""
    width, height = size.split('x')
    script_env = dict(env, VIERRO=os.path.join(BUILD, 'vierro'), ARTIFACTS=os.path.join(BUILD, 'artifacts'),
                      DRAG_SOURCE=os.path.join(BUILD, 'bench_drag_source'), CLIPS=os.path.dirname(clips[0]))
    script_env.pop('DISPLAY')
    out = subprocess.run(['xvfb-run', '-a', '-s', f'-screen 0 {SCREEN} -nolisten tcp', 'bash',
                          os.path.join(ROOT, 'bench', 'close_time.sh'), str(runs), width, height] + clips,
                         env=script_env, capture_output=True, text=True)
    times = [l.split('=')[1] for l in out.stdout.splitlines() if l.startswith('close_ms=')]
    if out.returncode != 0 or len(times) != runs:
        sys.exit(f'close_time.sh: {out.stdout[-300:]}{out.stderr[-300:]}')
    return [float(t) for t in times if t != 'hung'], times.count('hung')


def startup(env):
    home = tempfile.mkdtemp()
    start = time.monotonic()
    proc = subprocess.Popen([os.path.join(BUILD, 'vierro')], env=dict(env, HOME=home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while time.monotonic() - start < 10:
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^Vierro$'],
                               env=env, capture_output=True).stdout.strip()
        if found:
            shown = (time.monotonic() - start) * 1000
            break
        time.sleep(0.005)
    proc.kill()
    proc.wait()
    shutil.rmtree(home, ignore_errors=True)
    return shown


def measure(size, runs, clip_dir, env):
    """The medians of the runs' figures for one size of clips, by name."""
    clips = make_clips(clip_dir, size)
    bad = make_bad_file(clip_dir, clips[0])
    figures, hung = {}, 0
    for run_number in range(1, runs + 1):
        floor = decode_floor(clips, env)
        cpu, rss, dropped = standalone(clips, size, env)
        played = vierro(clips, size, bad, env)
        hung += played is None
        taken = dict(floor=floor, mpv_cpu=cpu, mpv_rss=rss, mpv_dropped=dropped, **(played or {}))
        for name, value in taken.items():
            figures.setdefault(name, []).append(value)
        # Each run as it ends, so that a long run shows progress and how far runs differ.
        print(f'{size} run {run_number}: ' + ' '.join(f'{name}={value:g}' for name, value in taken.items())
              + ('' if played else ' (Vierro hung)'), file=sys.stderr, flush=True)
    figures['close_ms'], close_hung = close_to_exit(clips, size, runs, env)
    print(f'{size} close to exit: {figures["close_ms"]} ms, {close_hung} hung', file=sys.stderr, flush=True)
    medians = {name: statistics.median(values) for name, values in figures.items() if values}
    return dict(medians, hung=hung, close_hung=close_hung)


def cell(figures, name, digits, unit=1):
    """A figure for the tables; none is left when every run hung."""
    return f'{figures[name] / unit:.{digits}f}' if name in figures else '-'


def ratio(figures, name, against):
    return f'{figures[name] / figures[against]:.2f}' if {name, against} <= figures.keys() else '-'


def table_row(size, *cells):
    return f'| 4 x {size} {FPS[size]} fps | ' + ' | '.join(cells) + ' |'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--sizes', default=','.join(FPS),
                        help='the rows to measure, by clip size (default: all: %(default)s)')
    args = parser.parse_args()
    sizes = args.sizes.split(',')
    if not set(sizes) <= set(FPS):
        parser.error(f'--sizes: choose from {",".join(FPS)}')
    setup()
    clip_dir = os.path.join(BUILD, 'clips')
    os.makedirs(clip_dir, exist_ok=True)
    xvfb = subprocess.Popen(['Xvfb', ':87', '-screen', '0', SCREEN, '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    env = dict(os.environ, DISPLAY=':87', QT_QPA_PLATFORM='xcb')
    env.pop('XDG_RUNTIME_DIR', None)
    try:
        rows = [(size, measure(size, args.runs, clip_dir, env)) for size in sizes]
        starts = [s for s in (startup(env) for _ in range(max(5, args.runs))) if s is not None]
    finally:
        xvfb.kill()

    print(f'\nMedians of {args.runs} runs; four clips of {SECONDS} s each row.\n')
    print('| clips | decode floor CPU s | 4 x mpv CPU s | Vierro CPU s | Vierro / mpv | Vierro / floor '
          '| 4 x mpv peak RSS MB | Vierro peak RSS MB | RSS ratio | 4 x mpv dropped frames '
          '| Vierro dropped frames | start skew ms | drop-to-laid-out ms |')
    print('|---|---|---|---|---|---|---|---|---|---|---|---|---|')
    for size, f in rows:
        print(table_row(size, cell(f, 'floor', 2), cell(f, 'mpv_cpu', 2), cell(f, 'cpu_s', 2),
                        ratio(f, 'cpu_s', 'mpv_cpu'), ratio(f, 'cpu_s', 'floor'), cell(f, 'mpv_rss', 0, 1024),
                        cell(f, 'peak_rss_kb', 0, 1024), ratio(f, 'peak_rss_kb', 'mpv_rss'),
                        cell(f, 'mpv_dropped', 0), cell(f, 'dropped', 0), cell(f, 'skew_ms', 2),
                        cell(f, 'drop_ms', 1)))
    print('\n| clips | UI timer late p99 ms | UI timer late max ms | 停止 to still picture ms '
          '| largest frame gap during a load ms | close to exit ms | runs that hung (driver, close) |')
    print('|---|---|---|---|---|---|---|')
    for size, f in rows:
        print(table_row(size, cell(f, 'stall_p99_ms', 2), cell(f, 'stall_max_ms', 1), cell(f, 'stop_ms', 1),
                        cell(f, 'load_gap_ms', 1), cell(f, 'close_ms', 1), f'{f["hung"]}, {f["close_hung"]}'))
    if starts:
        print(f'\nStart-up to the first shown window: {statistics.median(starts):.0f} ms (median of {len(starts)})')
    print(f'\nTargets: CPU ratio <= {TARGETS["cpu_ratio"]}, memory ratio <= {TARGETS["rss_ratio"]}, '
          f'skew <= {TARGETS["skew_ms"]} ms, drop-to-laid-out <= {TARGETS["drop_ms"]} ms, '
          f'start-up <= {TARGETS["startup_ms"]} ms, UI timer late p99 <= {TARGETS["stall_p99_ms"]} ms '
          f'and max <= {TARGETS["stall_max_ms"]} ms, frame gap during a load <= {TARGETS["load_gap_ms"]} ms, '
          f'close to exit <= {TARGETS["close_ms"]} ms')


if __name__ == '__main__':
    sys.exit(main())
