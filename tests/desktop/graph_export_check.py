"""Copy graph and Save graph as… on the built calculator, driven from outside as a Linux desktop
user meets them: real X input with xdotool, the windows read over AT-SPI, the files and the
clipboard read back with the desktop's tools, the graph on screen from a screenshot's pixels.

- a right-click on the graph, and only there, brings up the menu of the two commands; Escape
  closes it and the focus stays where it was;
- Ctrl+S brings up Qt's own save dialog offering the graph's name; SVG, PNG and PDF land in a
  folder whose name holds letters beyond ASCII, each what its name asks for: the SVG and the PDF
  with real text, the PNG drawn at twice the picture's size; the next dialog, also after a
  restart, opens in that folder;
- replacing a file is asked by the dialog: No and Cancel leave it as it was and write nothing,
  Yes replaces it; through GTK's own dialog (Qt's GTK platform theme) a name typed without its
  extension is asked about by the program, a name the dialog asked about is not asked again;
- a folder that cannot be written brings up the error box, and leaves no file;
- Ctrl+Shift+C puts the picture on the clipboard at the screen's pixels, with the SVG beside it.

With RSQ_SAVE_SCREENSHOTS=FOLDER, the window with the graph's menu open is saved there as
graph-menu.png.

    /usr/bin/python3 graph_export_check.py path/to/R-square [unittest options]
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree

from desktop_driver import (MAIN_TITLE, PROGRAM_NAME, WORKED_EXAMPLE, DesktopTestCase, find,
                            has_state, labels_of, message_box, paste_over, png_size, press,
                            role_name, shown_windows, text_of, type_over, window)

EXECUTABLE = None

GRAPH_NAME = "Graph of the confidence belt"
DIALOG_TITLE = "Save graph as"
MENU = ["Copy graph", "Save graph as\u2026"]
PICTURE_SIZE = (385, 353)
# Variables that would lead Qt to a desktop's own file dialog or to another scale.
_DESKTOP_CHOICES = ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                    "GNOME_DESKTOP_SESSION_ID")


class Program:
    """One run of the calculator with a home and a settings folder of its own, which a later run
    may share; `wrapper` goes before its command."""

    def __init__(self, test, home, wrapper=(), theme=None):
        environment = {name: value for name, value in test.desktop.environment.items()
                       if name not in _DESKTOP_CHOICES and not name.startswith("QT_")}
        environment.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if theme:
            # The desktop's own dialogs in place of Qt's; GTK stays off the accessibility bus,
            # where it would register a second program of the same process.
            environment.update(QT_QPA_PLATFORMTHEME=theme, NO_AT_BRIDGE="1")
        self.process = subprocess.Popen(list(wrapper) + [EXECUTABLE], env=environment)
        test.addCleanup(self.stop)
        self.app = test.application_of(self.process)
        test.wait_for(lambda: find(self.app, role="table"), "the results grid")
        self.rsquare = find(self.app, name="R-square value")
        self.graph = find(self.app, role="image", name=GRAPH_NAME)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


def extents_of(node):
    import pyatspi

    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def crop_of(extents):
    return "%dx%d+%d+%d" % (extents.width, extents.height, extents.x, extents.y)


def screen_pixels(extents):
    """The RGB bytes on screen inside the extents."""
    return subprocess.run(["import", "-window", "root", "-crop", crop_of(extents), "+repage",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def file_pixels(path, *options):
    return subprocess.run(["convert", path] + list(options) + ["-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def svg_texts(svg):
    """The words of an SVG's <text> elements, after checking it is an SVG of the picture's size."""
    root = xml.etree.ElementTree.fromstring(svg)
    namespace = "{http://www.w3.org/2000/svg}"
    if root.tag != namespace + "svg":
        raise AssertionError("no SVG: " + root.tag)
    if (root.get("width"), root.get("height")) != tuple(str(size) for size in PICTURE_SIZE):
        raise AssertionError("an SVG of %s x %s" % (root.get("width"), root.get("height")))
    return ["".join(text.itertext()) for text in root.iter(namespace + "text")]


def clipboard(target):
    found = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                           capture_output=True)
    return found.stdout if found.returncode == 0 else None


def image_targets():
    """The clipboard's targets once it offers an image (another program may own it before)."""
    targets = (clipboard("TARGETS") or b"").split()
    return targets if b"image/png" in targets else None


def shown_alert(app):
    """A message box the program shows: the dialog's question or the program's error box."""
    for index in range(app.childCount):
        node = app.getChildAtIndex(index)
        if node is not None and role_name(node) == "alert" and has_state(node, "STATE_SHOWING"):
            return node
    return None


def is_dialog_window(found):
    """Whether the X window says it is a dialog (not a menu or a list that pops up)."""
    kind = subprocess.run(["xprop", "-id", str(found), "_NET_WM_WINDOW_TYPE"],
                          capture_output=True, text=True).stdout
    return "_NET_WM_WINDOW_TYPE_DIALOG" in kind


def folder_files(folder):
    return sorted(os.listdir(folder))


class MenuWatch:
    """The popup menus the program shows, as a screen reader hears of them; None for one that
    closed before it was read."""

    def __init__(self):
        import pyatspi

        self.shown = []
        pyatspi.Registry.registerEventListener(self._hear, "object:state-changed:showing")

    def _hear(self, event):
        if not event.detail1:
            return
        try:
            if role_name(event.source) == "popup menu":
                self.shown.append(event.source)
        except Exception:  # gone before it was read
            self.shown.append(None)

    def menus(self):
        from gi.repository import GLib

        while GLib.MainContext.default().iteration(False):
            pass
        return self.shown

    def close(self):
        import pyatspi

        pyatspi.Registry.deregisterEventListener(self._hear, "object:state-changed:showing")


class GraphExportTest(DesktopTestCase):

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name
        self.home = os.path.join(self.scratch, "home")
        self.folder = os.path.join(self.scratch, "Grafiken \u00e4 \u56f3")
        os.makedirs(self.home)
        os.makedirs(self.folder)

    def calculated(self, program):
        """The worked example calculated, and the focus in the R-square box."""
        self.enter(program.rsquare, "0.9")
        self.enter(find(program.app, name="Number of data"), "10")
        self.click(find(program.app, role="push button", name="Calculate"))
        self.assertEqual(self.results(find(program.app, role="table")), WORKED_EXAMPLE)
        self.focus(program.rsquare)

    def right_click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "3"], check=True)

    def save_dialog(self, program):
        """Ctrl+S's dialog once its file name box has the focus, and that box."""
        press("ctrl+s")
        dialog = self.wait_for(lambda: window(program.app, DIALOG_TITLE), "the save dialog")
        name_box = self.wait_for(lambda: find(dialog, role="text", name="File name:"),
                                 "the file name box")
        self.wait_for(lambda: has_state(name_box, "STATE_FOCUSED"), "the focus in the name box")
        return dialog, name_box

    def save_as(self, program, typed, saved):
        """Saves with Ctrl+S under the typed name, once the dialog has taken over what was typed;
        the saved file once it is there, and the window active again."""
        _, name_box = self.save_dialog(program)
        self.type_name(name_box, typed)
        self.wait_for(lambda: os.path.exists(saved), "the file " + saved)
        self.back_in_the_window(program)

    def type_name(self, name_box, name):
        # xdotool types a letter beyond ASCII on a key it maps for the moment, which a busy
        # program may read after the map has changed back: such a name is pasted instead.
        (type_over if name.isascii() else paste_over)(name)
        try:
            self.wait_for(lambda: text_of(name_box) == name, "%r in the name box" % name)
        except AssertionError:
            self.fail("the name box shows %r, not %r" % (text_of(name_box), name))
        press("Return")

    def back_in_the_window(self, program):
        """Once the dialog has gone, the main window gets the input focus back, as a window
        manager gives it to the window under a closed dialog (this X server runs none)."""
        self.wait_for(lambda: window(program.app, DIALOG_TITLE) is None, "the dialog closed")
        main = self.wait_for(lambda: shown_windows(MAIN_TITLE), "the main window")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)

    def test_the_graphs_menu(self):
        program = Program(self, self.home)
        self.calculated(program)
        watch = MenuWatch()
        self.addCleanup(watch.close)
        graph = extents_of(program.graph)
        # Off the graph the window has no menu; the right-click below comes after this one.
        outside = extents_of(find(program.app, role="label", name="Input data :"))
        self.right_click(outside.x + outside.width // 2, outside.y + outside.height // 2)
        # Left of the graph's middle, so that the menu stays inside the window's picture.
        click = (graph.x + graph.width // 6, graph.y + graph.height // 2)
        self.right_click(*click)
        menus = self.wait_for(watch.menus, "a menu")
        self.assertEqual(len(menus), 1, "menus shown")
        menu = menus[0]
        self.assertIsNotNone(menu, "the menu shown closed at once")
        self.assertEqual((extents_of(menu).x, extents_of(menu).y), click,
                         "the menu comes up where the graph was clicked")
        items = [menu.getChildAtIndex(index) for index in range(menu.childCount)]
        with self.subTest("its items, with their keys"):
            self.assertEqual([(role_name(item), item.name) for item in items],
                             [("menu item", name) for name in MENU])
            self.assertEqual([item.queryAction().getKeyBinding(0) for item in items],
                             ["Ctrl+Shift+C", "Ctrl+S"])
        self.save_screenshot(program, menu)
        press("Escape")
        self.wait_for(lambda: not has_state(menu, "STATE_SHOWING"), "the menu closed")
        self.wait_for(lambda: has_state(program.rsquare, "STATE_FOCUSED"),
                      "the focus back in the R-square box")

    def save_screenshot(self, program, menu):
        folder = os.environ.get("RSQ_SAVE_SCREENSHOTS")
        if not folder:
            return
        frame = extents_of(window(program.app, MAIN_TITLE))
        shown = extents_of(menu)
        left, top = min(frame.x, shown.x), min(frame.y, shown.y)
        right = max(frame.x + frame.width, shown.x + shown.width)
        bottom = max(frame.y + frame.height, shown.y + shown.height)
        # The menu is a window of its own: the picture is cut from the whole screen.
        output = os.path.join(os.path.abspath(folder), "graph-menu.png")
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
            right - left, bottom - top, left, top), "+repage", output], check=True)
        print("wrote " + output, flush=True)

    def test_saved_as_svg_png_and_pdf_in_the_folder_last_used(self):
        program = Program(self, self.home)
        self.calculated(program)
        dialog, name_box = self.save_dialog(program)
        with self.subTest("the dialog offers the graph's name"):
            self.assertEqual(text_of(name_box), "R-square 0.9, 10 data.png")
        svg = os.path.join(self.folder, "belt.svg")
        self.type_name(name_box, svg)
        self.wait_for(lambda: os.path.exists(svg), "the SVG file")
        self.back_in_the_window(program)
        self.wait_for(lambda: has_state(program.rsquare, "STATE_FOCUSED"),
                      "the focus back in the R-square box")
        self.check_svg(svg)

        # Names alone: the dialog opens in the folder last used.
        png = os.path.join(self.folder, "belt.png")
        self.save_as(program, "belt.png", png)
        self.check_png(png, program.graph)
        pdf = os.path.join(self.folder, "belt.pdf")
        self.save_as(program, "belt.pdf", pdf)
        self.check_pdf(pdf)

        program.stop()
        again = Program(self, self.home)
        self.focus(again.rsquare)
        _, name_box = self.save_dialog(again)
        with self.subTest("before a calculation the dialog offers the empty belt's name"):
            self.assertEqual(text_of(name_box), "Empty confidence belt.png")
        press("Return")
        empty = os.path.join(self.folder, "Empty confidence belt.png")
        self.wait_for(lambda: os.path.exists(empty),
                      "the offered name saved in the folder last used, after a restart")
        self.assertEqual(folder_files(self.folder), sorted(
            ["belt.svg", "belt.png", "belt.pdf", "Empty confidence belt.png"]),
            "the folder's files")

    def check_svg(self, path):
        with open(path, "rb") as svg:
            content = svg.read()
        with self.subTest("an SVG file with the belt's words as text"):
            self.assertTrue(content.startswith(b"<?xml"))
            texts = svg_texts(content)
            self.assertIn("Confidence belt of Rsquare", texts)
            self.assertIn("0.99", texts)

    def check_png(self, path, graph):
        """Drawn at twice the size: not the picture on screen scaled up, and yet the same picture.
        Compared in blocks of 2 x 2 screen pixels, which the text's hinting on screen hardly
        changes: fewer than 1 % of them differ by more than 64 in a colour (a belt of other data
        differs in about 3 %, the picture moved by one screen pixel in 1.5 %)."""
        self.assertEqual(png_size(path), tuple(2 * size for size in PICTURE_SIZE),
                         "a PNG at twice the picture's size")
        shot = os.path.join(self.scratch, "graph on screen.png")
        subprocess.run(["import", "-window", "root", "-crop", crop_of(extents_of(graph)),
                        "+repage", shot], check=True)
        with self.subTest("drawn, not scaled up"):
            self.assertNotEqual(file_pixels(path), file_pixels(shot, "-scale", "200%"))
        saved, shown = file_pixels(path, "-scale", "25%"), file_pixels(shot, "-scale", "50%")
        differing = sum(1 for index in range(0, len(shown), 3)
                        if max(abs(saved[index + channel] - shown[index + channel])
                               for channel in range(3)) > 64)
        print("blocks of the PNG that differ from the screen: %d of %d"
              % (differing, len(shown) // 3), flush=True)
        self.assertLess(differing, len(shown) // 3 // 100, "blocks that differ from the screen")

    def check_pdf(self, path):
        with open(path, "rb") as pdf:
            self.assertEqual(pdf.read(5), b"%PDF-", "a PDF file")
        text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True,
                              text=True).stdout
        info = subprocess.run(["pdfinfo", path], check=True, capture_output=True,
                              text=True).stdout
        with self.subTest("a PDF with the belt's words as text, a page of the picture's size"):
            self.assertIn("Confidence belt of Rsquare", text)
            self.assertIn("0.99", text.split())
            size = re.search(r"^Page size: *([0-9.]+) x ([0-9.]+) pts", info, re.MULTILINE)
            # 385 x 353 pixels of 1/96 inch, to the point.
            self.assertAlmostEqual(float(size.group(1)), 288.75, delta=0.5)
            self.assertAlmostEqual(float(size.group(2)), 264.75, delta=0.5)

    def test_replacing_a_file_is_asked(self):
        program = Program(self, self.home)
        self.calculated(program)
        existing = os.path.join(self.folder, "belt.svg")
        with open(existing, "w") as kept:
            kept.write("<svg>the user's own</svg>\n")
        before = os.stat(existing)

        dialog, name_box = self.save_dialog(program)
        self.type_name(name_box, existing)
        question = self.wait_for(lambda: shown_alert(program.app), "the question to replace")
        with self.subTest("the dialog asks whether to replace the file"):
            self.assertEqual(labels_of(question),
                             ["belt.svg already exists.\nDo you want to replace it?"])
        self.click(find(question, role="push button", name="No"))
        self.wait_for(lambda: shown_alert(program.app) is None, "the question answered")
        with self.subTest("No leaves the file as it was and the dialog open"):
            self.assertEqual(os.stat(existing).st_mtime_ns, before.st_mtime_ns)
            with open(existing) as kept:
                self.assertEqual(kept.read(), "<svg>the user's own</svg>\n")
            self.assertTrue(has_state(dialog, "STATE_SHOWING"))
        self.click(find(dialog, role="push button", name="Cancel"))
        self.back_in_the_window(program)
        # A box would come up before the focus returns to the window.
        self.wait_for(lambda: has_state(program.rsquare, "STATE_FOCUSED"),
                      "the focus back in the R-square box")
        with self.subTest("Cancel writes nothing and shows no box"):
            self.assertIsNone(message_box(program.app))
            self.assertEqual(folder_files(self.folder), ["belt.svg"])
            self.assertEqual(os.stat(existing).st_mtime_ns, before.st_mtime_ns)

        _, name_box = self.save_dialog(program)
        self.type_name(name_box, existing)
        question = self.wait_for(lambda: shown_alert(program.app), "the question to replace")
        self.click(find(question, role="push button", name="Yes"))
        self.wait_for(lambda: os.stat(existing).st_mtime_ns != before.st_mtime_ns,
                      "the file replaced")
        self.back_in_the_window(program)
        self.check_svg(existing)
        self.assertEqual(folder_files(self.folder), ["belt.svg"], "the folder's files")

    @unittest.skipUnless(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"),
                         "needs Qt's GTK platform theme (qt6-gtk-platformtheme)")
    def test_replacing_through_gtks_own_dialog_is_asked(self):
        """GTK's dialog asks about the name as typed; the type's extension comes after it has
        returned, and so the question about that file from the program. No goes back to the
        dialog; a name the dialog asked about is not asked again."""
        folder = os.path.join(self.scratch, "gtk")
        os.makedirs(folder)
        settings = os.path.join(self.home, "config", "R-square calculator")
        os.makedirs(settings)
        with open(os.path.join(settings, "R-square.conf"), "w") as conf:
            conf.write("[graph]\nlastFolder=%s\n" % folder)
        existing = os.path.join(folder, "belt.png")
        with open(existing, "w") as kept:
            kept.write("the user's own")
        program = Program(self, self.home, theme="gtk3")
        self.calculated(program)

        press("ctrl+s")
        self.gtk_save_dialog("R-square 0.9, 10 data.png")
        type_over("belt")
        press("Return")
        question = self.wait_for(lambda: shown_alert(program.app), "the question to replace")
        with self.subTest("the program asks about the name with its extension"):
            self.assertEqual(labels_of(question),
                             ["belt.png already exists.\nDo you want to replace it?"])
        self.click(find(question, role="push button", name="No"))
        self.gtk_save_dialog("belt.png")
        press("Escape")
        self.wait_for(lambda: not shown_windows(DIALOG_TITLE), "GTK's dialog closed")
        self.back_in_the_window(program)
        with self.subTest("No and then Cancel leave the file as it was"):
            with open(existing) as kept:
                self.assertEqual(kept.read(), "the user's own")

        # GTK asks about the whole name itself, answered with its Replace button's key.
        press("ctrl+s")
        dialog = self.gtk_save_dialog("R-square 0.9, 10 data.png")
        type_over("belt.png")
        press("Return")
        gtk_question = self.wait_for(
            lambda: [found for found in shown_windows(".*")
                     if found != dialog and is_dialog_window(found)], "GTK's question")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(gtk_question)], check=True)
        press("alt+r")
        self.wait_for(lambda: png_size(existing), "the file replaced without a second question")
        self.wait_for(lambda: not shown_windows(DIALOG_TITLE), "GTK's dialog closed")
        self.back_in_the_window(program)
        self.assertEqual(folder_files(folder), ["belt.png"], "the folder's files")

    def gtk_save_dialog(self, offered):
        """GTK's save dialog, once its name box gives back the name offered."""
        dialog = self.wait_for(lambda: shown_windows(DIALOG_TITLE), "GTK's save dialog")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog)], check=True)
        # GTK tells nothing outside when its name box takes keys: Ctrl+A, Ctrl+C, which change
        # nothing, are sent until the box's text comes back.

        def name_box_text():
            subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="", text=True,
                           check=True)
            press("ctrl+a")
            press("ctrl+c")
            return clipboard("UTF8_STRING") == offered.encode()

        self.wait_for(name_box_text, "%r in GTK's name box" % offered)
        return dialog

    def test_a_folder_that_cannot_be_written(self):
        os.chmod(self.folder, 0o555)
        self.addCleanup(os.chmod, self.folder, 0o755)
        # Root writes into any folder: the program runs without that power.
        wrapper = (["setpriv", "--bounding-set", "-dac_override,-dac_read_search", "--"]
                   if os.geteuid() == 0 else [])
        program = Program(self, self.home, wrapper)
        self.calculated(program)
        path = os.path.join(self.folder, "belt.png")
        _, name_box = self.save_dialog(program)
        self.type_name(name_box, path)
        box = self.wait_for(lambda: shown_alert(program.app), "the error box")
        said = labels_of(box)
        print("the error box says:", said, flush=True)
        with self.subTest("the error box names the file"):
            self.assertTrue(any(label.startswith("Cannot save the graph as %s: " % path)
                                for label in said), said)
            self.assertEqual(box.name, PROGRAM_NAME, "its caption")
        self.click(find(box, role="push button", name="OK"))
        self.wait_for(lambda: shown_alert(program.app) is None, "the error box closed")
        self.assertEqual(folder_files(self.folder), [], "files in the folder")

    def test_copy(self):
        program = Program(self, self.home)
        self.calculated(program)
        press("ctrl+shift+c")
        targets = self.wait_for(image_targets, "an image on the clipboard")
        self.assertIn(b"image/svg+xml", targets, "the clipboard offers SVG too")
        with self.subTest("the focus stays in the R-square box"):
            self.assertTrue(has_state(program.rsquare, "STATE_FOCUSED"))
        copied = os.path.join(self.scratch, "copied.png")
        with open(copied, "wb") as png:
            png.write(clipboard("image/png"))
        with self.subTest("the image at the screen's pixels"):
            self.assertEqual(png_size(copied), PICTURE_SIZE)
            self.assertTrue(file_pixels(copied) == screen_pixels(extents_of(program.graph)),
                            "the image is the picture on screen, pixel for pixel")
        with self.subTest("the SVG beside it"):
            self.assertIn("0.99", svg_texts(clipboard("image/svg+xml")))


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
