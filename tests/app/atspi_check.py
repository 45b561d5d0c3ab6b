"""Reads the running calculator as a screen reader does, over AT-SPI, and drives it with real X
input: every control has a name, every grid cell is read, values typed and Calculate clicked
reach the grid, and a box that comes up while Calculate is pressed leaves the button usable.

It starts an X server of its own on a free display; run it inside one D-Bus session:
    dbus-run-session -- /usr/bin/python3 atspi_check.py path/to/R-square
"""

import os
import shutil
import subprocess
import sys
import time

from desktop_driver import (click, descendants, find, grid_texts, press, start_x_server,
                            type_text, wait_for,
                            give_the_accessibility_bus_a_place_of_its_own)




X_SERVER = start_x_server()
A11Y_RUNTIME = give_the_accessibility_bus_a_place_of_its_own()

import pyatspi  # noqa: E402  (after DISPLAY is set)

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
WORKED_EXAMPLE = [
    ["Percentage", "Lower", "Upper"],
    ["50", "   0.839", "   0.939"],
    ["75", "   0.778", "   0.957"],
    ["90", "   0.693", "   0.970"],
    ["95", "   0.628", "   0.976"],
    ["97.5", "   0.561", "   0.981"],
    ["99", "   0.474", "   0.985"],
    ["99.9", "   0.269", "   0.991"],
]
CONTROLS = {  # role and name of every control a user reaches
    ("text", "R-square value"), ("text", "Number of data"), ("push button", "Calculate"),
    ("image", "Graph of the confidence belt"), ("text", "About this calculator"),
    ("table", "Confidence limits of R-square"),
    ("label", "R-square value :"), ("label", "Number of data :"), ("label", "Input data :"),
    ("label", "Confidence interval"), ("label", "Confidence limiits of R square"),
}
NAMED_ROLES = {"frame", "text", "push button", "image", "table", "label",
               "table column header", "table row header"}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)




def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None














def message_box(app):
    for node in descendants(app):
        if node.getRoleName() in ("dialog", "alert") and node.getState().contains(
                pyatspi.STATE_SHOWING):
            return node
    return None


def labels_of(node):
    return [child.name for child in descendants(node) if child.getRoleName() == "label"]


# --- What a screen reader is told: roles, names, the graph in words, the focus ---------------

GRAPH_EMPTY = "Empty: the confidence belt is shown after a calculation."
CLOSING_TITLE = "Close calculator"


def check_what_a_screen_reader_is_told_at_start(app, table):
    panel = find(app, name="Input data")
    check(panel is not None and panel.getRoleName() in ("panel", "grouping"),
          "the input panel is a grouping: %s" % (panel and panel.getRoleName()))
    print("the input panel reads as:", panel and panel.getRoleName())
    check(find(app, role="frame", name="Input data") is None, "no frame named Input data")
    graph = find(app, role="image", name="Graph of the confidence belt")
    check(graph.description == GRAPH_EMPTY, "the empty graph in words: %r" % graph.description)
    check_no_cell_claims_the_focus(table, "at start")
    header = table.queryTable().getRowDescription(0)
    check(header == "Column headings", "the header row's name: %r" % header)


def check_no_cell_claims_the_focus(table, when):
    cells = table.queryTable()
    focused = [(row, column) for row in range(cells.nRows) for column in range(cells.nColumns)
               if cells.getAccessibleAt(row, column).getState().contains(pyatspi.STATE_FOCUSED)]
    check(focused == [], "a cell of the disabled grid claims the focus %s: %r" % (when, focused))


def check_the_graph_in_words(app, grid):
    graph = find(app, role="image", name="Graph of the confidence belt")
    words = graph.description
    expected = "Confidence belt of R-square 0.9 from 10 data."
    for label, lower, upper in grid[1:]:
        expected += " %s percent: lower limit %s, upper limit %s." % (label, lower.strip(),
                                                                      upper.strip())
    check(words == expected, "the belt graph in words: %r" % words)


def close_request_to(title):
    """What a window manager sends on the title-bar close button (WM_DELETE_WINDOW)."""
    import ctypes

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    window = int(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                capture_output=True, text=True, check=True).stdout.split()[0])
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(Event)]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def check_the_closing_window_is_announced(app):
    """A screen reader speaks a window when it hears that it came up; it reads the role and
    the title from the window itself."""
    from gi.repository import GLib

    heard = []

    def hear(event):
        source = event.source
        if source is not None and source.name == CLOSING_TITLE:
            heard.append(event.type)

    kinds = ("window:create", "window:activate", "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(hear, *kinds)
    try:
        close_request_to("R-square calculator")

        def announced():
            while GLib.MainContext.default().iteration(False):
                pass
            return heard
        wait_for(announced, "the closing window to be announced")
    finally:
        pyatspi.Registry.deregisterEventListener(hear, *kinds)
    closing = wait_for(lambda: find(app, name=CLOSING_TITLE), "the closing window")
    check(closing.getRoleName() == "dialog", "the closing window's role: %s"
          % closing.getRoleName())
    check(closing.getState().contains(pyatspi.STATE_SHOWING), "the closing window is showing")
    print("the closing window was announced by:", sorted(set(heard)))


# --- The run -------------------------------------------------------------------------------

def main():
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        app = wait_for(lambda: application("R-square"), "the program on the accessibility bus")
        table = wait_for(lambda: find(app, role="table"), "the results grid")
        time.sleep(0.5)

        window = app.getChildAtIndex(0)
        check((window.getRoleName(), window.name) == ("frame", "R-square calculator"),
              "the window: %s %r" % (window.getRoleName(), window.name))
        found = {(node.getRoleName(), node.name) for node in descendants(app)}
        for control in sorted(CONTROLS - found):
            check(False, "a control %s named %r" % control)
        for node in descendants(app):
            if node.getRoleName() in NAMED_ROLES:
                check(node.name.strip() != "", "a name for a " + node.getRoleName())
        check(grid_texts(table) == RESET_GRID, "the grid read at start: %r" % grid_texts(table))
        check_what_a_screen_reader_is_told_at_start(app, table)

        edit1 = find(app, name="R-square value")
        edit2 = find(app, name="Number of data")
        calculate = find(app, role="push button", name="Calculate")
        click(edit1)
        type_text("0.9")
        click(edit2)
        type_text("10")
        click(calculate)
        check(message_box(app) is None, "no box after a complete entry")
        check(grid_texts(table) == WORKED_EXAMPLE,
              "the grid read after Calculate: %r" % grid_texts(table))
        check_the_graph_in_words(app, WORKED_EXAMPLE)

        # A refused value taken over by the click on Calculate: its box comes up mid-click.
        click(edit1)
        press("ctrl+a")
        type_text("2")
        click(calculate)
        box = wait_for(lambda: message_box(app), "the refusal's box")
        check("R-square should be less than 0.999" in labels_of(box),
              "the refusal's text: %r" % labels_of(box))
        press("Return")
        wait_for(lambda: message_box(app) is None, "the box to close")
        check(not calculate.getState().contains(pyatspi.STATE_PRESSED),
              "Calculate is not left pressed")
        # The button still answers a click: R-square is empty now, so data are missing.
        click(calculate)
        box = wait_for(lambda: message_box(app), "the data-missing box")
        check("Data missing. Please complete" in labels_of(box),
              "the data-missing text: %r" % labels_of(box))
        press("Return")
        check_no_cell_claims_the_focus(table, "after an edit")
        check_the_closing_window_is_announced(app)
    finally:
        program.terminate()
        program.wait(timeout=10)
        X_SERVER.terminate()
        X_SERVER.wait(timeout=10)
        shutil.rmtree(A11Y_RUNTIME, ignore_errors=True)
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))
    print("all AT-SPI checks passed")


if __name__ == "__main__":
    main()
