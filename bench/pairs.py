"""Whole processes timed in pairs, for the bench/*.sh scripts.

Each side is one command or several run one after another (start-up included). The sides run in
turn, A B A B ..., after one warm-up of each (files in the page cache, libraries mapped), so that a
drift of the machine's speed moves both alike.
"""
import statistics
import subprocess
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
