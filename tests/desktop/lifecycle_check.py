"""Starts the built calculator as its own process, as a desktop user would, and drives it from
outside: real X input with xdotool, the grid read back over AT-SPI, the graph from a screenshot's
pixels, close requests as a window manager sends them (WM_DELETE_WINDOW). Every run ends in one
of the program's end paths, and each must end the process with exit code 0:

- a user's session: type, Calculate, ask to close (twice), work on, press Finish; traced with
  strace to show that the program writes no file and opens no network connection;
- a value typed before a close request, taken over by the click back into the main window;
- the closing window closed by its own close request;
- SIGTERM, SIGHUP: the session ends, the closing window never comes up;
- the session manager logs the program out (XSMP), when a session manager is given.

    /usr/bin/python3 lifecycle_check.py path/to/R-square [path/to/logout_session_manager]
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, WORKED_EXAMPLE, DesktopTestCase, find,
                            has_state, is_active, press, shown_windows, text_of,
                            window)

EXECUTABLE = None
SESSION_MANAGER = None

LIMITS_OF_HALF_FROM_10 = [  # R-square 0.5 from 10 data
    ["Percentage", "Lower", "Upper"],
    ["50", "   0.309", "   0.661"],
    ["75", "   0.176", "   0.750"],
    ["90", "   0.064", "   0.820"],
    ["95", "   0.020", "   0.856"],
    ["97.5", "   0.001", "   0.881"],
    ["99", "   0.000", "   0.907"],
    ["99.9", "   0.000", "   0.945"],
]
BLUE, DARK_BLUE, FUCHSIA, YELLOW = (0, 0, 255), (0, 0, 139), (255, 0, 255), (255, 255, 0)


# --- The program as a process ---------------------------------------------------------------

class Program:
    """One run of the calculator, in a home of its own as a fresh desktop user has."""

    def __init__(self, test, scratch, extra_environment=None, traced_to=None):
        self.home = os.path.join(scratch, "home")
        self.runtime = os.path.join(scratch, "runtime")
        self.work = os.path.join(scratch, "work")
        for folder in (self.home, self.runtime, self.work):
            os.makedirs(folder, mode=0o700)
        environment = dict(test.desktop.environment, HOME=self.home,
                           XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            environment.pop(name, None)
        environment.update(extra_environment or {})
        command = [EXECUTABLE]
        if traced_to:
            # In a sanitizer build: LeakSanitizer cannot work under ptrace; the other runs
            # look for leaks.
            environment["ASAN_OPTIONS"] = ":".join(
                filter(None, [environment.get("ASAN_OPTIONS"), "detect_leaks=0"]))
            command = ["strace", "-ff", "-qq", "-o", traced_to, "-e", "trace=%file,%network",
                       "--"] + command
        self.process = subprocess.Popen(command, env=environment, cwd=self.work)
        self.app = test.application_of(self.process)
        # Shown and laid out: its last control is on the bus.
        test.wait_for(lambda: find(self.app, role="table"), "the results grid")

    def exit_code(self, seconds=30):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return "still running after %d s" % seconds

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def files_left(self):
        return sorted(os.path.relpath(os.path.join(folder, name), os.path.dirname(self.home))
                      for top in (self.home, self.runtime, self.work)
                      for folder, _, names in os.walk(top) for name in names)


def graph_colours(image_node, scratch):
    """The colours on screen inside the graph, with their pixel counts."""
    import pyatspi

    extents = image_node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = os.path.join(scratch, "screen.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    histogram = subprocess.run(
        ["convert", shot, "-crop", "%dx%d+%d+%d" % (extents.width, extents.height, extents.x,
                                                    extents.y),
         "+repage", "-format", "%c", "histogram:info:-"],
        check=True, capture_output=True, text=True).stdout
    colours = {}
    for count, red, green, blue in re.findall(r"(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", histogram):
        colours[(int(red), int(green), int(blue))] = int(count)
    return colours


def check_trace(test, trace_prefix):
    """What the program asked of the file system and the network, from its strace logs (one log
    for each of its threads)."""
    writes, sockets, connections = [], [], []
    folder, prefix = os.path.split(trace_prefix)
    for name in sorted(os.listdir(folder)):
        if not name.startswith(prefix + "."):
            continue
        with open(os.path.join(folder, name)) as log:
            for line in log:
                if " = -1 " in line:
                    continue
                if re.match(r"(open|openat|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)", line) \
                        and '"/dev/null"' not in line:
                    writes.append(line.strip())
                elif re.match(r"(mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|link|linkat|"
                              r"symlink|symlinkat|truncate|creat)\(", line):
                    writes.append(line.strip())
                elif line.startswith("socket("):
                    sockets.append(line.split("(", 1)[1].split(",", 1)[0])
                elif line.startswith("connect("):
                    connections.append(line.strip())
    with test.subTest("no file created, written, renamed or removed"):
        test.assertEqual(writes[:5], [])
    with test.subTest("local sockets only"):
        test.assertEqual(sorted(set(sockets)), ["AF_UNIX"])
    test.assertEqual([line for line in connections if "sa_family=AF_UNIX" not in line][:5], [],
                     "connections to other than local sockets")


class SessionManagerLines:
    """The session manager's report, line by line, each waited for with a time limit."""

    def __init__(self, manager, deadline):
        self.manager = manager
        self.deadline = deadline  # when a wait that starts now gives up
        self.pending = b""
        self.said = []

    def hear(self, expected):
        deadline = self.deadline()
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                self.said.append(line.decode())
                if self.said[-1].startswith(expected):
                    return self.said[-1]
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.manager.stdout], [], [], left)[0]:
                raise AssertionError("no '%s' from the session manager; it said %r"
                                     % (expected, self.said))
            chunk = os.read(self.manager.stdout.fileno(), 4096)
            if not chunk:
                raise AssertionError("the session manager stopped; it said %r" % self.said)
            self.pending += chunk

    def tell(self, line):
        self.manager.stdin.write(line.encode() + b"\n")
        self.manager.stdin.flush()


# --- The runs -------------------------------------------------------------------------------

class LifecycleTest(DesktopTestCase):

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name

    def start(self, folder="", **options):
        program = Program(self, os.path.join(self.scratch, folder), **options)
        self.addCleanup(program.stop)
        return program

    def test_a_users_session(self):
        trace = os.path.join(self.scratch, "trace", "strace")
        traced = shutil.which("strace") is not None
        if traced:
            os.makedirs(os.path.dirname(trace))
        program = self.start(traced_to=trace if traced else None)
        app = program.app
        table = find(app, role="table")
        graph = find(app, role="image", name="Graph of the confidence belt")
        with self.subTest("at start the main window alone is shown"):
            self.assertNotEqual(shown_windows(MAIN_TITLE), [])
            self.assertEqual(shown_windows(CLOSING_TITLE), [])
        before = graph_colours(graph, self.scratch)
        with self.subTest("the empty graph on screen: a blue plot area, no belt"):
            self.assertGreater(before.get(BLUE, 0), 10000)
            self.assertNotIn(FUCHSIA, before)
            self.assertNotIn(YELLOW, before)

        self.enter(find(app, name="R-square value"), "0.9")
        self.enter(find(app, name="Number of data"), "10")
        self.click(find(app, role="push button", name="Calculate"))
        with self.subTest("the grid read after Calculate"):
            self.assertEqual(self.results(table), WORKED_EXAMPLE)
        # The grid and the graph are drawn in one handler; the frame after it shows both.
        after = self.wait_for(lambda: _belt_shown(graph_colours(graph, self.scratch)),
                              "the belt on screen")
        with self.subTest("the belt on screen: a dark blue plot area with fuchsia and yellow "
                          "lines", colours={colour: after.get(colour)
                                            for colour in (BLUE, DARK_BLUE, FUCHSIA, YELLOW)}):
            self.assertGreater(after.get(DARK_BLUE, 0), 10000)
            self.assertNotIn(BLUE, after)
            self.assertGreater(after.get(FUCHSIA, 0), 100)
            self.assertGreater(after.get(YELLOW, 0), 100)

        self.request_close_of(MAIN_TITLE)
        self.wait_for(lambda: is_active(app, CLOSING_TITLE), "the closing window active")
        with self.subTest("a close request leaves the main window shown with its results"):
            self.assertNotEqual(shown_windows(MAIN_TITLE), [])
            self.assertEqual(self.grid(table), WORKED_EXAMPLE)
        memo = find(window(app, CLOSING_TITLE), role="text", name="Closing note")
        with self.subTest("the focus is in the closing window's memo, which thanks the user"):
            self.assertTrue(has_state(memo, "STATE_FOCUSED"))
            self.assertIn("Thank you for the using the R-square calculator", text_of(memo))

        # Working on in the main window: the closing window is not modal.
        self.enter(find(app, name="R-square value"), "0.5")
        self.enter(find(app, name="Number of data"), "20")
        self.click(find(app, role="push button", name="Calculate"))
        with self.subTest("Calculate works while the closing window is shown"):
            self.assertEqual(self.results(table)[7], ["99.9", "   0.007", "   0.870"])
        with self.subTest("the main window is active again"):
            self.assertTrue(is_active(app, MAIN_TITLE))

        self.request_close_of(MAIN_TITLE)
        self.wait_for(lambda: is_active(app, CLOSING_TITLE),
                      "a second close request to bring the closing window back, active")
        press("Escape")
        # Keys and clicks reach the program in order: once the click after Escape has moved the
        # focus, Escape has had its effect.
        self.focus(find(app, name="R-square value"))
        with self.subTest("Escape does not press Finish"):
            self.assertIsNone(program.process.poll())
            self.assertNotEqual(shown_windows(CLOSING_TITLE), [])

        self.click(find(window(app, CLOSING_TITLE), role="push button", name="Finish"))
        with self.subTest("Finish ends the program with exit code 0"):
            self.assertEqual(program.exit_code(), 0)
        with self.subTest("no file written in home, runtime or working folder"):
            self.assertEqual(program.files_left(), [])
        if traced:
            check_trace(self, trace)
        else:
            print("strace is missing: file and network use not traced", flush=True)

    def test_a_value_typed_before_a_close_request_is_taken_over_by_the_click_back(self):
        app = self.start().app
        table = find(app, role="table")
        rsquare = find(app, name="R-square value")
        self.enter(rsquare, "0.5")
        self.request_close_of(MAIN_TITLE)
        self.wait_for(lambda: is_active(app, CLOSING_TITLE), "the closing window active")
        # The click both moves the focus and brings the main window back.
        self.enter(find(app, name="Number of data"), "10")
        self.wait_for(lambda: is_active(app, MAIN_TITLE), "the main window active")
        with self.subTest("the R-square box still shows 0.5"):
            self.assertEqual(text_of(rsquare), "0.5")
        self.click(find(app, role="push button", name="Calculate"))
        self.assertEqual(self.results(table), LIMITS_OF_HALF_FROM_10,
                         "Calculate shows the limits of 0.5 from 10 data")

    def test_the_closing_window_closed(self):
        program = self.start()
        self.request_close_of(MAIN_TITLE)
        self.wait_for(lambda: shown_windows(CLOSING_TITLE), "the closing window")
        self.request_close_of(CLOSING_TITLE)
        self.assertEqual(program.exit_code(), 0,
                         "a close request on the closing window ends the program")

    def test_the_session_ended_by_a_signal(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            name = signal.Signals(signal_number).name
            with self.subTest(name):
                program = self.start(name)
                self.wait_for(lambda: shown_windows(MAIN_TITLE), "the main window")
                program.process.send_signal(signal_number)
                shown = []
                deadline = self.deadline()
                while program.process.poll() is None and time.monotonic() < deadline:
                    shown += shown_windows(CLOSING_TITLE)
                self.assertEqual(program.exit_code(), 0, "%s ends the program" % name)
                self.assertEqual(shown, [], "%s ends it without the closing window" % name)

    def test_the_session_manager_logs_the_program_out(self):
        if SESSION_MANAGER is None:
            self.skipTest("no session manager given")
        authority = os.path.join(self.scratch, "iceauthority")
        manager = subprocess.Popen([SESSION_MANAGER], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE,
                                   env=dict(self.desktop.environment, ICEAUTHORITY=authority))
        # Killed, then its pipes read to their end and closed.
        self.addCleanup(manager.communicate)
        self.addCleanup(manager.kill)
        lines = SessionManagerLines(manager, self.deadline)
        address = lines.hear("SESSION_MANAGER").split(" ", 1)[1]
        program = self.start(extra_environment={"SESSION_MANAGER": address,
                                                "ICEAUTHORITY": authority})
        lines.hear("checkpoint")
        lines.tell("logout")
        with self.subTest("the program agrees to the end of the session"):
            self.assertEqual(lines.hear("save-yourself-done"), "save-yourself-done 1")
        lines.hear("closed")
        with self.subTest("the session manager's end ends the program with exit code 0"):
            self.assertEqual(program.exit_code(), 0)
        with self.subTest("the closing window did not come up"):
            self.assertEqual(shown_windows(CLOSING_TITLE), [])
        self.assertIn("property RestartStyleHint 3",
                      [line for line in lines.said if "RestartStyleHint" in line],
                      "it asks not to be started again with the next session")


def _belt_shown(colours):
    return colours.get(FUCHSIA, 0) > 100 and colours


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        SESSION_MANAGER = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
