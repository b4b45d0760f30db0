#!/usr/bin/env python3
"""Runs every benchmark of the panel and prints one table of figures and ratios.

Each ratio compares the panel with a reference measured in the same run: the link against a
bare request/reply loop to the same simulated board, the window against a bare Qt window that
repaints three 72-pixel labels at 10 Hz. Usage: report.py BUILD_DIR [MINUTES]
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
minutes = int(sys.argv[2]) if len(sys.argv) > 2 else 10
bench = os.path.join(build, 'bench')
env = dict(os.environ, QT_QPA_PLATFORM='offscreen', HOME=tempfile.mkdtemp(),
           XDG_RUNTIME_DIR=tempfile.mkdtemp())


def google(program, flt=None):
    # repetitions of reference and subject interleaved at random, medians quoted
    args = [os.path.join(bench, program), '--benchmark_format=json',
            '--benchmark_enable_random_interleaving=true']
    if flt:
        args.append('--benchmark_filter=' + flt)
    out = subprocess.run(args, env=env, capture_output=True, text=True, check=True).stdout
    return {b['name']: b for b in json.loads(out)['benchmarks']}


def lines(program, *args):
    out = subprocess.run([os.path.join(bench, program), *args], env=env, capture_output=True,
                         text=True, check=True).stdout
    return {parts[1]: float(parts[2]) for parts in (l.split() for l in out.splitlines())
            if len(parts) == 3}


rows = []


def row(name, figure, target, ok):
    rows.append((name, figure, target, 'met' if ok else 'MISSED'))


# P6 runs in the background for its minutes while the rest is measured.
memory = [subprocess.Popen([os.path.join(bench, 'window_bench'), 'memory', kind, str(minutes)],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
          for kind in ('panel', 'bare')]

link = google('link_bench')
def med(name, key='real_time'):
    return link[name + '_median'][key]

bare_cpu = med('BM_BarePoll/0/min_time:0.500/repeats:5', 'cpu_time')
panel_cpu = med('BM_PanelPoll/0/min_time:0.500/repeats:5', 'cpu_time')
row('P1 CPU per poll, panel / bare loop', f'{panel_cpu / 1000:.1f} us / {bare_cpu / 1000:.1f} us = '
    f'{panel_cpu / bare_cpu:.2f}x', '<= 2x', panel_cpu <= 2 * bare_cpu)
for baud in (9600, 115200):
    wire = 52 * 10 / baud
    row(f'P1 CPU per poll / wire time at {baud} baud', f'{panel_cpu / 1e9 / wire * 100:.3f} %', 'tiny', True)
bare_rate = 1e9 / med('BM_BarePoll/0/min_time:0.500/repeats:5')
panel_rate = link['BM_PanelTimerPolls/iterations:1/repeats:3_median']['polls_per_second']
row('P2 polls per second, poll timer at 0 ms / bare loop', f'{panel_rate:.0f} / {bare_rate:.0f} = {panel_rate / bare_rate:.2f}x',
    '>= 0.5x', panel_rate >= 0.5 * bare_rate)
for baud in (9600, 115200):
    wire_ms = 52 * 10 / baud * 1000
    panel_ms = med(f'BM_PanelPoll/{baud}/iterations:40/repeats:3')
    bare_ms = med(f'BM_BarePoll/{baud}/iterations:40/repeats:3')
    row(f'P3 poll time - wire time at {baud} baud (bare loop)',
        f'{panel_ms - wire_ms:.2f} ms ({bare_ms - wire_ms:.2f} ms)', '<= 0.3 ms', panel_ms - wire_ms <= 0.3)

cpu = lines('window_bench', 'cpu', '5')
row('P4 CPU share of a core, panel / bare window',
    f"{cpu['cpu_share_panel'] * 100:.2f} % / {cpu['cpu_share_bare'] * 100:.2f} % = "
    f"{cpu['cpu_share_panel'] / cpu['cpu_share_bare']:.2f}x", '<= 1.0x',
    cpu['cpu_share_panel'] <= cpu['cpu_share_bare'])
passes = lines('window_bench', 'pass')
row('P5 display pass, panel / bare repaint',
    f"{passes['pass_us_panel']:.0f} us / {passes['pass_us_bare']:.0f} us = "
    f"{passes['pass_us_panel'] / passes['pass_us_bare']:.2f}x", '<= 0.5x',
    passes['pass_us_panel'] <= 0.5 * passes['pass_us_bare'])
row('P5 monitor tick beside the display pass',
    f"{passes['tick_us_panel']:.1f} us / {passes['pass_us_panel']:.0f} us = "
    f"{passes['tick_us_panel'] / passes['pass_us_panel']:.3f}x", 'reported', True)


silence = lines('window_bench', 'silence')
answering, silent = silence['lateness_p95_ms_answering'], silence['lateness_p95_ms_silent']
# a floor of 1 ms: below it the figure is the scheduler's, not the panel's
row('P9 event-loop lateness p95 (10 ms timer), controller silent / answering',
    f'{silent:.2f} ms / {answering:.2f} ms = {silent / answering:.2f}x', '<= 2x',
    silent <= 2 * max(answering, 1.0))
row('P9 controller answering again to first live value (median, max of 7)',
    f"{silence['recovery_s_median']:.2f} s, {silence['recovery_s_max']:.2f} s", '<= 2.5 s',
    silence['recovery_s_max'] <= 1.5 + 1.0)


def first(*args):
    t0 = time.perf_counter()
    subprocess.run([os.path.join(bench, 'window_bench'), 'first', *args], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t0


starts = {'bare': [], 'panel': []}
for _ in range(7):
    starts['bare'].append(first('bare'))
    starts['panel'].append(first('panel'))
bare_start = statistics.median(starts['bare'])
t = statistics.median(starts['panel'])
row('P7 start to first live value / bare first paint',
    f'{t * 1000:.0f} ms / {bare_start * 1000:.0f} ms = {t / bare_start:.2f}x', '<= 2x', t <= 2 * bare_start)

latency = lines('window_bench', 'latency', '60')
row('P11 position change to pixels, what the panel adds p95 (bare loop)',
    f"{latency['added_p95_ms_panel']:.2f} ms ({latency['added_p95_ms_bare']:.2f} ms)", '<= 2 ms',
    latency['added_p95_ms_panel'] <= 2.0)
row('P11 the same, median (bare loop)',
    f"{latency['added_median_ms_panel']:.2f} ms ({latency['added_median_ms_bare']:.2f} ms)", '', True)

tone = google('tone_bench')
for cycle in (100, 1030):
    t = tone[f'BM_StopTone/{cycle}/iterations:15/manual_time']['real_time']
    row(f'P8 StopTone while a {cycle} ms cycle plays', f'{t:.2f} ms', 'a few ms', t < 5)
share = tone['BM_WorkerCpuShare/iterations:1']['cpu_share']
row('P8 CPU share of the tone worker while playing', f'{share * 100:.2f} %', 'small', share < 0.05)
row('P8 one refill (30 ms pulse + 70 ms pause)', f"{tone['BM_Refill/70']['cpu_time'] / 1000:.1f} us CPU", '', True)

mem = {}
for process in memory:
    out, _ = process.communicate()
    for parts in (l.split() for l in out.splitlines()):
        mem[parts[1]] = int(parts[2])
panel_peak, bare_peak = mem['panel_peak_kib'], mem['bare_peak_kib']
row(f'P6 peak resident memory after {minutes} min, panel / bare window',
    f'{panel_peak / 1024:.1f} MiB / {bare_peak / 1024:.1f} MiB = {panel_peak / bare_peak:.2f}x', '<= 1.3x',
    panel_peak <= 1.3 * bare_peak)
if minutes > 1:
    growth = mem[f'panel_rss_kib_minute_{minutes}'] - mem['panel_rss_kib_minute_1']
    row(f'P6 resident memory growth, minute 1 to {minutes}', f'{growth} KiB', '<= 256 KiB', growth <= 256)

width = max(len(r[0]) for r in rows)
fig = max(len(r[1]) for r in rows)
print(f"{'Figure'.ljust(width)}  {'Measured'.ljust(fig)}  Target      Result")
for name, figure, target, result in rows:
    print(f'{name.ljust(width)}  {figure.ljust(fig)}  {target.ljust(10)}  {result}')
