"""Whole processes timed in pairs, for the bench/*.sh scripts.

Each side is one command or several run one after another (start-up included). The sides run in
turn, A B A B ..., after one warm-up of each (files in the page cache, libraries mapped), so that a
drift of the machine's speed moves both alike.
"""
import statistics
import subprocess
import time


def timed(commands):
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(a, b, runs):
    """Medians of A's and B's times in seconds, and the median of the pairwise ratios A / B."""
    timed(a), timed(b)
    pairs = [(timed(a), timed(b)) for _ in range(runs)]
    return (statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs),
            statistics.median(p[0] / p[1] for p in pairs))
