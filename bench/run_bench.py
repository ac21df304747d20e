#!/usr/bin/env python3
"""Vierro against four standalone mpv players and the one-process mosaic of the four, in
the same run, on the same four different 20 s H.264+AAC clips, a row for each size:
640x360, 1280x720 and 1920x1080 at 30 fps, 1920x1080 at 60 fps, 3840x2160 at 30 fps.

Two rows more when asked for (--rows): mixed-sizes@30, one clip each of 640x360,
1280x720, 1920x1080 and 3840x2160 at 30 fps, in which the mosaic pads each picture with
black to its cell of the grid and so has more to draw than the other sides; and
grainy-1920x1080@30, grainy, high-motion clips encoded at a camera's 18 Mb/s (x264 makes
about 17 of it): the test picture panned across, the game of life's cells changing all
over it, and grain over both.

Every side is measured over the same stretch, from the start of playing to the end of
the four clips, with the pictures already loaded and shown at 1:1 size: Vierro from 再生
(the real main window, panes and engine, driven in-process by vierro_bench, after four
drops) to the fourth end of stream; the players from unpausing them (started paused on
their first frame) to the last one's end. Each side runs under an Xvfb of its own, and
over that stretch the benchmark takes, the same way on every side (processes.py):
  - CPU seconds, user + system, of the process(es) and of their X server, and by thread:
    CPU seconds and context switches a pane-frame by the kind of work the thread's name
    tells (engine core with its decoders, render, output, audio, demuxer, UI, X server);
  - peak memory: the sum of the processes' PSS (proportional set size), sampled every
    100 ms; a page that processes share counts once in all; with the part of it in
    mapped files (libraries), which other processes on the machine mapping the same
    files make smaller;
  - wall time, which tells whether the side kept up with real time;
  - pictures dropped: never shown, by the players' own counts (frame-drop-count and
    decoder-frame-drop-count; the mosaic's frames count four pictures), and for Vierro
    the frames that never reached the screen, beside those that did and those libmpv
    rendered for it. Each clip carries its frame number in a code along its bottom left
    edge (frame_code.h), which the driver reads back from the X server each time the
    window is drawn (pane_pictures.h), whichever way the program draws. It does so as
    the four play again from the start after the measured stretch, not during it: the
    X server's work for the reading (an event a strip drawn, a read a frame) would count
    with Vierro's X server, about 0.8 s of 13 at 1280x720.
With three floors, the four clips at once: decoding (`ffmpeg -benchmark -i CLIP -f null
-`), decoding on one thread a clip (`-threads 1`), and the whole pipeline on the display:
decoding on one thread, the conversion to RGB that Vierro's engine makes and the copy
through shared memory into a window, with nothing else (pipeline_floor.cpp). And a fourth,
of the engine: four of Vierro's engine alone (mpv with the engine's options and decoder
threads), playing the four clips over the same stretch with no picture shown, beside
what Vierro adds to it and what the pipeline floor adds to its decoding. The driver
waits for events and never polls, so nothing of its own wakes the program while it is
measured; and for Vierro alone: the start skew of 再生 (the spread of the moments the panes first showed a
new frame; a repaint of the same frame is not one), drop to laid out, how late a 1 ms
timer on the UI thread fires while the four play, 停止 to a still picture, the largest
gap between the other panes' frames while one pane loads a good and then a bad file,
and close to exit of the real binary under a window manager (close_time.sh). Last, the
start-up of the real binary to the X server's first report of drawing in its window
(startup_probe.cpp).

Then what one file costs while it is shown on a pane with 連続再生 and 自動再生 ticked,
beyond the picture it shows: CPU seconds (process + X server) over 10 s of it, and peak
memory, for a 16000x16000 still, and for a 640x360 clip with a title of 1 MB beside the
same clip without one (the cost rows: --costs; --only-costs measures those alone).

The screen (8192x8192) holds every row's window, four players and mosaic; the driver and
the players fail when a pane or a window does not show its clip at the clip's size.
Every figure is the median of --runs runs (the sides one after the other in each run, in
another order each run), with the range beside it; ratios are taken run by run, Vierro against the same run's players.
Targets (report.py) are printed beside the figures they judge, as met or missed.

It installs mpv and the X libraries its helpers are built with when they are missing.
Usage: bench/run_bench.py [--runs N] [--rows ROW,...] [--source DIR] [--baseline DIR]
                          [--play-only] [--no-costs] [--jobs N]
--source measures another checkout of the program, built with this benchmark's bench/;
--baseline measures one more beside it (in another folder of its own name), in every
run, the two taking turns: a before and after under the same load. --play-only leaves
out what comes after the four played to their end and the UI timer (停止, the loads,
the pauses, the close), --no-costs the cost rows."""
import argparse
import dataclasses
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading

import mpv_players
import report
from processes import SCREEN_HEIGHT, SCREEN_WIDTH, Stretch, XServer, cpu_seconds

BENCH = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH)
WORK = os.path.join(ROOT, 'build-bench')
COLOURS = ['red', 'blue', 'green', 'orange']
SECONDS = 20
# What a grainy clip is encoded at, Mb/s: a camera's bitrate, held near it as a camera
# holds it.
GRAINY_MBPS = 18
GRAINY_BITRATE = ['-b:v', f'{GRAINY_MBPS}M', '-maxrate', '20M', '-bufsize', '40M']


@dataclasses.dataclass(frozen=True)
class Clip:
    """One of a row's clips: its picture's size and frame rate, and whether it is grainy,
    high-motion footage at a camera's bitrate rather than the plain test picture."""
    width: int
    height: int
    fps: int
    grainy: bool = False

    @property
    def size(self):
        return self.width, self.height


# Each row's four clips, one a pane (0 and 1 on top), by the row's name. The driver counts
# one number of frames for the four, so a row's clips share a frame rate (and the tables
# one name, so they are all grainy or none).
ROWS = {'640x360@30': [Clip(640, 360, 30)] * 4, '1280x720@30': [Clip(1280, 720, 30)] * 4,
        '1920x1080@30': [Clip(1920, 1080, 30)] * 4, '1920x1080@60': [Clip(1920, 1080, 60)] * 4,
        '3840x2160@30': [Clip(3840, 2160, 30)] * 4,
        'mixed-sizes@30': [Clip(640, 360, 30), Clip(1280, 720, 30), Clip(1920, 1080, 30), Clip(3840, 2160, 30)],
        'grainy-1920x1080@30': [Clip(1920, 1080, 30, grainy=True)] * 4}
# Measured only when asked for (--rows): with them a whole run takes some 40 % longer.
OPT_IN_ROWS = ['mixed-sizes@30', 'grainy-1920x1080@30']
# What a file shown costs (vierro_bench show): how long each is measured, and the files.
COST_SECONDS = 10
COST_ROWS = ['still 16000x16000', 'clip with a 1 MB title', 'the clip without it']
# A run of the driver takes well under two minutes; one that goes on this long hangs.
HANG_SECONDS = 400
# The moves (--moves): how many of each from random frames, on the engine alone's side
# too (vierro_bench.cpp makes kMoveTrials), and where their random frames come from.
MOVE_TRIALS = 10
MOVE_SEED = 20270104
# The frame code's blocks, as frame_code.h reads them.
CODE_BLOCK = 16
CODE_BITS = 12
TARGETS = ['vierro', 'vierro_bench', 'bench_drag_source', 'startup_probe', 'pipeline_floor', 'screen_frames']
# What the comparison and the helpers need besides what the tests do.
PACKAGES = ['mpv', 'libxcb1-dev', 'libxcb-damage0-dev', 'libxdamage-dev', 'libavformat-dev', 'libswscale-dev']


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def source_tree(source):
    """The tree to build: the source itself when it is this checkout, else a copy of it
    with this benchmark's bench/ in place of its own."""
    if source == ROOT:
        return ROOT, os.path.join(WORK, 'build')
    name = os.path.basename(source.rstrip('/')) or 'source'
    copy = os.path.join(WORK, 'sources', name)
    shutil.rmtree(copy, ignore_errors=True)
    def not_sources(folder, names):
        """The checkout's history and its build trees (build*/ at its top)."""
        return [n for n in names if n == '.git' or (folder == source and n.startswith('build')
                                                     and os.path.isdir(os.path.join(folder, n)))]

    # copy2 keeps the files' times, so an unchanged file is not built again.
    shutil.copytree(source, copy, ignore=not_sources, symlinks=True)
    shutil.rmtree(os.path.join(copy, 'bench'), ignore_errors=True)
    shutil.copytree(BENCH, os.path.join(copy, 'bench'), ignore=shutil.ignore_patterns('__pycache__'))
    return copy, os.path.join(WORK, 'builds', name)


def setup(source, jobs):
    """Builds the program and the benchmark's helpers from the source; their folder."""
    run([os.path.join(ROOT, 'tools', 'setup-deps.sh'), '--tests'])
    missing = [p for p in PACKAGES if subprocess.run(['dpkg-query', '-W', '-f=${Status}', p], capture_output=True,
                                                      text=True).stdout != 'install ok installed']
    if missing:
        sudo = [] if os.geteuid() == 0 else ['sudo']
        run(sudo + ['apt-get', 'install', '-y', '-qq', '--no-install-recommends'] + missing,
            stdout=subprocess.DEVNULL)
    tree, build = source_tree(source)
    run(['cmake', '-S', tree, '-B', build, '-DCMAKE_BUILD_TYPE=Release', '-DVIERRO_TESTS=OFF'],
        stdout=subprocess.DEVNULL)
    run(['cmake', '--build', build, '-j', str(jobs), '--target'] + TARGETS, stdout=subprocess.DEVNULL)
    return build


def frame_code(fps):
    """A video of the frame code alone (see frame_code.h): along its row of blocks, one
    white and one black, then the frame number's bits, least significant first."""
    bits = (f"st(0,floor(X/{CODE_BLOCK}));if(eq(ld(0),0),255,if(eq(ld(0),1),0,"
            f"255*mod(floor(N/pow(2,ld(0)-2)),2)))")
    return (f"color=c=black:s={(2 + CODE_BITS) * CODE_BLOCK}x{CODE_BLOCK}:r={fps}:d={SECONDS},"
            f"format=gray,geq=lum='{bits}'")


def picture(clip):
    """The clip's picture, before its tint and its code, as lavfi makes it: the test
    picture; or, grainy, the test picture panned across as by a hand-held camera, blended
    with the game of life's cells, which change all over it every frame, under grain that
    changes every frame too."""
    if not clip.grainy:
        return f'testsrc2=s={clip.width}x{clip.height}:r={clip.fps}:d={SECONDS}'
    larger = f'testsrc2=s={clip.width * 4 // 3}x{clip.height * 4 // 3}:r={clip.fps}:d={SECONDS}'
    pan = f"crop={clip.width}:{clip.height}:x='(iw-ow)/2*(1+sin(2*PI*t/4))':y='(ih-oh)/2*(1+cos(2*PI*t/3))'"
    cells = (f'life=s={clip.width}x{clip.height}:r={clip.fps}:seed=1:ratio=0.3:mold=25:life_color=white:'
             'death_color=black:mold_color=gray')
    return (f'{larger},{pan},format=yuv420p[panned];{cells},format=yuv420p[cells];'
            '[panned][cells]blend=all_mode=average:shortest=1,noise=alls=20:allf=t+u[out0]')


def make_clips(folder, row):
    """The row's four clips: a picture (picture()) with a tint of its own, its frame number
    in a code along the bottom left edge, and a tone."""
    clips = []
    for i, (colour, clip) in enumerate(zip(COLOURS, ROWS[row])):
        kind = '_grainy' if clip.grainy else ''
        path = os.path.join(folder, f'{colour}_{clip.width}x{clip.height}_{clip.fps}{kind}_numbered.mp4')
        if not os.path.exists(path):
            run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y',
                 '-f', 'lavfi', '-i', picture(clip),
                 '-f', 'lavfi', '-i', f'sine=frequency={330 + 110 * i}:sample_rate=48000:d={SECONDS}',
                 '-f', 'lavfi', '-i', frame_code(clip.fps),
                 '-filter_complex', f'[0:v]drawbox=c={colour}@0.5:t=fill[tinted];'
                                    '[tinted][2:v]overlay=x=0:y=H-h,format=yuv420p[video]',
                 '-map', '[video]', '-map', '1:a',
                 '-c:v', 'libx264', '-preset', 'medium', '-g', '60', '-threads', '8',
                 *(GRAINY_BITRATE if clip.grainy else []),
                 '-c:a', 'aac', '-b:a', '128k', '-shortest', path + '.part.mp4'])
            os.replace(path + '.part.mp4', path)
        clips.append(path)
    return clips


def make_bad_file(folder, clip):
    """A clip cut off after its first 64 KiB, before the index mpv needs to open it."""
    path = os.path.join(folder, 'truncated.mp4')
    with open(clip, 'rb') as whole, open(path, 'wb') as cut:
        cut.write(whole.read(64 * 1024))
    return path


def ffmpeg(*args):
    run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y', *args])


def make_cost_files(folder):
    """The files of the cost rows, by row, made once: the still, and a 20 s clip with and
    without a title of 1 MB (in Matroska's tags)."""
    files = dict(zip(COST_ROWS, (os.path.join(folder, name) for name in
                                 ('still_16000x16000.png', 'titled_1MB.mkv', 'untitled.mkv'))))
    still, titled, untitled = files.values()
    if not os.path.exists(still):
        ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=1000x1000,scale=16000:16000:flags=neighbor', '-frames:v', '1',
               still + '.part.png')
        os.replace(still + '.part.png', still)
    if not os.path.exists(titled):
        ffmpeg('-f', 'lavfi', '-i', f'testsrc2=s=640x360:r=30:d={SECONDS}', '-f', 'lavfi',
               '-i', f'sine=frequency=440:sample_rate=48000:d={SECONDS}', '-c:v', 'libx264', '-preset', 'fast',
               '-c:a', 'aac', untitled + '.part.mkv')
        os.replace(untitled + '.part.mkv', untitled)
        metadata = os.path.join(folder, 'title.txt')
        with open(metadata, 'w') as out:
            out.write(';FFMETADATA1\ntitle=' + 'a long title ' * (1024 * 1024 // 13) + '\n')
        ffmpeg('-i', untitled, '-i', metadata, '-map_metadata', '1', '-c', 'copy', titled + '.part.mkv')
        os.replace(titled + '.part.mkv', titled)
    return files


# The driver's marks of a stretch's start, and of its end with the start it ends and
# the prefix of its figures' names.
STRETCH_MARKS = {'play', 'paused'}
STRETCH_ENDS = {'ended': ('play', ''), 'paused-ended': ('paused', 'paused_')}


def run_driver(build, arguments, xserver, stderr):
    """Runs vierro_bench with the arguments under the X server, answering its marks
    (mark=play starts the stretch, mark=ended stops it; mark=paused and
    mark=paused-ended another, whose figures are named paused_...): its exit status (-9:
    killed as hung), the stretches' figures (processes.Stretch) by name, and its other
    lines."""
    home = tempfile.mkdtemp()
    proc = subprocess.Popen([os.path.join(build, 'vierro_bench')] + arguments, env=dict(xserver.env, HOME=home),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, text=True)
    # A hung one is killed, since it may not take SIGTERM; its pipe then ends.
    watchdog = threading.Timer(HANG_SECONDS, proc.kill)
    watchdog.start()
    stretches, figures, lines = {}, {}, []
    try:
        for line in proc.stdout:
            mark = line.strip().removeprefix('mark=')
            if mark in STRETCH_MARKS:
                stretches[mark] = Stretch([proc.pid], xserver)
                stretches[mark].start()
            elif mark in STRETCH_ENDS:
                started, prefix = STRETCH_ENDS[mark]
                taken = stretches.pop(started).stop()
                figures.update(taken if not prefix else {prefix + k: v for k, v in taken.items() if k != 'threads'})
            else:
                lines.append(line)
                continue
            proc.stdin.write('\n')
            proc.stdin.flush()
        proc.wait()
    finally:
        watchdog.cancel()
        for stretch in stretches.values():
            stretch.abandon()
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(home, ignore_errors=True)
    return proc.returncode, figures, lines


def show_cost(build, path, xserver):
    """The stretch's figures (processes.Stretch) of the driver showing one file, and the
    ends of stream that came meanwhile (vierro_bench show)."""
    status, figures, lines = run_driver(build, ['show', str(COST_SECONDS), path], xserver, subprocess.DEVNULL)
    # Showing one file, where a thread's time goes is not asked.
    figures.pop('threads', None)
    for line in lines:
        if line.startswith('ends='):
            figures['ends'] = float(line.split('=')[1])
    if status != 0 or 'cpu_s' not in figures or 'ends' not in figures:
        sys.exit(f'vierro_bench show {path} failed ({status})')
    figures['cores'] = figures['cpu_s'] / figures['wall_s']
    return figures


def measure_costs(build, runs, clip_dir):
    """The cost rows' figures: by row, by name, a list of one value a run."""
    files = make_cost_files(clip_dir)
    taken = {row: {} for row in COST_ROWS}
    for run_number in range(1, runs + 1):
        for row in COST_ROWS:
            with XServer() as xserver:
                figures = show_cost(build, files[row], xserver)
            print(f'{row} run {run_number}: ' + ' '.join(f'{k}={v:g}' for k, v in figures.items()), file=sys.stderr,
                  flush=True)
            for name, value in figures.items():
                taken[row].setdefault(name, []).append(value)
    return list(taken.items())


def decode_floor(clips):
    """CPU seconds of ffmpeg decoding the four clips, at once, to nothing, on as many
    threads as it takes."""
    return sum(waited([['ffmpeg', '-hide_banner', '-loglevel', 'error', '-benchmark', '-i', c, '-f', 'null', '-']
                       for c in clips], 'ffmpeg could not decode a clip'))


def waited(commands, failure, **kw):
    """Runs the commands at once: the CPU seconds of each; fails with the words given
    when one fails."""
    procs = [subprocess.Popen(command, stdout=subprocess.PIPE, text=True, **kw) for command in commands]
    cpu = []
    for proc in procs:
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode:
            sys.exit(f'{failure}: {proc.args}')
        proc.output = proc.stdout.read()
        cpu.append(usage.ru_utime + usage.ru_stime)
    return cpu


def pipeline_decoding(build, clips, row):
    """CPU seconds of the pipeline floor's own decoding of the four clips at once, with no
    conversion and no copy: what the pipeline floor pays beyond it is its pictures'."""
    return sum(waited([[os.path.join(build, 'pipeline_floor'), '--decode-only', clip] for clip in clips],
                      'pipeline_floor could not decode a clip'))


def pipeline_floor(build, clips, row, xserver):
    """CPU seconds, the four processes' and their X server's, of pipeline_floor showing
    the four clips at once, each in a window of its own where the players show theirs."""
    x_before = cpu_seconds(xserver.pid)
    procs = [subprocess.Popen([os.path.join(build, 'pipeline_floor'), path, str(x), str(y)], env=xserver.env,
                              stdout=subprocess.PIPE, text=True)
             for path, (x, y) in zip(clips, mpv_players.positions(sizes(row)))]
    cpu = 0.0
    for proc, clip in zip(procs, ROWS[row]):
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode or proc.stdout.read().strip() != f'frames={SECONDS * clip.fps}':
            sys.exit(f'pipeline_floor did not show all of {proc.args[1]}')
        cpu += usage.ru_utime + usage.ru_stime
    return cpu + cpu_seconds(xserver.pid) - x_before


def vierro(build, clips, row, bad, xserver, play_only=False, moves=False):
    """The driver's figures (see vierro_bench.cpp) with its stretch's (processes.Stretch),
    by name; None if the program hung. Play only: to the end and the UI timer, nothing
    after; moves: the keys' moves too."""
    log = tempfile.TemporaryFile()
    fps = ROWS[row][0].fps
    arguments = (['--play-only'] * play_only + ['--moves', str(fps)] * moves
                 + [str(SECONDS * fps), sizes_argument(row), bad] + clips)
    status, figures, lines = run_driver(build, arguments, xserver, log)
    if status == -9:
        return None
    result = next((line for line in reversed(lines) if line.startswith('drop_ms=')), '')
    log.seek(0)
    if status != 0 or not result or 'cpu_s' not in figures:
        sys.exit(f'vierro_bench failed ({status}): {log.read().decode(errors="replace")[-1000:]}')
    figures.update({k: float(v) for k, v in (kv.split('=') for kv in result.split())})
    # The watch of the panes is the benchmark's, not the program's.
    figures['cpu_s'] -= figures['watch_cpu_s']
    # A run in which not all four reached their end (the driver gives up after a while)
    # measures nothing.
    if figures['ended'] != 4:
        sys.exit(f'vierro_bench: not all four clips played to their end: {result}')
    return figures


def close_to_exit(build, clips, row, runs):
    """Milliseconds from the window manager's close to the end of the real binary, one a run
    that ended, and how many runs hung."""
    env = dict(os.environ, VIERRO=os.path.join(build, 'vierro'), ARTIFACTS=os.path.join(WORK, 'artifacts'),
               DRAG_SOURCE=os.path.join(build, 'bench_drag_source'), CLIPS=os.path.dirname(clips[0]),
               QT_QPA_PLATFORM='xcb')
    env.pop('DISPLAY', None)
    env.pop('XDG_RUNTIME_DIR', None)
    out = subprocess.run([os.path.join(ROOT, 'tools', 'under-xvfb.sh'), f'{SCREEN_WIDTH}x{SCREEN_HEIGHT}', 'bash',
                          os.path.join(BENCH, 'close_time.sh'), str(runs), sizes_argument(row)] + clips,
                         env=env, capture_output=True, text=True)
    times = [line.split('=')[1] for line in out.stdout.splitlines() if line.startswith('close_ms=')]
    if out.returncode != 0 or len(times) != runs:
        sys.exit(f'close_time.sh: {out.stdout[-300:]}{out.stderr[-300:]}')
    return [float(t) for t in times if t != 'hung'], times.count('hung')


def startup(build, runs):
    """Milliseconds from starting the real binary to its window on the screen, and to the
    X server's first report of drawing in it, a list each; under an X server of its own
    (startup_probe.cpp; bench/startup_time.sh takes the steps between)."""
    mapped, painted = [], []
    with XServer() as xserver:
        for _ in range(runs):
            home = tempfile.mkdtemp()
            out = subprocess.run([os.path.join(build, 'startup_probe'), os.path.join(build, 'vierro')],
                                 env=dict(xserver.env, HOME=home), capture_output=True, text=True)
            shutil.rmtree(home, ignore_errors=True)
            if out.returncode != 0:
                sys.exit(f'startup_probe: {out.stderr.strip()}')
            fields = dict(kv.split('=') for kv in out.stdout.split())
            mapped.append(float(fields['map_ms']))
            painted.append(float(fields['paint_ms']))
    return mapped, painted


def measure(build, row, runs, clip_dir, baseline=None, play_only=False, moves=False):
    """The figures of the runs for one row, by name: a list of one value a run; with a
    baseline build, its figures too, by the same names after "baseline_". Play only: the
    driver plays to the end and takes the UI timer, and no close is measured. Moves: the
    keys' moves, beside four of the engine alone making the same moves."""
    clips = make_clips(clip_dir, row)
    bad = make_bad_file(clip_dir, clips[0])
    fps = ROWS[row][0].fps
    sides = [('players', lambda x: mpv_players.standalone(clips, sizes(row), x)),
             ('like', lambda x: mpv_players.standalone(clips, sizes(row), x, fps)),
             ('mosaic', lambda x: mpv_players.mosaic(clips, sizes(row), x)),
             ('engine', lambda x: mpv_players.engines(clips, sizes(row), fps, x)),
             ('vierro', lambda x: vierro(build, clips, row, bad, x, play_only, moves))]
    if moves:
        sides.append(('engine_moves', lambda x: mpv_players.moves(clips, sizes(row), fps, x,
                                                                  os.path.join(build, 'screen_frames'),
                                                                  MOVE_TRIALS, MOVE_SEED)))
    if baseline:
        sides.append(('baseline', lambda x: vierro(baseline, clips, row, bad, x, play_only, moves)))
    taken, hung = {}, 0
    for run_number in range(1, runs + 1):
        figures = {'load': os.getloadavg()[0], 'floor': decode_floor(clips),
                   'pipeline_decoding': pipeline_decoding(build, clips, row)}
        with XServer() as xserver:
            figures['pipeline_floor'] = pipeline_floor(build, clips, row, xserver)
        # Each run in another order, so that a machine getting busier or quieter does not
        # favour one side.
        got = {}
        for name, side in sides[run_number % len(sides):] + sides[:run_number % len(sides)]:
            with XServer() as xserver:
                got[name] = side(xserver)
        for side, figures_of_side in got.items():
            if figures_of_side and 'threads' in figures_of_side:
                figures.update(thread_figures(figures_of_side.pop('threads'), side, row))
        played = got['vierro']
        hung += played is None
        for side in ('players', 'like', 'mosaic', 'engine'):
            figures.update(renamed(got[side], f'{side}_'))
        if moves:
            figures.update({f'engine_{move}_ms': statistics.median(times)
                            for move, times in got['engine_moves'].items()})
        # The least Vierro could cost with this engine: the engine alone, and its pictures
        # converted and copied to the screen for what the pipeline floor pays for them
        # beyond its own decoding.
        figures['floor_pictures'] = figures['pipeline_floor'] - figures['pipeline_decoding']
        least = figures['engine_cpu'] + figures['floor_pictures']
        figures.update(engine_vs_players=figures['engine_cpu'] / figures['players_cpu'],
                       least_vs_players=least / figures['players_cpu'], least_vs_like=least / figures['like_cpu'],
                       like_vs_players=figures['like_cpu'] / figures['players_cpu'])
        if played:
            figures.update(driver_figures(played))
            figures.update(cpu_vs_players=figures['cpu'] / figures['players_cpu'],
                           cpu_vs_like=figures['cpu'] / figures['like_cpu'],
                           cpu_vs_mosaic=figures['cpu'] / figures['mosaic_cpu'],
                           cpu_vs_floor=figures['cpu'] / figures['floor'],
                           cpu_vs_pipeline=figures['cpu'] / figures['pipeline_floor'],
                           cpu_vs_least=figures['cpu'] / least,
                           over_engine=figures['cpu'] - figures['engine_cpu'],
                           pss_vs_players=figures['pss'] / figures['players_pss'],
                           pss_vs_mosaic=figures['pss'] / figures['mosaic_pss'])
            if moves:
                figures.update({f'{move}_over_engine_ms': figures[f'{move}_ms'] - figures[f'engine_{move}_ms']
                                for move in mpv_players.MOVES})
        if got.get('baseline'):
            figures.update({f'baseline_{k}': v for k, v in driver_figures(got['baseline']).items()})
            figures['baseline_cpu_vs_players'] = figures['baseline_cpu'] / figures['players_cpu']
            figures['baseline_cpu_vs_like'] = figures['baseline_cpu'] / figures['like_cpu']
            if played:
                figures['cpu_vs_baseline'] = figures['cpu'] / figures['baseline_cpu']
        # Each run as it ends, so that a long run shows progress and how far runs differ.
        print(f'{row} run {run_number}: ' + ' '.join(f'{name}={value:g}' for name, value in figures.items()
                                                     if ':' not in name)
              + ('' if played else ' (Vierro hung)'), file=sys.stderr, flush=True)
        for name, value in figures.items():
            taken.setdefault(name, []).append(value)
    # A close of each build in turn, run by run.
    close_hung = 0
    trees = [('', build)] + ([('baseline_', baseline)] if baseline else [])
    for run_number in range(0 if play_only else runs):
        for prefix, tree in trees if run_number % 2 == 0 else trees[::-1]:
            times, hung_now = close_to_exit(tree, clips, row, 1)
            taken.setdefault(prefix + 'close_ms', []).extend(times)
            close_hung += hung_now if not prefix else 0
    if not play_only:
        print(f'{row} close to exit: {taken["close_ms"]} ms, {close_hung} hung', file=sys.stderr, flush=True)
    return dict(taken, hung=hung, close_hung=close_hung)


class Busy:
    """Programs that keep a core busy each, as other work on the machine would, on the
    cores the benchmark runs on, for as long as the context lasts."""

    def __init__(self, count):
        self.procs = [subprocess.Popen([sys.executable, '-c', 'while True: pass']) for _ in range(count)]

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for proc in self.procs:
            proc.kill()
            proc.wait()


# What a side's stretch calls its figures, and what the report calls them.
FIGURE_NAMES = {'cpu_s': 'cpu', 'x_cpu_s': 'x_cpu', 'pss_mb': 'pss', 'pss_files_mb': 'pss_files', 'wall_s': 'wall',
                'dropped_pictures': 'dropped'}


def thread_figures(table, side, row):
    """A side's CPU seconds and context switches by kind of thread (processes.by_kind) as
    figures: SIDE_cpu:KIND in seconds, SIDE_switches:KIND a pane-frame (one frame of one
    of the four clips)."""
    pane_frames = sum(SECONDS * clip.fps for clip in ROWS[row])
    figures = {}
    for kind, (cpu, switches) in table.items():
        figures[f'{side}_cpu:{kind}'] = cpu
        figures[f'{side}_switches:{kind}'] = switches / pane_frames
    return figures


def driver_figures(played):
    """The figures of a run of the driver (vierro()) by the report's names."""
    return dict(renamed(played, ''), **{k: v for k, v in played.items() if k not in FIGURE_NAMES})


def renamed(side_figures, prefix):
    return {prefix + FIGURE_NAMES[k]: v for k, v in side_figures.items() if k in FIGURE_NAMES}


def sizes(row):
    """The row's pictures' sizes, (width, height) a pane."""
    return [clip.size for clip in ROWS[row]]


def sizes_argument(row):
    """The row's pictures' sizes as the driver and close_time.sh take them: W0xH0,...,W3xH3."""
    return ','.join(f'{width}x{height}' for width, height in sizes(row))


def label(row):
    """What the tables call the row: its pictures' sizes (one for four alike), frame rate and,
    for grainy clips, the bitrate they were encoded at."""
    first = ROWS[row][0]
    kind = 'grainy ' if first.grainy else ''
    if len(set(sizes(row))) == 1:
        pictures = f'4 × {kind}{first.width}x{first.height}'
    else:
        pictures = kind + ' + '.join(f'{width}x{height}' for width, height in sizes(row))
    bitrate = f', x264 at {GRAINY_MBPS} Mb/s' if first.grainy else ''
    return f'{pictures} {first.fps} fps{bitrate}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--rows', '--sizes', default=','.join(row for row in ROWS if row not in OPT_IN_ROWS),
                        help=f'the rows to measure, by name (default: %(default)s; also {",".join(OPT_IN_ROWS)})')
    parser.add_argument('--source', default=ROOT,
                        help='the checkout of the program to measure (default: this one)')
    parser.add_argument('--jobs', type=int, default=8, help='parallel jobs of the build (default: %(default)s)')
    parser.add_argument('--only-costs', action='store_true', help='measure the cost rows alone')
    parser.add_argument('--no-costs', action='store_true', help='leave the cost rows out')
    parser.add_argument('--play-only', action='store_true',
                        help='Vierro plays to the end and takes the UI timer only: no 停止, load, pauses or close')
    parser.add_argument('--baseline',
                        help='another checkout of the program, measured beside it in every run and every close '
                             '(the two take turns): a before and after')
    parser.add_argument('--moves', action='store_true',
                        help="the keys' seek and frame steps, beside four of the engine alone making the same, and "
                             'twice the speed')
    parser.add_argument('--busy', type=int, default=0,
                        help='keep this many programs busy beside it the whole time, on the cores it runs on')
    args = parser.parse_args()
    # Stopped, it ends its players, programs and X servers on its way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('stopped'))
    rows = args.rows.split(',')
    if not set(rows) <= set(ROWS):
        parser.error(f'--rows: choose from {",".join(ROWS)}')
    source = os.path.abspath(args.source)
    build = setup(source, args.jobs)
    clip_dir = os.path.join(WORK, 'clips')
    os.makedirs(clip_dir, exist_ok=True)
    baseline = setup(os.path.abspath(args.baseline), args.jobs) if args.baseline else None
    costs = [] if args.no_costs else measure_costs(build, args.runs, clip_dir)
    if args.only_costs:
        print(f'\n{source}: medians of {args.runs} runs (min–max in brackets).\n')
        print(report.cost_table(costs, COST_SECONDS))
        return 0
    with Busy(args.busy):
        measured = [(row, measure(build, row, args.runs, clip_dir, baseline, args.play_only, args.moves))
                    for row in rows]
        mapped, painted = startup(build, max(5, args.runs))
    loads = [load for _, f in measured for load in f['load']]
    cores = sorted(os.sched_getaffinity(0))

    print(f'\n{source}: medians of {args.runs} runs (min–max in brackets); four clips of {SECONDS} s each row; '
          f'on {len(cores)} of the machine\'s {os.cpu_count()} cores ({report.core_list(cores)})'
          + (f', beside {args.busy} busy programs on them' if args.busy else '')
          + f'; machine load (1 min average, all cores) at the runs\' start {min(loads):.1f}–{max(loads):.1f}, '
          'by run in the first table.\n')
    print(report.tables(measured, label))
    if baseline:
        print(report.baseline_table(measured, label, os.path.abspath(args.baseline)))
    if costs:
        print(report.cost_table(costs, COST_SECONDS))
    print(f'Start-up to the first painted window: {report.spread(painted, 0)} ms, '
          f'{report.verdict(statistics.median(painted), report.target("startup_ms"))} '
          f'(window on the screen: {report.spread(mapped, 0)} ms; {len(painted)} starts)')


if __name__ == '__main__':
    sys.exit(main())
