#!/usr/bin/env python3
"""Vierro against four standalone mpv players, in the same run, on the same clips.

Builds Vierro (Release), generates four different 20 s, 30 fps H.264+AAC clips at
640x360 and at 1280x720, starts an Xvfb, and for each size measures, as medians of
--runs runs:
  - CPU seconds (user + system) to play all four clips to their end: Vierro (the real
    main window, panes and engine, driven in-process by vierro_bench), four standalone
    `mpv --vo=x11` processes, and the decode floor (`ffmpeg -benchmark ... -f null -`);
  - peak resident memory: Vierro's process against the four players' peaks added up;
  - the start skew of 再生 and drop-to-laid-out (Vierro only);
  - start-up of the real binary to its first shown window.
Usage: bench/run_bench.py [--runs N]"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, 'build-bench')
COLOURS = ['red', 'blue', 'green', 'orange']
TARGETS = {'cpu_ratio': 1.0, 'rss_ratio': 1.0, 'skew_ms': 5.0, 'drop_ms': 50.0, 'startup_ms': 300.0}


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
    run(['cmake', '--build', BUILD, '-j', str(os.cpu_count()), '--target', 'vierro', 'vierro_bench'],
        stdout=subprocess.DEVNULL)


def make_clips(folder, size):
    clips = []
    for i, colour in enumerate(COLOURS):
        path = os.path.join(folder, f'{colour}_{size}.mp4')
        if not os.path.exists(path):
            run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y',
                 '-f', 'lavfi', '-i', f'testsrc2=s={size}:r=30:d=20',
                 '-f', 'lavfi', '-i', f'sine=frequency={330 + 110 * i}:sample_rate=48000:d=20',
                 '-vf', f'drawbox=c={colour}@0.5:t=fill,format=yuv420p',
                 '-c:v', 'libx264', '-preset', 'medium', '-g', '60', '-c:a', 'aac', '-b:a', '128k',
                 '-shortest', path])
        clips.append(path)
    return clips


def cpu_of(rusage):
    return rusage.ru_utime + rusage.ru_stime


def run_processes(commands, env):
    """Runs the commands at once; returns (CPU seconds of all, sum of their peak RSS in kB)."""
    procs = [subprocess.Popen(c, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) for c in commands]
    cpu, rss, outputs = 0.0, 0, []
    for p in procs:
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        outputs.append(p.stdout.read().decode())
        cpu += cpu_of(usage)
        rss += usage.ru_maxrss
    return cpu, rss, outputs


def decode_floor(clips, env):
    cpu, _, _ = run_processes([['ffmpeg', '-hide_banner', '-loglevel', 'error', '-benchmark',
                                '-i', c, '-f', 'null', '-'] for c in clips], env)
    return cpu


def standalone(clips, env):
    commands = [['mpv', '--no-config', '--really-quiet', '--vo=x11', '--ao=null', '--hwdec=no',
                 f'--geometry=+{(i % 2) * 660}+{(i // 2) * 400}', c] for i, c in enumerate(clips)]
    return run_processes(commands, env)[:2]


def vierro(clips, env):
    cpu, rss, out = run_processes([[os.path.join(BUILD, 'vierro_bench'), '1'] + clips], env)
    fields = dict(kv.split('=') for kv in out[0].split())
    # A run in which not all four reached their end (the driver gives up after a while)
    # measures nothing.
    if fields.get('ended') != '4':
        sys.exit(f'vierro_bench: not all four clips played to their end: {out[0].strip()!r}')
    return cpu, rss, float(fields['skew_ms']), float(fields['drop_ms'])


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    setup()
    clip_dir = os.path.join(BUILD, 'clips')
    os.makedirs(clip_dir, exist_ok=True)
    xvfb = subprocess.Popen(['Xvfb', ':87', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    env = dict(os.environ, DISPLAY=':87', QT_QPA_PLATFORM='xcb')
    env.pop('XDG_RUNTIME_DIR', None)
    try:
        rows = []
        for size in ['640x360', '1280x720']:
            clips = make_clips(clip_dir, size)
            floor, mpv_cpu, mpv_rss, v_cpu, v_rss, skew, drop = ([] for _ in range(7))
            for _ in range(args.runs):
                floor.append(decode_floor(clips, env))
                c, r = standalone(clips, env)
                mpv_cpu.append(c)
                mpv_rss.append(r)
                c, r, s, d = vierro(clips, env)
                v_cpu.append(c)
                v_rss.append(r)
                skew.append(s)
                drop.append(d)
            m = statistics.median
            rows.append((size, m(floor), m(mpv_cpu), m(v_cpu), m(mpv_rss), m(v_rss), m(skew), m(drop)))
        starts = [s for s in (startup(env) for _ in range(max(5, args.runs))) if s is not None]
    finally:
        xvfb.kill()

    print(f'\nMedians of {args.runs} runs; four clips of 20 s at 30 fps each size.\n')
    print('| clips | decode floor CPU s | 4 x mpv CPU s | Vierro CPU s | Vierro / mpv | Vierro / floor '
          '| 4 x mpv peak RSS MB | Vierro peak RSS MB | RSS ratio | start skew ms | drop-to-laid-out ms |')
    print('|---|---|---|---|---|---|---|---|---|---|---|')
    for size, floor, mc, vc, mr, vr, skew, drop in rows:
        print(f'| 4 x {size} | {floor:.2f} | {mc:.2f} | {vc:.2f} | {vc / mc:.2f} | {vc / floor:.2f} '
              f'| {mr / 1024:.0f} | {vr / 1024:.0f} | {vr / mr:.2f} | {skew:.2f} | {drop:.1f} |')
    if starts:
        print(f'\nStart-up to the first shown window: {statistics.median(starts):.0f} ms (median of {len(starts)})')
    print(f'\nTargets: CPU ratio <= {TARGETS["cpu_ratio"]}, memory ratio <= {TARGETS["rss_ratio"]}, '
          f'skew <= {TARGETS["skew_ms"]} ms, drop-to-laid-out <= {TARGETS["drop_ms"]} ms, '
          f'start-up <= {TARGETS["startup_ms"]} ms')


if __name__ == '__main__':
    sys.exit(main())
