"""The benchmark's tables, in Markdown: every figure as the median of the runs with their
range (min-max) beside it, and a target, where there is one, beside the figure it
judges: met or missed, by the median."""
import statistics

from processes import KINDS

# Where a target holds for only some rows, by row name; None: every row.
UP_TO_1080P60 = ('640x360@30', '1280x720@30', '1920x1080@30', '1920x1080@60', 'grainy-1920x1080@30')
TARGETS = {
    # Vierro's CPU (process + X server) against four standalone players.
    'cpu_vs_players': 0.5,
    # ... and against the floor of the whole pipeline (pipeline_floor.cpp).
    'cpu_vs_pipeline': {'1280x720@30': 1.25},
    'pss_vs_players': 0.5,
    'skew_ms': 1.0,
    'restart_skew_ms': 1.0,
    'pauses_apart': 0,
    'playing_spread': 0,
    'stall_p99_ms': (5.0, UP_TO_1080P60),
    'stall_max_ms': (20.0, UP_TO_1080P60),
    'drop_ms': 50.0,
    # A drop on a pane to the new clip's first frame on the screen.
    'first_frame_ms': {'640x360@30': 100.0, '1280x720@30': 100.0, '1920x1080@30': 100.0, '1920x1080@60': 100.0,
                       '3840x2160@30': 200.0},
    # The keys' moves: a seek or a step back no more than this over four of the engine
    # alone making it (a step forward: within a frame and this, step_target).
    'seek_over_engine_ms': 20.0,
    'back_over_engine_ms': 20.0,
    'dropped_2x': {'1280x720@30': 0},
    # CPU seconds (process + X server) of the four standing still after a step.
    'paused_cpu_s': 0.0,
    'load_gap_ms': 50.0,
    'close_ms': 50.0,
    'startup_ms': 150.0,
    # What a file shown costs beyond its picture: a still, once drawn, and a title cost
    # nothing while shown (cores of the machine, process + X server).
    'still_cores': 0.05,
    'title_cores_over_untitled': 0.02,
}


def target(name, row=None):
    """The most the figure may be for that row, or None."""
    limit = TARGETS.get(name)
    if isinstance(limit, dict):
        return limit.get(row)
    if isinstance(limit, tuple):
        value, rows = limit
        return value if row in rows else None
    return limit


def step_target(row):
    """The most a step forward may take at the row's frame rate: a frame and 10 ms."""
    return round(1000 / int(row.rsplit("@", 1)[1]) + 10, 1)


def core_list(cores):
    """The cores, as taskset names them: 0-4,7."""
    runs, start = [], None
    for core, after in zip(cores, cores[1:] + [None]):
        start = core if start is None else start
        if after != core + 1:
            runs.append(f'{start}' if start == core else f'{start}-{core}')
            start = None
    return ','.join(runs)


def spread(values, digits):
    """The median, and the range when there is more than one run."""
    median = statistics.median(values)
    if len(values) == 1:
        return f'{median:.{digits}f}'
    return f'{median:.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})'


def verdict(median, limit):
    return f'≤ {limit:g} ' + ('met' if median <= limit else '**missed**')


def cell(figures, name, digits, limit=None):
    """A figure's cell: '-' when no run gave it (every run hung)."""
    values = figures.get(name) or []
    if not values:
        return '-'
    text = spread(values, digits)
    return f'{text}, {verdict(statistics.median(values), limit)}' if limit is not None else text


def table(title, header, rows):
    lines = [f'**{title}**', '', '| ' + ' | '.join(header) + ' |', '|' + '---|' * len(header)]
    lines += ['| ' + ' | '.join(row) + ' |' for row in rows]
    return '\n'.join(lines) + '\n'


def dropped_cell(figures):
    """Vierro's dropped pictures, judged against the four players' in the same runs."""
    text = cell(figures, 'dropped', 0)
    players = figures.get('players_dropped') or []
    if text == '-' or not players:
        return text
    ok = statistics.median(figures['dropped']) <= statistics.median(players)
    return f'{text}, ≤ 4 × mpv ' + ('met' if ok else '**missed**')


# The sides of the table of threads: the prefix of their figures, and their name.
THREAD_SIDES = [('players', '4 × mpv'), ('like', '4 × mpv like for like'), ('mosaic', 'mosaic mpv'), ('engine', 'engine alone'), ('vierro', 'Vierro'),
                ('baseline', 'baseline')]


def thread_cell(figures, side, kind):
    cpu, switches = figures.get(f'{side}_cpu:{kind}') or [], figures.get(f'{side}_switches:{kind}') or []
    if not cpu:
        return '-'
    return f'{statistics.median(cpu):.2f} / {statistics.median(switches):.1f}'


def tables(rows, label):
    """All tables for the rows, given as (row name, figures by name: a list of values, a
    value a run)."""
    out = [table('CPU seconds from 再生 (the players: unpausing) to the end of the four clips, '
                 'process(es) + their X server',
                 ['clips', 'machine load by run', 'decode floor', 'pipeline floor', '4 × mpv', 'of it X server',
                  '4 × mpv like for like', 'mosaic mpv', 'Vierro', 'of it X server', 'Vierro / 4 × mpv',
                  'Vierro / like for like', 'Vierro / mosaic', 'Vierro / decode floor', 'Vierro / pipeline floor'],
                 [[label(row), ', '.join(f'{load:.1f}' for load in f['load']), cell(f, 'floor', 2),
                   cell(f, 'pipeline_floor', 2), cell(f, 'players_cpu', 2), cell(f, 'players_x_cpu', 2),
                   cell(f, 'like_cpu', 2), cell(f, 'mosaic_cpu', 2), cell(f, 'cpu', 2), cell(f, 'x_cpu', 2),
                   cell(f, 'cpu_vs_players', 2, target('cpu_vs_players', row)), cell(f, 'cpu_vs_like', 2),
                   cell(f, 'cpu_vs_mosaic', 2), cell(f, 'cpu_vs_floor', 2),
                   cell(f, 'cpu_vs_pipeline', 2, target('cpu_vs_pipeline', row))]
                  for row, f in rows])]
    out.append(table('Vierro\'s engine alone (four mpv with its options and decoder threads, playing over the same '
                     'stretch, no picture shown), CPU seconds, what Vierro adds to it, and the least Vierro could '
                     'cost with this engine: the engine alone and the pictures\' conversion and copy to the screen '
                     'at the pipeline floor\'s cost (the floor less its own decoding)',
                     ['clips', 'engine alone', 'engine alone / 4 × mpv', 'Vierro − engine alone',
                      'pipeline floor − its decoding', 'least / 4 × mpv', 'least / like for like',
                      'Vierro / 4 × mpv', 'Vierro / like for like', 'Vierro / least', 'like for like / 4 × mpv'],
                     [[label(row), cell(f, 'engine_cpu', 2), cell(f, 'engine_vs_players', 2), cell(f, 'over_engine', 2),
                       cell(f, 'floor_pictures', 2), cell(f, 'least_vs_players', 2), cell(f, 'least_vs_like', 2),
                       cell(f, 'cpu_vs_players', 2), cell(f, 'cpu_vs_like', 2), cell(f, 'cpu_vs_least', 2),
                       cell(f, 'like_vs_players', 2)]
                      for row, f in rows]))
    out.append(table('Where the CPU goes, by thread: CPU seconds over the same stretch / context switches a '
                     'pane-frame (one frame of one clip)',
                     ['clips', 'side'] + KINDS,
                     [[label(row), name] + [thread_cell(f, side, kind) for kind in KINDS]
                      for row, f in rows for side, name in THREAD_SIDES if f.get(f'{side}_cpu:{KINDS[0]}')]))
    out.append(table('Peak memory over the same stretch, MB of PSS (the players\' summed), and the part '
                     'of it in mapped files (libraries) then',
                     ['clips', '4 × mpv', 'of it files', 'mosaic mpv', 'of it files', 'Vierro', 'of it files',
                      'Vierro / 4 × mpv', 'Vierro / mosaic'],
                     [[label(row), cell(f, 'players_pss', 0), cell(f, 'players_pss_files', 0), cell(f, 'mosaic_pss', 0),
                       cell(f, 'mosaic_pss_files', 0), cell(f, 'pss', 0), cell(f, 'pss_files', 0),
                       cell(f, 'pss_vs_players', 2, target('pss_vs_players')), cell(f, 'pss_vs_mosaic', 2)]
                      for row, f in rows]))
    out.append(table('Pictures dropped (never shown) of the four clips, and how long they played',
                     ['clips', '4 × mpv dropped', 'mosaic dropped', 'Vierro dropped', 'Vierro painted',
                      'Vierro rendered', '4 × mpv s', 'mosaic s', 'Vierro s'],
                     [[label(row), cell(f, 'players_dropped', 0), cell(f, 'mosaic_dropped', 0), dropped_cell(f),
                       cell(f, 'painted', 0), cell(f, 'rendered', 0), cell(f, 'players_wall', 2),
                       cell(f, 'mosaic_wall', 2), cell(f, 'wall', 2)]
                      for row, f in rows]))
    out.append(table('Vierro alone, ms',
                     ['clips', 'start skew', 'UI timer late p99', 'UI timer late max', 'drop to laid out',
                      'drop to the first frame', 'UI thread held by that drop',
                      '停止 to a still picture', 'frame gap during a load', 'close to exit',
                      'runs that hung (driver, close)'],
                     [[label(row), cell(f, 'skew_ms', 2, target('skew_ms', row)),
                       cell(f, 'stall_p99_ms', 2, target('stall_p99_ms', row)),
                       cell(f, 'stall_max_ms', 1, target('stall_max_ms', row)),
                       cell(f, 'drop_ms', 1, target('drop_ms')),
                       cell(f, 'first_frame_ms', 1, target('first_frame_ms', row)), cell(f, 'drop_held_ms', 1),
                       cell(f, 'stop_ms', 1),
                       cell(f, 'load_gap_ms', 1, target('load_gap_ms')), cell(f, 'close_ms', 1, target('close_ms')),
                       f'{f["hung"]}, {f["close_hung"]}']
                      for row, f in rows]))
    out.append(table('Vierro alone: one moment on all four (40 pauses at random moments while the four play)',
                     ['clips', 'pauses that left the panes apart', 'start skew of the 再生 between them, median ms',
                      'frames apart while playing, median', 'share of the playing time a pane was ahead'],
                     [[label(row), cell(f, 'pauses_apart', 0, target('pauses_apart')),
                       cell(f, 'restart_skew_ms', 2, target('restart_skew_ms')),
                       cell(f, 'playing_spread', 0, target('playing_spread')), cell(f, 'playing_apart', 4)]
                      for row, f in rows]))
    if any(f.get('seek_ms') for _, f in rows):
        out.append(moves_table(rows, label))
    return '\n'.join(out)


def moves_table(rows, label):
    """The keys' moves beside four of the engine alone making the same moves, twice the
    speed, and the four standing still after a step."""
    def over(f, move, row):
        limit = step_target(row) if move == 'step' else None
        return (cell(f, f'{move}_ms', 1, limit) + '; ' + cell(f, f'engine_{move}_ms', 1)
                + '; ' + cell(f, f'{move}_over_engine_ms', 1, target(f'{move}_over_engine_ms')))

    return table('The keys\' moves, paused, from random frames: ms from the key to all four showing the frame of '
                 'the new moment on the screen (medians of each run\'s ten); Vierro; four of the engine alone '
                 'making the same move (mpv, its X11 output with the engine\'s conversion and decoder threads, '
                 'the command sent to the four at once over their IPC); Vierro over them',
                 ['clips', 'Right: 5 s on', '.: a frame on', ',: a frame back', 'largest (seek, step, back)',
                  'moves that missed their frame', 'frames dropped at 2x', 'CPU s over 3 s paused after a step',
                  'new frames shown meanwhile'],
                 [[label(row), over(f, 'seek', row), over(f, 'step', row), over(f, 'back', row),
                   f'{cell(f, "seek_max_ms", 1)}; {cell(f, "step_max_ms", 1)}; {cell(f, "back_max_ms", 1)}',
                   cell(f, 'moves_wrong', 0), cell(f, 'dropped_2x', 0, target('dropped_2x', row)),
                   cell(f, 'paused_cpu_s', 2, target('paused_cpu_s')), cell(f, 'paused_frames', 0)]
                  for row, f in rows if f.get('seek_ms')])


# What the table against a baseline shows of both builds: the figure, its name, digits.
AGAINST_BASELINE = [('cpu', 'CPU s', 2), ('cpu_vs_players', 'CPU / 4 × mpv', 2),
                    ('cpu_vs_like', 'CPU / like for like', 2), ('x_cpu', 'of it X server', 2),
                    ('pss', 'peak PSS MB', 0), ('dropped', 'dropped', 0), ('skew_ms', 'start skew ms', 2),
                    ('restart_skew_ms', 'skew of the 再生 between pauses ms', 2),
                    ('pauses_apart', 'pauses apart', 0), ('stall_p99_ms', 'UI timer late p99 ms', 2),
                    ('stall_max_ms', 'UI timer late max ms', 1), ('drop_ms', 'drop to laid out ms', 1),
                    ('first_frame_ms', 'drop to the first frame ms', 1), ('drop_held_ms', 'UI held by it ms', 1),
                    ('seek_ms', 'Right ms', 1), ('step_ms', '. ms', 1), ('back_ms', ', ms', 1),
                    ('dropped_2x', 'dropped at 2x', 0), ('paused_cpu_s', 'CPU paused s', 2),
                    ('close_ms', 'close to exit ms', 1)]


def baseline_table(rows, label, baseline):
    """This build beside the baseline's, measured in the same runs taking turns; the CPU
    of the two, run by run."""
    return table(f'This build (first) beside the baseline {baseline} (second), in the same runs',
                 ['clips', 'CPU / baseline\'s'] + [name for _, name, _ in AGAINST_BASELINE],
                 [[label(row), cell(f, 'cpu_vs_baseline', 3)] +
                  [f'{cell(f, name, digits)}; {cell(f, "baseline_" + name, digits)}'
                   for name, _, digits in AGAINST_BASELINE]
                  for row, f in rows])


def cost_table(rows, seconds):
    """The cost rows' table, given as (row name, figures by name), the clip without a
    title last: what the title adds is judged against it."""
    untitled = statistics.median(rows[-1][1]['cores'])

    def judged(row, f):
        if row.startswith('still'):
            return cell(f, 'cores', 3, target('still_cores'))
        if row == rows[-1][0]:
            return cell(f, 'cores', 3)
        over = [cores - untitled for cores in f['cores']]
        return f'{cell(f, "cores", 3)}; over the clip without it {cell({"over": over}, "over", 3, target("title_cores_over_untitled"))}'

    return table(f'What a file shown costs, on one pane with 連続再生 and 自動再生, over {seconds} s once shown: '
                 'cores (CPU seconds a second, process + X server)',
                 ['file', 'cores', 'of it X server, CPU s', 'peak PSS MB', 'ends of stream meanwhile'],
                 [[row, judged(row, f), cell(f, 'x_cpu_s', 2), cell(f, 'pss_mb', 0), cell(f, 'ends', 0)]
                  for row, f in rows])
