#!/usr/bin/env python3
"""Start-up cost of the program against a bare Qt window with one label.

    PYTHONPATH=tests/desktop bench/startup/startup.py BARE_WINDOW PROGRAM [PROGRAM...]
        [--runs N] [--settle SECONDS]

On an X server of its own (the end-to-end tests' Xvfb, tests/desktop), starts every program in
turn, the order rotating from round to round, N times each (11 by default). Each start is
measured from the fork until the first window of the process is mapped plus a fixed short wait
(--settle, 0.3 s), when the process is killed: its CPU time (user + system, all threads) and its
peak resident memory come from wait4. Prints the median of each program and its ratios to the
bare window.

On a virtual machine whose speed drifts from minute to minute, the ratio of the medians moves with
it; each program's starts are therefore also compared with the bare window's start of the same
round, and the median of those ratios is printed beside it ("in-round").
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from desktop_driver import XServer


def measure(program, environment, settle):
    """CPU seconds and peak RSS in MB of one start, up to its first window mapped + settle."""
    process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    waiter = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid)],
        env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    if waiter.returncode != 0:
        process.kill()
        sys.exit(f"{program}: no window was mapped")
    time.sleep(settle)
    process.send_signal(signal.SIGKILL)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = -signal.SIGKILL
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bare_window")
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--settle", type=float, default=0.3)
    arguments = parser.parse_args()
    programs = [arguments.bare_window] + arguments.programs

    folder = tempfile.TemporaryDirectory()
    server = XServer(folder.name)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", **server.environment)
    environment.pop("WAYLAND_DISPLAY", None)
    try:
        cpu = {program: [] for program in programs}
        memory = {program: [] for program in programs}
        measure(arguments.bare_window, environment, arguments.settle)  # warms the caches
        for round_number in range(arguments.runs):
            shift = round_number % len(programs)
            for program in programs[shift:] + programs[:shift]:
                seconds, megabytes = measure(program, environment, arguments.settle)
                cpu[program].append(seconds)
                memory[program].append(megabytes)
    finally:
        server.close()
        folder.cleanup()

    bare_cpu = statistics.median(cpu[arguments.bare_window])
    bare_memory = statistics.median(memory[arguments.bare_window])
    print(f"{arguments.runs} starts each; CPU until the first window is mapped + "
          f"{arguments.settle:.1f} s, median; peak RSS, median")
    for program in programs:
        program_cpu = statistics.median(cpu[program])
        program_memory = statistics.median(memory[program])
        in_round = statistics.median(
            mine / bare for mine, bare in zip(cpu[program], cpu[arguments.bare_window]))
        print(f"{program}\n  CPU {program_cpu * 1000:7.1f} ms  ({program_cpu / bare_cpu:.2f}x,"
              f" in-round {in_round:.2f}x)"
              f"   peak RSS {program_memory:6.1f} MB  ({program_memory - bare_memory:+.1f} MB)")


if __name__ == "__main__":
    main()
