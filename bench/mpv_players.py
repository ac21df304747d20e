"""The anchors Vierro is measured against, on the same clips and over the same stretch:
four standalone `mpv --vo=x11` players side by side, and the one-process mosaic of the
four (`--lavfi-complex` with hstack and vstack, the four sounds mixed; a picture smaller
than its cell of the grid padded with black to it); and, as a floor, four of Vierro's
engine alone, playing with nothing shown (`--vo=null`). Each starts paused
on its first frame with its window at 1:1 size, as Vierro's panes are after their drops;
the stretch runs from unpausing them to the moment the last one reached its end
(--keep-open holds each there), and each player's own counts of dropped frames are read
over its IPC socket."""
import json
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from processes import Stretch

MPV = ['mpv', '--no-config', '--terminal=no', '--vo=x11', '--ao=null', '--hwdec=no', '--pause',
       '--keep-open=yes']
# Gaps between the standalone players' windows.
GAP_X, GAP_Y = 20, 40
# Loading takes well under a second; playing a clip of 20 s that takes this long hangs.
LOAD_TIMEOUT_S = 20
PLAY_TIMEOUT_S = 240
# What mpv's X11 output logs when it sends its pictures through the socket instead of
# sharing memory with the X server (on a display it takes for a remote one).
NO_SHARED_MEMORY = 'Not using SHM'
# As the driver lets Vierro's window settle after the drops.
SETTLE_S = 0.3
# What Vierro's engine plays a clip with, of what its CPU depends on (mediaengine.cpp):
# no scripts and none of the files beside the clip, its demuxer's buffers; the null
# sound output, which it falls back to where there is no sound device, as here. After
# MPV's options, so that its output is the one taken.
ENGINE = ['--vo=null', '--load-scripts=no', '--osc=no', '--ytdl=no', '--input-default-bindings=no',
          '--sub-auto=no', '--audio-file-auto=no', '--demuxer-max-bytes=4MiB', '--demuxer-max-back-bytes=2MiB']
# One decoder thread for each 1920x1080 at 60 fps of pixels, up to four (DecoderThreadsFor).
PIXELS_A_THREAD = 1920 * 1080 * 60
MOST_THREADS = 4


class Ipc:
    """A client of one player's JSON IPC socket: requests and their replies, and whether
    the player has reached its end (once eof-reached is observed)."""

    def __init__(self, path, proc):
        deadline = time.monotonic() + LOAD_TIMEOUT_S
        self.sock = socket.socket(socket.AF_UNIX)
        while True:
            try:
                self.sock.connect(path)
                break
            except (FileNotFoundError, ConnectionRefusedError):
                if proc.poll() is not None or time.monotonic() > deadline:
                    sys.exit(f'mpv did not open its IPC socket: {proc.args}')
                time.sleep(0.01)
        self.ended = threading.Event()
        self._replies = {}
        self._replied = threading.Condition()
        self._next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.sock.makefile('rb'):
            message = json.loads(line)
            if 'event' not in message:
                with self._replied:
                    self._replies[message.get('request_id')] = message
                    self._replied.notify_all()
            elif message.get('name') == 'eof-reached' and message.get('data') is True:
                self.ended.set()

    def send(self, *command):
        self._next_id += 1
        self.sock.sendall(json.dumps({'command': list(command), 'request_id': self._next_id}).encode() + b'\n')
        return self._next_id

    def reply(self, request_id):
        with self._replied:
            if not self._replied.wait_for(lambda: request_id in self._replies, LOAD_TIMEOUT_S):
                sys.exit('mpv did not answer over IPC')
            return self._replies.pop(request_id)

    def get(self, name, default=None):
        """A property's value, or the default when the player has none by that name."""
        answer = self.reply(self.send('get_property', name))
        return answer.get('data') if answer.get('error') == 'success' else default


def wait_shown(ipc, number, window):
    """Waits until the player's window is up at the size it must show its picture at, and
    fails unless all of it is on the screen."""
    x, y, width, height = window
    deadline = time.monotonic() + LOAD_TIMEOUT_S
    shown = None
    while time.monotonic() < deadline:
        shown = ipc.get('osd-dimensions') if ipc.get('vo-configured') else None
        if shown and (shown['w'], shown['h']) == (width, height):
            break
        time.sleep(0.02)
    else:
        sys.exit(f'mpv player {number} did not show its picture at {width}x{height}: it shows {shown}')
    screen = ipc.get('display-width'), ipc.get('display-height')
    if None in screen or x + width > screen[0] or y + height > screen[1]:
        sys.exit(f'mpv player {number}\'s window {width}x{height}+{x}+{y} is not all on the {screen} screen')


def wait_loaded(ipc, number, _):
    """Waits until a player with no window has its first frame."""
    deadline = time.monotonic() + LOAD_TIMEOUT_S
    while not ipc.get('vo-configured'):
        if time.monotonic() > deadline:
            sys.exit(f'mpv engine {number} did not load its clip')
        time.sleep(0.02)


def play(players, xserver, ready=wait_shown):
    """Plays each player, given as (mpv's arguments, its window: x, y, width, height at
    which it must show its picture), from unpaused to its end, once ready() says it shows
    its first frame; the stretch's figures (see processes.Stretch) and the frames the
    players dropped by their own count."""
    folder = tempfile.mkdtemp()
    procs = []
    try:
        ipcs = start(players, xserver, folder, procs)
        for number, (ipc, (_, window)) in enumerate(zip(ipcs, players)):
            ready(ipc, number, window)
        time.sleep(SETTLE_S)
        for ipc in ipcs:
            ipc.reply(ipc.send('observe_property', 1, 'eof-reached'))
        stretch = Stretch([proc.pid for proc in procs], xserver)
        stretch.start()
        unpaused = [ipc.send('set_property', 'pause', False) for ipc in ipcs]
        for ipc, request in zip(ipcs, unpaused):
            ipc.reply(request)
        deadline = time.monotonic() + PLAY_TIMEOUT_S
        for ipc in ipcs:
            if not ipc.ended.wait(max(0.0, deadline - time.monotonic())):
                sys.exit(f'mpv did not reach the end of its clip within {PLAY_TIMEOUT_S} s')
        figures = stretch.stop()
        # The mosaic has no decoder of its own, so no count of the decoder's drops.
        figures['dropped_frames'] = sum(ipc.get('frame-drop-count', 0) + ipc.get('decoder-frame-drop-count', 0)
                                        for ipc in ipcs)
        quit_all(ipcs, procs, folder, xserver.env['DISPLAY'])
        return figures
    finally:
        end(procs, folder)


def start(players, xserver, folder, procs):
    """Starts each player, given as (mpv's arguments, its window's x, y, ...), with its
    IPC socket and its log in the folder, adding their processes to procs; their IPC
    clients."""
    for number, (arguments, (x, y, *_)) in enumerate(players):
        procs.append(subprocess.Popen(MPV + [f'--input-ipc-server={folder}/{number}.sock', f'--geometry=+{x}+{y}',
                                             f'--log-file={folder}/{number}.log'] + arguments,
                                      env=xserver.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    return [Ipc(f'{folder}/{number}.sock', proc) for number, proc in enumerate(procs)]


def quit_all(ipcs, procs, folder, display):
    """Ends the players, and fails when any of them showed its pictures without sharing
    memory with the X server, by its own log: it then measured the socket, not the
    player."""
    for ipc in ipcs:
        ipc.send('quit')
    for proc in procs:
        proc.wait(timeout=LOAD_TIMEOUT_S)
    for number, proc in enumerate(procs):
        with open(f'{folder}/{number}.log', errors='replace') as log:
            if NO_SHARED_MEMORY in log.read():
                sys.exit(f'mpv player {number} showed its pictures without shared memory ("{NO_SHARED_MEMORY}" '
                         f'in its log) on display {display}: not measured')


def end(procs, folder):
    for proc in procs:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    shutil.rmtree(folder, ignore_errors=True)


def grid(sizes):
    """The 2x2 grid of pictures of these sizes (width, height; the first two on top), laid
    out as Vierro lays out its panes: the widths of its two columns, each its wider
    picture's, and the heights of its two rows, each its taller picture's."""
    return ([max(sizes[0][0], sizes[2][0]), max(sizes[1][0], sizes[3][0])],
            [max(sizes[0][1], sizes[1][1]), max(sizes[2][1], sizes[3][1])])


def positions(sizes):
    """Where the four windows of pictures of these sizes go on the screen, two by two in
    their grid with gaps between: their top left corners."""
    widths, heights = grid(sizes)
    return [((i % 2) * (widths[0] + GAP_X), (i // 2) * (heights[0] + GAP_Y)) for i in range(4)]


def engine_threads(width, height, fps):
    """The decoder threads Vierro's engine takes for a clip (DecoderThreadsFor)."""
    return min(MOST_THREADS, max(1, -(-width * height * fps // PIXELS_A_THREAD)))


def standalone(clips, sizes, xserver, fps=None):
    """Four players side by side, a clip each, of the pictures' sizes; their dropped frames
    are pictures. As a user runs them, with mpv's own decoder threads; given the clips'
    frame rate, like for like: each decoding on as many threads as Vierro's engine takes
    for its clip."""
    players = []
    for clip, size, (x, y) in zip(clips, sizes, positions(sizes)):
        threads = [f'--vd-lavc-threads={engine_threads(*size, fps)}'] if fps else []
        players.append((threads + [clip], (x, y, *size)))
    figures = play(players, xserver)
    figures['dropped_pictures'] = figures.pop('dropped_frames')
    return figures


def engines(clips, sizes, fps, xserver):
    """Four of Vierro's engine alone, a clip each, decoding on as many threads as the
    engine takes for the clip and keeping time as it plays, with no picture shown: what
    the engine costs Vierro before any picture is converted or copied to the screen."""
    players = [(ENGINE + [f'--vd-lavc-threads={engine_threads(width, height, fps)}', clip], (0, 0, width, height))
               for clip, (width, height) in zip(clips, sizes)]
    figures = play(players, xserver, ready=wait_loaded)
    figures['dropped_pictures'] = figures.pop('dropped_frames')
    return figures


def mosaic_graph(sizes):
    """mpv's graph of the mosaic of pictures of these sizes: hstack takes pictures of one
    height, vstack of one width, so a picture smaller than its cell of the grid is padded
    with black to it (and the mosaic then has more to draw than the four pictures)."""
    widths, heights = grid(sizes)
    pads, cells = '', []
    for i, size in enumerate(sizes):
        cell = (widths[i % 2], heights[i // 2])
        if size == cell:
            cells.append(f'[vid{i + 1}]')
        else:
            pads += f'[vid{i + 1}]pad={cell[0]}:{cell[1]}[cell{i + 1}];'
            cells.append(f'[cell{i + 1}]')
    return (f'{pads}{cells[0]}{cells[1]}hstack[top];{cells[2]}{cells[3]}hstack[bottom];[top][bottom]vstack[vo];'
            '[aid1][aid2][aid3][aid4]amix=inputs=4[ao]'), (sum(widths), sum(heights))


def mosaic(clips, sizes, xserver):
    """One player of the four clips, of the pictures' sizes, in a 2x2 mosaic; a frame it
    drops is four pictures."""
    graph, (width, height) = mosaic_graph(sizes)
    arguments = [f'--lavfi-complex={graph}', clips[0]] + [f'--external-file={c}' for c in clips[1:]]
    figures = play([(arguments, (0, 0, width, height))], xserver)
    figures['dropped_pictures'] = 4 * figures.pop('dropped_frames')
    return figures


# The engine alone with its pictures on the screen, for the moves: mpv's X11 output with
# the engine's conversion to RGB (FFmpeg's scaler in its fast mode, as mediaengine.cpp
# sets it); after ENGINE, so that this output is the one taken.
ENGINE_SHOWN = ENGINE + ['--vo=x11', '--sws-allow-zimg=no', '--sws-fast=yes']
# mpv's commands for what Vierro's Right, '.' and ',' do to all four, by the move's name,
# and how many frames of a clip each moves on, at its frame rate.
MOVES = {'seek': (['seek', '5', 'relative+exact'], lambda fps: 5 * fps),
         'step': (['frame-step'], lambda fps: 1),
         'back': (['frame-back-step'], lambda fps: -1)}
# Where a move starts: a random frame from the first second to the one 5 s before the
# last second, so that the seek ends inside the clip.
FIRST_START_S, LAST_START_S = 1, 14
# How long the screen stands still before a move: the seek to its start is over.
REST_MS = 300
MOVE_TIMEOUT_MS = 5000


class ScreenFrames:
    """The frames four windows on the screen show, as screen_frames.cpp reads them."""

    def __init__(self, program, windows, xserver):
        self.proc = subprocess.Popen([program] + [','.join(map(str, window)) for window in windows],
                                     env=xserver.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith('clock_ms='):
            sys.exit('screen_frames did not start')

    def ask(self, command):
        self.proc.stdin.write(command + '\n')
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().split()
        if not answer:
            sys.exit(f'screen_frames did not answer {command}')
        return answer[1:]

    def resting(self):
        """The frames shown once the screen has stood still for REST_MS."""
        deadline = time.monotonic() + MOVE_TIMEOUT_MS / 1000
        while True:
            *frames, last = self.ask('shown')
            still = time.monotonic() * 1000 - float(last)
            if still >= REST_MS or time.monotonic() > deadline:
                return [int(f) for f in frames]
            time.sleep((REST_MS - still) / 1000)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def moves(clips, sizes, fps, xserver, screen_frames, trials, seed):
    """Four of the engine alone showing their pictures, paused, each move of MOVES sent to
    the four at once from a random frame, trials times: the milliseconds from sending to
    all four showing their new frame on the screen, a list by move; a move that did not
    bring a pane to its frame within MOVE_TIMEOUT_MS counts as that."""
    players = [(ENGINE_SHOWN + [f'--vd-lavc-threads={engine_threads(*size, fps)}', clip], (x, y, *size))
               for clip, size, (x, y) in zip(clips, sizes, positions(sizes))]
    folder = tempfile.mkdtemp()
    procs, screen = [], None
    taken = {name: [] for name in MOVES}
    try:
        ipcs = start(players, xserver, folder, procs)
        for number, (ipc, (_, window)) in enumerate(zip(ipcs, players)):
            wait_shown(ipc, number, window)
        screen = ScreenFrames(screen_frames, [window for _, window in players], xserver)
        chosen = random.Random(seed)
        for _ in range(trials):
            for name, (command, frames) in MOVES.items():
                # Inside the frame, and waited for until the four show it: a seek at
                # 3840x2160 can take longer than the screen's standing still says.
                frame = chosen.randrange(FIRST_START_S * fps, LAST_START_S * fps)
                for ipc in ipcs:
                    ipc.reply(ipc.send('seek', (frame + 0.5) / fps, 'absolute+exact'))
                screen.ask('watch')
                screen.ask(f'until {frame} {frame} {frame} {frame} {MOVE_TIMEOUT_MS}')
                before = screen.resting()
                wanted = [frame + frames(fps) for frame in before]
                screen.ask('watch')
                sent = time.monotonic() * 1000
                for ipc in ipcs:
                    ipc.send(*command)
                at = [float(t) for t in screen.ask(f'until {" ".join(map(str, wanted))} {MOVE_TIMEOUT_MS}')]
                taken[name].append(MOVE_TIMEOUT_MS if min(at) < 0 else max(at) - sent)
        quit_all(ipcs, procs, folder, xserver.env['DISPLAY'])
        return taken
    finally:
        if screen:
            screen.close()
        end(procs, folder)
