"""Reads the running calculator as a screen reader does, over AT-SPI, and drives it with real X
input: every control has a name and the role a screen reader announces, every grid cell is read,
the graph is told in words, values typed and Calculate clicked reach the grid, a box that comes
up while Calculate is pressed leaves the button usable, and the closing window is announced.

    /usr/bin/python3 atspi_check.py path/to/R-square [unittest options]
"""

import os
import subprocess
import sys
import unittest

from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, RESET_GRID, WORKED_EXAMPLE,
                            DesktopTestCase, descendants, find, grid_texts, has_state, labels_of,
                            message_box, press, role_name, text_of)

EXECUTABLE = None

CONTROLS = {  # role and name of every control a user reaches
    ("text", "R-square value"), ("text", "Number of data"), ("push button", "Calculate"),
    ("image", "Graph of the confidence belt"), ("text", "About this calculator"),
    ("table", "Confidence limits of R-square"),
    ("label", "R-square value :"), ("label", "Number of data :"), ("label", "Input data :"),
    ("label", "Confidence interval"), ("label", "Confidence limiits of R square"),
}
NAMED_ROLES = {"frame", "text", "push button", "image", "table", "label",
               "table column header", "table row header"}
GRAPH_NAME = "Graph of the confidence belt"
GRAPH_EMPTY = "Empty: the confidence belt is shown after a calculation."


def belt_in_words(grid):
    """The graph's description after Calculate of R-square 0.9 from 10 data."""
    words = "Confidence belt of R-square 0.9 from 10 data."
    for label, lower, upper in grid[1:]:
        words += " %s percent: lower limit %s, upper limit %s." % (label, lower.strip(),
                                                                   upper.strip())
    return words


def cells_claiming_the_focus(table):
    cells = table.queryTable()
    return [(row, column) for row in range(cells.nRows) for column in range(cells.nColumns)
            if has_state(cells.getAccessibleAt(row, column), "STATE_FOCUSED")]


class ScreenReaderTest(DesktopTestCase):

    def setUp(self):
        environment = dict(self.desktop.environment, QT_QPA_PLATFORM="xcb",
                           QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([EXECUTABLE], env=environment)
        self.addCleanup(self.stop_program)
        self.app = self.application_of(self.program)
        self.table = self.wait_for(lambda: find(self.app, role="table"), "the results grid")
        # The controls register one by one; the last one read below is the grid's last cell.
        self.wait_for(lambda: grid_texts(self.table) == RESET_GRID, "the grid at start")
        self.rsquare = find(self.app, name="R-square value")
        self.number_of_data = find(self.app, name="Number of data")
        self.calculate = find(self.app, role="push button", name="Calculate")

    def stop_program(self):
        self.program.terminate()
        self.program.wait(timeout=30)

    def answer_box(self, expected, what):
        """The program's box, which must say `expected`, closed with Enter."""
        box = self.wait_for(lambda: message_box(self.app), what + " in a box")
        with self.subTest(what):
            self.assertIn(expected, labels_of(box))
        press("Return")
        self.wait_for(lambda: message_box(self.app) is None, "the box to close")

    def test_every_control_is_named_and_the_grid_is_read(self):
        window = self.app.getChildAtIndex(0)
        with self.subTest("the window"):
            self.assertEqual((role_name(window), window.name), ("frame", MAIN_TITLE))
        nodes = list(descendants(self.app))
        found = {(role_name(node), node.name) for node in nodes}
        with self.subTest("every control a user reaches"):
            self.assertEqual(sorted(CONTROLS - found), [], "controls missing (role, name)")
        unnamed = [role_name(node) for node in nodes
                   if role_name(node) in NAMED_ROLES and node.name.strip() == ""]
        self.assertEqual(unnamed, [], "the roles of nodes without a name")

    def test_what_a_screen_reader_is_told_before_a_calculation(self):
        panel = find(self.app, name="Input data")
        with self.subTest("the input panel is a grouping"):
            self.assertIn(panel and role_name(panel), ("panel", "grouping"))
        with self.subTest("no frame named Input data"):
            self.assertIsNone(find(self.app, role="frame", name="Input data"))
        with self.subTest("the empty graph in words"):
            self.assertEqual(find(self.app, role="image", name=GRAPH_NAME).description,
                             GRAPH_EMPTY)
        with self.subTest("no cell of the disabled grid claims the focus"):
            self.assertEqual(cells_claiming_the_focus(self.table), [])
        self.assertEqual(self.table.queryTable().getRowDescription(0), "Column headings",
                         "the header row's name")

    def test_typed_values_and_calculate_reach_the_grid_and_a_refusal_leaves_it_usable(self):
        self.enter(self.rsquare, "0.9")
        self.enter(self.number_of_data, "10")
        self.click(self.calculate)
        with self.subTest("the grid read after Calculate"):
            self.assertEqual(self.results(self.table), WORKED_EXAMPLE)
        with self.subTest("no box after a complete entry"):
            self.assertIsNone(message_box(self.app))
        with self.subTest("the belt graph in words"):
            self.assertEqual(find(self.app, role="image", name=GRAPH_NAME).description,
                             belt_in_words(WORKED_EXAMPLE))

        # A refused value taken over by the click on Calculate: its box comes up mid-click.
        self.enter(self.rsquare, "2")
        self.click(self.calculate)
        self.answer_box("R-square should be less than 0.999", "the refusal")
        with self.subTest("Calculate is not left pressed"):
            self.assertFalse(has_state(self.calculate, "STATE_PRESSED"))
        # The button still answers a click: R-square is empty now, so data are missing.
        self.click(self.calculate)
        self.answer_box("Data missing. Please complete", "the data missing")
        self.assertEqual(cells_claiming_the_focus(self.table), [],
                         "cells of the grid, disabled by the edit, that claim the focus")

    def test_a_text_that_is_no_number_is_not_calculated_from(self):
        self.enter(self.rsquare, "0,7")
        press("Tab")
        self.answer_box("'\u20680,7\u2069' is not a valid floating point value.",
                        "the conversion error, the text isolated")
        with self.subTest("the R-square box is emptied after the error"):
            self.assertEqual(text_of(self.rsquare), "")
        self.enter(self.number_of_data, "20")
        self.click(self.calculate)
        self.answer_box("Data missing. Please complete",
                        "Calculate asks for the value instead of using an older one")
        self.assertEqual(self.grid(self.table), RESET_GRID, "no limits in the grid")

    def test_the_closing_window_is_announced_as_a_dialog(self):
        """A screen reader speaks a window when it hears that it came up; it reads the role and
        the title from the window itself."""
        import pyatspi
        from gi.repository import GLib

        heard = []

        def hear(event):
            source = event.source
            if source is not None and source.name == CLOSING_TITLE:
                heard.append(event.type)

        def announced():
            while GLib.MainContext.default().iteration(False):
                pass
            return heard

        kinds = ("window:create", "window:activate", "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(hear, *kinds)
        try:
            self.request_close_of(MAIN_TITLE)
            self.wait_for(announced, "the closing window to be announced")
        finally:
            pyatspi.Registry.deregisterEventListener(hear, *kinds)
        closing = self.wait_for(lambda: find(self.app, name=CLOSING_TITLE), "the closing window")
        with self.subTest("the closing window's role"):
            self.assertEqual(role_name(closing), "dialog")
        self.assertTrue(has_state(closing, "STATE_SHOWING"), "the closing window is showing")
        print("the closing window was announced by:", sorted(set(heard)))


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
