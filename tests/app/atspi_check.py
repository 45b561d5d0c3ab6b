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
    ("table", "Confidence limits of R-square"), ("frame", "Input data"),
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
