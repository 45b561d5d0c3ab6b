"""What the end-to-end checks share: a desktop of their own for each test case (an X server and
a D-Bus session, with the accessibility bus the session starts), a person's hands (xdotool) and
eyes (AT-SPI) on the running program, and the worked example. XServer, the X server alone, is
also what the start-up benchmark starts.

Nothing starts at import. A test case derives from DesktopTestCase: its setUpClass brings the
desktop up and points this process at it, its tearDownClass takes it down. pyatspi keeps the
first accessibility bus it reaches for the life of the process, so one desktop serves all the
tests of a case, and each check file holds one case.

Every wait is for a state (a window shown, a box focused, a cell's text) and gives up when that
state has not come within RSQ_E2E_SECONDS (120 s unless set). The limit is each wait's own: a
case that grows, or a machine under load, slows the whole case but no single step.
"""

import configparser
import ctypes
import os
import random
import secrets
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

SECONDS = float(os.environ.get("RSQ_E2E_SECONDS", "120"))

PROGRAM_NAME = "R-square"
MAIN_TITLE = "R-square calculator"
CLOSING_TITLE = "Close calculator"

RESET_GRID = [
    ["Percentage", "Lower", "Upper"],
    ["50", "", ""],
    ["75", "", ""],
    ["90", "", ""],
    ["95", "The", "results"],
    ["97.5", "come", "here"],
    ["99", "", ""],
    ["99.9", "", ""],
]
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

# Variables of the caller's desktop that would lead a program to another server or bus.
_FOREIGN = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
            "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE")


class XServer:
    """An Xvfb that no other process on the machine shares; its cookie is kept in the folder.

    The display number is drawn at random from a range that `-displayfd` searches never reach,
    and the server admits only clients holding its cookie: a program can neither land on a
    server that another check started (or one going down that held the same number a moment
    before), nor one that a desktop user runs on :0.
    """

    def __init__(self, folder):
        authority = os.path.join(folder, "xauthority")
        open(authority, "w").close()  # xauth complains of a file it has to create
        cookie = secrets.token_hex(16)
        numbers = random.SystemRandom()
        for _ in range(20):
            display = ":%d" % numbers.randrange(1000, 30000)
            subprocess.run(["xauth", "-q", "-f", authority, "add", display, ".", cookie],
                           check=True)
            read_end, write_end = os.pipe()
            # -noreset: the server stays as it is when its last client leaves, instead of
            # resetting while the next one connects.
            server = subprocess.Popen(
                ["Xvfb", display, "-displayfd", str(write_end), "-auth", authority, "-noreset",
                 "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as reported:
                ready = reported.readline().strip()  # written once it accepts clients
            if ":" + ready == display:
                self.process = server
                # What leads a client to this server.
                self.environment = {"DISPLAY": display, "XAUTHORITY": authority}
                return
            server.wait()  # the number is in use
        raise RuntimeError("no X server came up")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class Desktop:
    """An X server and a session bus that no other process on the machine shares."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="rsq-desktop-")
        self.x_server = None
        self.bus = None
        self.environment = {name: value for name, value in os.environ.items()
                            if name not in _FOREIGN}
        try:
            self.x_server = XServer(self.folder)
            self.environment.update(self.x_server.environment)
            self._start_bus()
        except BaseException:
            self.close()
            raise

    def _start_bus(self):
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        # The bus starts the accessibility bus with its own environment: this display, and a
        # runtime folder of its own for the accessibility bus's socket.
        self.environment["XDG_RUNTIME_DIR"] = runtime
        read_end, write_end = os.pipe()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:dir=" + runtime, "--print-address=%d" % write_end],
            pass_fds=(write_end,), env=self.environment, stdin=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as reported:
            address = reported.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = address

    def enter(self):
        """Points this process (xdotool, Xlib, pyatspi) at the desktop."""
        for name in _FOREIGN:
            os.environ.pop(name, None)
        os.environ.update(self.environment)

    def close(self):
        if self.bus is not None:
            # The bus and what it started (the accessibility bus and its registry).
            try:
                os.killpg(self.bus.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.bus.wait(timeout=30)
        if self.x_server is not None:
            self.x_server.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class DesktopTestCase(unittest.TestCase):
    """A test case on a desktop of its own."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.desktop.enter()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    @staticmethod
    def deadline():
        """When a wait that starts now gives up."""
        return time.monotonic() + SECONDS

    def wait_for(self, find, what):
        """The first true value of find(), polled until the wait's limit."""
        return wait_until(find, what, self.deadline())

    def exit_code(self, process):
        """The process's exit code once it ends; still running at the wait's limit, it fails
        the test."""
        return process.wait(timeout=SECONDS)

    # --- AT-SPI ---------------------------------------------------------------------------

    def application(self, accept=lambda app: True):
        """The program on the accessibility bus, once it has registered."""
        import pyatspi

        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(index)
                if app is not None and app.name == PROGRAM_NAME and accept(app):
                    return app
            except Exception:  # an application leaving the bus
                continue
        return None

    def application_of(self, process):
        """The program that process runs (itself, or its child under a tracer), once it is on
        the accessibility bus; an end at start fails at once."""
        def registered():
            if process.poll() is not None:
                raise AssertionError("the program ended at start, exit code %s"
                                     % process.returncode)
            return self.application(
                lambda app: process.pid in (app.get_process_id(),
                                            _parent_of(app.get_process_id())))

        return self.wait_for(registered, "the program on the accessibility bus")

    def click(self, node):
        click(node)

    def focus(self, node):
        """A click into a control, and the wait until it has the focus."""
        self.click(node)
        self.wait_for(lambda: has_state(node, "STATE_FOCUSED"), "the focus in " + node.name)

    def type_into(self, box, text):
        """Types over the text of a box, which has the focus, and waits until it shows it."""
        type_over(text)
        self.wait_for(lambda: text_of(box) == text, "%r in %s" % (text, box.name))

    def enter(self, box, text):
        self.focus(box)
        self.type_into(box, text)

    def request_close_of(self, title):
        request_close(self.wait_for(lambda: shown_windows(title), "the window " + title)[0])

    def grid(self, table):
        """The grid's texts, read once every cell answers."""
        return self.wait_for(lambda: grid_texts(table), "every cell of the grid readable")

    def results(self, table):
        """The grid once it shows results, after a Calculate on a reset grid."""
        def with_results():
            texts = grid_texts(table)
            return texts if texts and texts[1][1] != "" else None
        return self.wait_for(with_results, "results in the grid")


def _parent_of(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


def wait_until(find, what, deadline):
    """The first true value of find(), polled until the deadline (time.monotonic())."""
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.02)


def click(node):
    import pyatspi

    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    # The motion and the press reach the program in this order on its X connection.
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def type_over(text):
    """Types over the whole text of the box that has the focus."""
    press("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def paste_over(text):
    """Pastes the text from the X clipboard over the whole text of the box that has the focus."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True, check=True)
    press("ctrl+a")
    press("ctrl+v")


def has_state(node, state):
    import pyatspi

    return node.getState().contains(getattr(pyatspi, state))


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


# at-spi2-core 2.56 (Debian 13) names some roles anew; the checks use the older names.
OLDER_ROLE_NAMES = {"button": "push button"}


def role_name(node):
    name = node.getRoleName()
    return OLDER_ROLE_NAMES.get(name, name)


def find(root, role=None, name=None):
    for node in descendants(root):
        if (role is None or role_name(node) == role) and (name is None or node.name == name):
            return node
    return None


def window(app, title):
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name == title:
            return child
    return None


def is_active(app, title):
    frame = window(app, title)
    return frame is not None and has_state(frame, "STATE_ACTIVE")


def message_box(app):
    for node in descendants(app):
        if role_name(node) in ("dialog", "alert") and has_state(node, "STATE_SHOWING"):
            return node
    return None


def labels_of(node):
    return [child.name for child in descendants(node) if role_name(child) == "label"]


def grid_texts(table):
    """The cells' texts by row; None while a cell has no accessible object, as for a moment after
    the grid rewrites its cells and Qt drops the objects it had made for them."""
    cells = table.queryTable()
    nodes = [[cells.getAccessibleAt(row, column) for column in range(cells.nColumns)]
             for row in range(cells.nRows)]
    if any(node is None for row in nodes for node in row):
        return None
    return [[node.name for node in row] for row in nodes]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def shown_windows(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           capture_output=True, text=True)
    return [int(line) for line in found.stdout.split()]


# --- The window system, as a window manager uses it -----------------------------------------

class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


def request_close(window):
    """What a window manager sends on the title-bar close button, Alt+F4 or the Close entry."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


# --- What an installation puts onto the desktop ----------------------------------------------

def desktop_entry(path):
    """The [Desktop Entry] group of a desktop entry file, its keys as written."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path)
    return entry["Desktop Entry"]


def png_size(path):
    """(width, height) from the PNG's header; None for a file that is no PNG."""
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])
