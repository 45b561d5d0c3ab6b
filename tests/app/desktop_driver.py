"""What the end-to-end checks share: an X server and an accessibility bus of their own, and a
person's hands (xdotool) and eyes (AT-SPI) on the running program. Import pyatspi only after
start_x_server has set DISPLAY."""

import ctypes
import os
import subprocess
import tempfile
import time


def start_x_server():
    """Xvfb on the first free display, which it reports once it accepts clients."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reported:
        display = reported.readline().strip()
    if not display:
        raise SystemExit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display
    # Servers started at the same moment can trip over each other's sockets; go on with one
    # that answers.
    for _ in range(50):
        if subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0:
            return server
        time.sleep(0.1)
    raise SystemExit("Xvfb on :%s does not answer" % display)


def give_the_accessibility_bus_a_place_of_its_own():
    """The session bus starts the accessibility bus on demand, with the environment the session
    began with, and the bus puts its socket under the runtime folder, named after the display.
    Without this display and a runtime folder of its own, two such checks running at once would
    share one socket path."""
    folder = tempfile.mkdtemp(prefix="a11y-")
    subprocess.run(["dbus-update-activation-environment", "DISPLAY=" + os.environ["DISPLAY"],
                    "XDG_RUNTIME_DIR=" + folder], check=True)
    return folder


def wait_for(find, what, seconds=15.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise RuntimeError("gave up waiting for " + what)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role=None, name=None):
    for node in descendants(root):
        if (role is None or node.getRoleName() == role) and (name is None or node.name == name):
            return node
    return None


def grid_texts(table):
    cells = table.queryTable()
    return [[cells.getAccessibleAt(row, column).name for column in range(cells.nColumns)]
            for row in range(cells.nRows)]


def click(node):
    import pyatspi

    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    # No --sync: it would wait for a move that never comes when the pointer is there already.
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click", "1"],
                   check=True)
    time.sleep(0.2)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    time.sleep(0.2)


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)
    time.sleep(0.3)


# --- The window system, as a window manager uses it ---------------------------------------

def shown_windows(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           capture_output=True, text=True)
    return [int(line) for line in found.stdout.split()]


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
    time.sleep(0.3)


def request_close_of(title):
    windows = wait_for(lambda: shown_windows(title), "the window " + title)
    request_close(windows[0])
