"""Starts the built calculator as its own process, as a desktop user would, and drives it from
outside: real X input with xdotool, the grid read back over AT-SPI, the graph from a screenshot's
pixels, close requests as a window manager sends them (WM_DELETE_WINDOW). Every run ends in one
of the program's end paths, and each must end the process with exit code 0:

1. a user's session: type, Calculate, ask to close (twice), work on, press Finish; traced with
   strace to show that the program writes no file and opens no network connection;
2. the closing window closed by its own close request;
3. and 4. SIGTERM, SIGHUP: the session ends, the closing window never comes up;
5. the session manager logs the program out (XSMP), when a session manager is given.

Run it inside one D-Bus session; it starts an X server of its own on a free display:
    dbus-run-session -- /usr/bin/python3 lifecycle_check.py path/to/R-square \
        [path/to/logout_session_manager]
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

from desktop_driver import (click, find, grid_texts, press, request_close_of, shown_windows,
                            start_x_server, type_text, wait_for,
                            give_the_accessibility_bus_a_place_of_its_own)






X_SERVER = start_x_server()
A11Y_RUNTIME = give_the_accessibility_bus_a_place_of_its_own()

import pyatspi  # noqa: E402  (after DISPLAY is set)

MAIN_TITLE = "R-square calculator"
CLOSING_TITLE = "Close calculator"
WORKED_EXAMPLE = [  # R-square 0.9 from 10 data
    ["Percentage", "Lower", "Upper"],
    ["50", "   0.839", "   0.939"],
    ["75", "   0.778", "   0.957"],
    ["90", "   0.693", "   0.970"],
    ["95", "   0.628", "   0.976"],
    ["97.5", "   0.561", "   0.981"],
    ["99", "   0.474", "   0.985"],
    ["99.9", "   0.269", "   0.991"],
]
BLUE, DARK_BLUE, FUCHSIA, YELLOW = (0, 0, 255), (0, 0, 139), (255, 0, 255), (255, 255, 0)

failures = []


def check(condition, what):
    print(("ok:   " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)




# --- The program as a process ---------------------------------------------------------------

class Program:
    """One run of the calculator, in a home of its own as a fresh desktop user has."""

    def __init__(self, executable, scratch, extra_environment=None, traced_to=None):
        self.home = os.path.join(scratch, "home")
        self.runtime = os.path.join(scratch, "runtime")
        self.work = os.path.join(scratch, "work")
        for folder in (self.home, self.runtime, self.work):
            os.makedirs(folder, mode=0o700)
        environment = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                           QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "SESSION_MANAGER"):
            environment.pop(name, None)
        environment.update(extra_environment or {})
        command = [executable]
        if traced_to:
            # In a sanitizer build: LeakSanitizer cannot work under ptrace; the other runs
            # look for leaks.
            environment["ASAN_OPTIONS"] = ":".join(
                filter(None, [environment.get("ASAN_OPTIONS"), "detect_leaks=0"]))
            command = ["strace", "-ff", "-qq", "-o", traced_to, "-e", "trace=%file,%network",
                       "--"] + command
        self.process = subprocess.Popen(command, env=environment, cwd=self.work)
        self.app = wait_for(self._on_the_bus, "the program on the accessibility bus")

    def _on_the_bus(self):
        if self.process.poll() is not None:
            raise RuntimeError("the program ended at start, exit code %s" % self.process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.name == "R-square" and self._is_ours(app):
                    return app
            except Exception:  # an application leaving the bus
                continue
        return None

    def _is_ours(self, app):
        # Under strace the program is a child of the tracer.
        pid = app.get_process_id()
        return pid == self.process.pid or _parent_of(pid) == self.process.pid

    def exit_code(self, seconds=15):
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


def _parent_of(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


# --- The screen, as a user sees it ----------------------------------------------------------

def graph_colours(image_node, scratch):
    """The colours on screen inside the graph, with their pixel counts."""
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


# --- AT-SPI ---------------------------------------------------------------------------------

def window(app, title):
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name == title:
            return child
    return None


def is_active(app, title):
    frame = window(app, title)
    return frame is not None and frame.getState().contains(pyatspi.STATE_ACTIVE)




def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


# --- The runs -------------------------------------------------------------------------------

def a_users_session(executable, scratch):
    trace = os.path.join(scratch, "trace", "strace")
    traced = shutil.which("strace") is not None
    if traced:
        os.makedirs(os.path.dirname(trace))
    program = Program(executable, scratch, traced_to=trace if traced else None)
    try:
        app = program.app
        table = wait_for(lambda: find(app, role="table"), "the results grid")
        graph = find(app, role="image", name="Graph of the confidence belt")
        check(shown_windows(MAIN_TITLE) != [] and shown_windows(CLOSING_TITLE) == [],
              "at start the main window alone is shown")
        before = graph_colours(graph, scratch)
        check(before.get(BLUE, 0) > 10000 and FUCHSIA not in before and YELLOW not in before,
              "the empty graph on screen: a blue plot area, no belt")

        click(find(app, name="R-square value"))
        type_text("0.9")
        click(find(app, name="Number of data"))
        type_text("10")
        click(find(app, role="push button", name="Calculate"))
        check(grid_texts(table) == WORKED_EXAMPLE, "the grid read after Calculate: %r"
              % grid_texts(table))
        after = graph_colours(graph, scratch)
        check(after.get(DARK_BLUE, 0) > 10000 and BLUE not in after
              and after.get(FUCHSIA, 0) > 100 and after.get(YELLOW, 0) > 100,
              "the belt on screen: a dark blue plot area with fuchsia and yellow lines: %r"
              % {colour: after.get(colour) for colour in (BLUE, DARK_BLUE, FUCHSIA, YELLOW)})

        request_close_of(MAIN_TITLE)
        wait_for(lambda: shown_windows(CLOSING_TITLE), "the closing window", 5)
        wait_for(lambda: is_active(app, CLOSING_TITLE), "the closing window active", 5)
        check(shown_windows(MAIN_TITLE) != [] and grid_texts(table) == WORKED_EXAMPLE,
              "a close request leaves the main window shown with its results")
        memo = find(window(app, CLOSING_TITLE), role="text", name="Closing note")
        check(memo is not None and memo.getState().contains(pyatspi.STATE_FOCUSED)
              and "Thank you for the using the R-square calculator" in text_of(memo),
              "the focus is in the closing window's memo, which thanks the user")

        # Working on in the main window: the closing window is not modal.
        click(find(app, name="R-square value"))
        press("ctrl+a")
        type_text("0.5")
        click(find(app, name="Number of data"))
        press("ctrl+a")
        type_text("20")
        click(find(app, role="push button", name="Calculate"))
        check(grid_texts(table)[7] == ["99.9", "   0.007", "   0.870"],
              "Calculate works while the closing window is shown: %r" % grid_texts(table)[7])
        check(is_active(app, MAIN_TITLE), "the main window is active again")

        request_close_of(MAIN_TITLE)
        check(wait_for(lambda: is_active(app, CLOSING_TITLE), "the closing window active", 5),
              "a second close request brings the closing window back, active")
        press("Escape")
        check(program.process.poll() is None and shown_windows(CLOSING_TITLE) != [],
              "Escape does not press Finish")

        click(find(window(app, CLOSING_TITLE), role="push button", name="Finish"))
        code = program.exit_code()
        check(code == 0, "Finish ends the program with exit code 0 (%s)" % code)
    finally:
        program.stop()
    check(program.files_left() == [], "no file written in home, runtime or working folder: %r"
          % program.files_left())
    if traced:
        check_trace(trace)
    else:
        print("strace is missing: file and network use not traced", flush=True)


def check_trace(trace_prefix):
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
    check(writes == [], "no file created, written, renamed or removed: %r" % writes[:5])
    check(sockets != [] and set(sockets) == {"AF_UNIX"},
          "local sockets only: %r" % sorted(set(sockets)))
    check(all("sa_family=AF_UNIX" in line for line in connections),
          "connections to local sockets only: %r"
          % [line for line in connections if "sa_family=AF_UNIX" not in line][:5])


def closing_window_closed(executable, scratch):
    program = Program(executable, scratch)
    try:
        request_close_of(MAIN_TITLE)
        wait_for(lambda: shown_windows(CLOSING_TITLE), "the closing window", 5)
        request_close_of(CLOSING_TITLE)
        code = program.exit_code()
        check(code == 0, "a close request on the closing window ends with exit code 0 (%s)"
              % code)
    finally:
        program.stop()


def session_ended_by(signal_number, executable, scratch):
    program = Program(executable, scratch)
    name = signal.Signals(signal_number).name
    try:
        wait_for(lambda: shown_windows(MAIN_TITLE), "the main window", 5)
        program.process.send_signal(signal_number)
        shown = []
        deadline = time.time() + 10
        while program.process.poll() is None and time.time() < deadline:
            shown += shown_windows(CLOSING_TITLE)
            time.sleep(0.02)
        code = program.exit_code()
        check(code == 0, "%s ends the program with exit code 0 (%s)" % (name, code))
        check(shown == [], "%s ends it without the closing window" % name)
    finally:
        program.stop()


class SessionManagerLines:
    """The session manager's report, line by line, waited for with a time limit."""

    def __init__(self, manager):
        self.manager = manager
        self.pending = b""
        self.said = []

    def hear(self, expected, seconds=15):
        deadline = time.time() + seconds
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                self.said.append(line.decode())
                if self.said[-1].startswith(expected):
                    return self.said[-1]
            left = deadline - time.time()
            if left <= 0 or not select.select([self.manager.stdout], [], [], left)[0]:
                raise RuntimeError("no '%s' from the session manager; it said %r"
                                   % (expected, self.said))
            chunk = os.read(self.manager.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError("the session manager stopped; it said %r" % self.said)
            self.pending += chunk

    def tell(self, line):
        self.manager.stdin.write(line.encode() + b"\n")
        self.manager.stdin.flush()


def logged_out_by_session_manager(session_manager, executable, scratch):
    manager = subprocess.Popen([session_manager], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               env=dict(os.environ,
                                        ICEAUTHORITY=os.path.join(scratch, "iceauthority")))
    lines = SessionManagerLines(manager)
    program = None
    try:
        address = lines.hear("SESSION_MANAGER").split(" ", 1)[1]
        program = Program(executable, scratch, {
            "SESSION_MANAGER": address, "ICEAUTHORITY": os.path.join(scratch, "iceauthority")})
        lines.hear("checkpoint")
        lines.tell("logout")
        check(lines.hear("save-yourself-done") == "save-yourself-done 1",
              "the program agrees to the end of the session")
        lines.hear("closed")
        code = program.exit_code()
        check(code == 0, "the session manager's end ends the program with exit code 0 (%s)"
              % code)
        check(shown_windows(CLOSING_TITLE) == [], "the closing window did not come up")
        check("property RestartStyleHint 3" in lines.said,
              "it asks not to be started again with the next session: %r"
              % [line for line in lines.said if "RestartStyleHint" in line])
    finally:
        if program:
            program.stop()
        manager.kill()
        manager.wait()


def main():
    executable = os.path.abspath(sys.argv[1])
    session_manager = sys.argv[2] if len(sys.argv) > 2 else None
    runs = [("a user's session", lambda scratch: a_users_session(executable, scratch)),
            ("the closing window closed", lambda scratch: closing_window_closed(executable,
                                                                                 scratch))]
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        runs.append((signal.Signals(signal_number).name,
                     lambda scratch, number=signal_number: session_ended_by(number, executable,
                                                                            scratch)))
    if session_manager:
        runs.append(("log-out by the session manager",
                     lambda scratch: logged_out_by_session_manager(session_manager, executable,
                                                                   scratch)))
    try:
        for name, run in runs:
            print("== " + name, flush=True)
            with tempfile.TemporaryDirectory() as scratch:
                try:
                    run(scratch)
                except RuntimeError as error:
                    check(False, "%s: %s" % (name, error))
    finally:
        X_SERVER.terminate()
        X_SERVER.wait(timeout=10)
        shutil.rmtree(A11Y_RUNTIME, ignore_errors=True)
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))
    print("all lifecycle checks passed")


if __name__ == "__main__":
    main()
