"""The message boxes closed 0-5 ms after they open, on the Wayland platform under a headless
Weston, for a fixed count of boxes; a run that crashes is started again for the boxes left:

    frame_race_check.py ON_WESTON REPRO BOXES

Prints the boxes closed and the runs that crashed; fails on any crash.
"""

import subprocess
import sys


def main():
    on_weston, repro, boxes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    closed = crashes = runs = 0
    while closed < boxes:
        runs += 1
        run = subprocess.run([on_weston, repro, str(boxes - closed), str(runs)],
                             capture_output=True, text=True, timeout=boxes + 60)
        closed_now = run.stdout.count("closed ")
        closed += closed_now
        if run.returncode == 0 and closed_now == 0:
            break
        if run.returncode != 0:
            crashes += 1
            print(f"run {runs} ended with {run.returncode} after {closed_now} boxes:\n"
                  f"{run.stderr[-2000:]}", flush=True)
            if closed_now == 0:
                break
    print(f"frame race reproduction: {closed} boxes closed 0-5 ms after they opened, "
          f"{crashes} crashes in {runs} runs")
    return 0 if crashes == 0 and closed == boxes else 1


if __name__ == "__main__":
    sys.exit(main())
