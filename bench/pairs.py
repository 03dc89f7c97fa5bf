"""Whole processes timed in pairs, for the bench/*.sh scripts.

Each side is one command or several run one after another (start-up included). The sides run in
turn, A B A B ..., after one warm-up of each (files in the page cache, libraries mapped), so that a
drift of the machine's speed moves both alike.
"""
import statistics
import subprocess
import tempfile
import time


def timed(commands, before=None):
    if before:
        before()  # not timed: what must hold before each run (an output not there yet, say)
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(a, b, runs, before_a=None, before_b=None):
    """Medians of A's and B's times in seconds, and the median of the pairwise ratios A / B.

    before_a and before_b, when given, are called (untimed) before each run of their side."""
    timed(a, before_a), timed(b, before_b)
    pairs = [(timed(a, before_a), timed(b, before_b)) for _ in range(runs)]
    return (statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs),
            statistics.median(p[0] / p[1] for p in pairs))


def measured(command, runner):
    """One run of command through runner (build/bench/run_measured): its wall time and CPU time (user
    + system) in seconds and its peak resident set in bytes, as the system counts them."""
    with tempfile.NamedTemporaryFile('r') as counted:
        subprocess.run([runner, counted.name] + command, check=True, stdout=subprocess.DEVNULL,
                       stdin=subprocess.DEVNULL)
        wall, peak, user, system = counted.read().split()
    return {'wall': float(wall), 'peak': int(peak) * 1024, 'cpu': float(user) + float(system)}


def measured_turns(sides, runs, runner, anchor):
    """sides: name -> command, run in turn (one warm-up each, then runs turns). For each side the
    medians of wall, peak and cpu, and of each one's pairwise ratios to the anchor's in the same turn."""
    for command in sides.values():
        measured(command, runner)
    turns = [{name: measured(command, runner) for name, command in sides.items()} for _ in range(runs)]
    result = {}
    for name in sides:
        r = {k: statistics.median(t[name][k] for t in turns) for k in ('wall', 'peak', 'cpu')}
        if name != anchor:
            for k in ('wall', 'peak', 'cpu'):
                r[k + '/' + anchor] = statistics.median(t[name][k] / t[anchor][k] for t in turns)
        result[name] = r
    return result
