"""Reads the running calculator as a screen reader does, over AT-SPI, and drives it with real X
input: every control has a name, every grid cell is read, values typed and Calculate clicked
reach the grid, and a box that comes up while Calculate is pressed leaves the button usable.

    /usr/bin/python3 atspi_check.py path/to/R-square [unittest options]
"""

import os
import subprocess
import sys
import unittest

from desktop_driver import (MAIN_TITLE, RESET_GRID, WORKED_EXAMPLE, DesktopTestCase,
                            descendants, find, grid_texts, has_state, labels_of, message_box,
                            press)

EXECUTABLE = None

CONTROLS = {  # role and name of every control a user reaches
    ("text", "R-square value"), ("text", "Number of data"), ("push button", "Calculate"),
    ("image", "Graph of the confidence belt"), ("text", "About this calculator"),
    ("table", "Confidence limits of R-square"), ("frame", "Input data"),
    ("label", "R-square value :"), ("label", "Number of data :"), ("label", "Input data :"),
    ("label", "Confidence interval"), ("label", "Confidence limiits of R square"),
}
NAMED_ROLES = {"frame", "text", "push button", "image", "table", "label",
               "table column header", "table row header"}


class ScreenReaderTest(DesktopTestCase):

    def setUp(self):
        environment = dict(self.desktop.environment, QT_QPA_PLATFORM="xcb",
                           QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([EXECUTABLE], env=environment)
        self.addCleanup(self.stop_program)
        self.app = self.wait_for(
            lambda: self.application(lambda app: app.get_process_id() == self.program.pid),
            "the program on the accessibility bus")
        self.table = self.wait_for(lambda: find(self.app, role="table"), "the results grid")
        # The controls register one by one; the last one read below is the grid's last cell.
        self.wait_for(lambda: grid_texts(self.table) == RESET_GRID, "the grid at start")

    def stop_program(self):
        self.program.terminate()
        self.program.wait(timeout=30)

    def test_every_control_is_named_and_the_grid_is_read(self):
        window = self.app.getChildAtIndex(0)
        self.check((window.getRoleName(), window.name) == ("frame", MAIN_TITLE),
                   "the window: %s %r" % (window.getRoleName(), window.name))
        found = {(node.getRoleName(), node.name) for node in descendants(self.app)}
        for control in sorted(CONTROLS - found):
            self.check(False, "a control %s named %r" % control)
        for node in descendants(self.app):
            if node.getRoleName() in NAMED_ROLES:
                self.check(node.name.strip() != "", "a name for a " + node.getRoleName())

    def test_typed_values_and_calculate_reach_the_grid_and_a_refusal_leaves_it_usable(self):
        edit1 = find(self.app, name="R-square value")
        edit2 = find(self.app, name="Number of data")
        calculate = find(self.app, role="push button", name="Calculate")
        self.enter(edit1, "0.9")
        self.enter(edit2, "10")
        self.click(calculate)
        self.check(self.results(self.table) == WORKED_EXAMPLE,
                   "the grid read after Calculate: %r" % grid_texts(self.table))
        self.check(message_box(self.app) is None, "no box after a complete entry")

        # A refused value taken over by the click on Calculate: its box comes up mid-click.
        self.enter(edit1, "2")
        self.click(calculate)
        box = self.wait_for(lambda: message_box(self.app), "the refusal's box")
        self.check("R-square should be less than 0.999" in labels_of(box),
                   "the refusal's text: %r" % labels_of(box))
        press("Return")
        self.wait_for(lambda: message_box(self.app) is None, "the box to close")
        self.check(not has_state(calculate, "STATE_PRESSED"), "Calculate is not left pressed")
        # The button still answers a click: R-square is empty now, so data are missing.
        self.click(calculate)
        box = self.wait_for(lambda: message_box(self.app), "the data-missing box")
        self.check("Data missing. Please complete" in labels_of(box),
                   "the data-missing text: %r" % labels_of(box))
        press("Return")
        self.wait_for(lambda: message_box(self.app) is None, "the box to close")


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
