"""The Windows installer and the installed calculator under Wine, on an X server of its own,
driven as a user would with the keyboard (xdotool), the results read through the clipboard:

    windows_e2e_check.py BUILD_DIR/R-square-calculator-VERSION-setup.exe [unittest options]

A Wine prefix of its own, for a user whose name, and so the profile path the program installs
into, holds letters beyond ASCII. The installer runs silently (/S); the program starts from the
install folder with nothing of the build on its path; its window maps as "R-square calculator";
0.5 pasted as a spreadsheet's cell (with its line end), 30 typed and Calculate give the grid the
Linux program shows; a close request brings up "Close calculator"; Finish ends the program with
exit code 0; started again, texts that are no number (typed, and pasted with a right-to-left
override or Arabic letters) bring up Windows' own message box with the text isolated, and the
end of the session ends the program with exit code 0. Started once more, Ctrl+S after Calculate
brings up Windows' own save dialog, which saves a PDF into a folder whose name holds letters
beyond ASCII, then a PNG at twice the picture's size into the folder last used, and refuses a
name with characters Windows forbids.

While the program runs, neither the installer nor the uninstaller changes anything: run
silently they end with exit code 2, and interactively they ask the user to close the program
(Retry / Cancel). A folder that holds another program's or the user's files is refused, silent
or on the folder page, with nothing changed. An install into a second folder moves the
installation there: the first folder keeps only what the user put into it, the program's
settings stay, the next install offers the new folder. The installation's folder under another
spelling (a drive letter made for its parent, as SUBST makes one, and its short name) is the
same folder: installing there updates it in place, and the uninstaller started under another
spelling removes the entry. Apps & features counts the size of the program's files only. The
uninstaller, started while the program runs and answered with Retry once it is closed, removes
every file and registry key the installer wrote and the program's settings; the user's graphs
stay.

With --screenshots FOLDER, the main window after Calculate, the closing window and the error box
are saved there as PNG files.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, PROGRAM_NAME, WORKED_EXAMPLE,
                            DesktopTestCase, paste_over, png_size, press, request_close,
                            shown_windows, type_over)

SETUP = None
SCREENSHOTS = None
# The version the build gave the installer, from version.txt beside it.
VERSION = None

# What the Linux program's grid gives for R-square 0.5 from 30 data: Ctrl+A, Ctrl+C in the grid
# copies the limits without their padding, a row a line.
LINUX_LIMITS = [
    ["0.405", "0.587"],
    ["0.335", "0.642"],
    ["0.262", "0.694"],
    ["0.217", "0.724"],
    ["0.178", "0.748"],
    ["0.135", "0.775"],
    ["0.059", "0.824"],
]
# The user the prefix is made for: Wine names the profile folder after $USER at its start.
USER = "Jürgen Søren 李"
DEFAULT_FOLDER = r"C:\users\%s\AppData\Local\Programs\R-square calculator" % USER
SECOND_FOLDER = r"C:\Apps\R-square calculator"
UNINSTALL_KEYS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
KEY = "RSquareCalculator"
SETUP_CAPTION = "R-square calculator Setup"
UNINSTALL_CAPTION = "R-square calculator Uninstall"
PUBLISHER = "The R-square calculator authors"
SENTINEL = "nothing copied yet"
SAVE_TITLE = "Save graph as"
SETTINGS_KEY = r"HKCU\Software\R-square calculator"
GRAPH_FOLDER = r"C:\users\%s\Grafiken ä 図" % USER
# Another program's folder, with a DLL of the same name as one of ours, and a file of the user's
# with the name of our licence.
OTHER_FOLDER = r"C:\Apps\Other program\bin"
OTHER_FILES = {"Qt6Core.dll": "another program's Qt\n", "LICENSE.txt": "the user's licence\n"}
# A drive letter for C:\Apps, as SUBST makes one: a link in the prefix's dosdevices.
SUBST_DRIVE = "r:"


def traced_text(traced):
    """A text as Wine's trace writes it, L"..." with a backslash and four hex digits for each
    character beyond ASCII, as the text itself."""
    body = traced[2:-1] if traced.startswith('L"') and traced.endswith('"') else traced
    escapes = {"n": "\n", "r": "\r", "t": "\t"}
    return re.sub(r"\\([0-9a-fA-F]{4}|.)",
                  lambda found: (chr(int(found.group(1), 16)) if len(found.group(1)) == 4
                                 else escapes.get(found.group(1), found.group(1))), body)


def files_under(folder):
    found = set()
    for root, _, names in os.walk(folder):
        found.update(os.path.relpath(os.path.join(root, name), folder) for name in names)
    return found


def registry_export(text):
    """{key: {name: value}} of a .reg file as `reg export` writes it: its strings and DWORDs."""
    keys = {}
    values = None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            values = keys.setdefault(line[1:-1], {})
            continue
        found = re.match(r'"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))$', line)
        if values is not None and found:
            name = re.sub(r"\\(.)", r"\1", found.group(1))
            values[name] = (re.sub(r"\\(.)", r"\1", found.group(2)) if found.group(2) is not None
                            else int(found.group(3), 16))
    return keys


def transient_for(window):
    owner = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"],
                           capture_output=True, text=True).stdout
    return int(owner.split()[-1], 16) if "window id" in owner else None


def owned_windows(owner):
    shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                           capture_output=True, text=True).stdout
    return [int(window) for window in shown.split() if transient_for(int(window)) == owner]


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                          text=True).stdout.strip()


def message_boxes(caption):
    """NSIS's message boxes: windows of the installer's caption owned by its wizard."""
    return [window for window in shown_windows(caption) if transient_for(window)]


def wizard(caption, page=""):
    """The installer's or the uninstaller's own window, captioned "CAPTION: PAGE"."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^%s: %s" % (caption, page)], capture_output=True,
                           text=True)
    return [int(line) for line in found.stdout.split()]


class WindowsEndToEnd(DesktopTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="rsq-wine-")
        # Files the test writes for Wine, outside the prefix's drive C.
        cls.scratch = tempfile.mkdtemp(prefix="rsq-wine-scratch-")
        # Nothing of the build reaches the program: no WINEPATH, no QT_* passed on.
        cls.environment = {name: value for name, value in os.environ.items()
                           if not name.startswith(("WINE", "QT_", "LC_"))}
        # Wine reads file names, arguments and variables from Linux in the locale's character
        # set: UTF-8, for the user's name. Wine's menu builder would copy the Start-menu
        # shortcut into this machine's own menus and icons, outside the prefix.
        cls.environment.update(WINEPREFIX=cls.prefix, WINEDEBUG="-all",
                               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                               USER=USER, LANG="C.UTF-8")
        cls.wine(["wineboot", "--init"])
        # Wine has neither Arial (the graph's face) nor MS Sans Serif (the windows'): Liberation
        # Sans, which has Arial's metrics, stands in for both, by Wine's own font replacement.
        for face in ("Arial", "MS Sans Serif"):
            cls.wine(["wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face,
                      "/d", "Liberation Sans", "/f"])
        cls.files_before = files_under(os.path.join(cls.prefix, "drive_c"))

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "--kill"], env=cls.environment)
        shutil.rmtree(cls.prefix, ignore_errors=True)
        shutil.rmtree(cls.scratch, ignore_errors=True)
        super().tearDownClass()

    @classmethod
    def wine(cls, command, **options):
        """Runs a Wine command to its end and waits until the prefix is idle."""
        result = cls.run_wine(command, **options)
        subprocess.run(["wineserver", "--wait"], env=cls.environment, timeout=300)
        return result

    @classmethod
    def run_wine(cls, command, **options):
        """Runs a Wine command to its end, with the programs it left running."""
        return subprocess.run(command, env=options.pop("env", cls.environment),
                              capture_output=True, text=True, timeout=300, **options)

    def registry_keys(self, key):
        """The keys below `key` (HKCU\\...) with their values, by their path under it, read
        losslessly; none when it is missing."""
        export = os.path.join(self.scratch, "export.reg")
        if self.run_wine(["wine", "reg", "export", key, "Z:" + export, "/y"]).returncode != 0:
            return {}
        with open(export, encoding="utf-16") as exported:
            keys = registry_export(exported.read())
        above = key.replace("HKCU", "HKEY_CURRENT_USER") + "\\"
        return {name[len(above):]: values for name, values in keys.items()
                if name.startswith(above)}

    def uninstall_entries(self):
        """The user's uninstall entries (Apps & features), by key."""
        return {key: values for key, values in self.registry_keys(UNINSTALL_KEYS).items()
                if "\\" not in key}

    def entry(self):
        return self.uninstall_entries().get(KEY)

    def unix_path(self, windows_path):
        """The path Wine maps the Windows path to. A winepath that fails fails the test: its
        empty output would read as a file that is missing, a change the program never made."""
        found = self.run_wine(["winepath", "-u", windows_path])
        path = found.stdout.strip()
        self.assertTrue(found.returncode == 0 and path.startswith("/"),
                        "winepath -u %s: exit code %d, output %r, errors %r"
                        % (windows_path, found.returncode, path, found.stderr[-2000:]))
        return path

    def shortcut(self):
        return self.unix_path(r"C:\users\%s\AppData\Roaming\Microsoft\Windows\Start Menu"
                              r"\Programs\R-square calculator.lnk" % USER)

    def state(self, folder):
        """Everything the installer and the uninstaller change: the folder's files with their
        sizes and times, the uninstall entries, and the Start-menu shortcut."""
        files = {}
        for root, _, names in os.walk(self.unix_path(folder)):
            for name in names:
                status = os.stat(os.path.join(root, name))
                files[os.path.join(root, name)] = (status.st_size, status.st_mtime_ns)
        shortcut = self.shortcut()
        if os.path.exists(shortcut):
            with open(shortcut, "rb") as link:
                shortcut = link.read()
        else:
            shortcut = None
        return files, self.uninstall_entries(), shortcut

    def shortcut_works_in(self, folder):
        """Whether the Start-menu shortcut starts its program in the folder: the link's working
        folder, a UTF-16 string after its length (Wine counts a closing null too, and writes the
        target's own path in the ANSI code page only, which has no room for the user's name)."""
        with open(self.shortcut(), "rb") as link:
            data = link.read()
        return any(struct.pack("<H", length) + folder.encode("utf-16-le") in data
                   for length in (len(folder), len(folder) + 1))

    def run_command_line(self, line, **variables):
        """Runs a Windows command line as written, through cmd, to its end: Wine would quote an
        argument with spaces, and NSIS takes /D= and _?= only unquoted. The paths come in
        variables, which Wine passes on whatever their letters."""
        batch = os.path.join(self.scratch, "command.bat")
        with open(batch, "w") as commands:
            commands.write("@%s\r\n@exit /b %%errorlevel%%\r\n" % line)
        return self.run_wine(["wine", "cmd", "/c", "Z:" + batch],
                             env=dict(self.environment, **variables))

    def clipboard(self):
        """The clipboard's text; none while it has none or its owner has not answered."""
        # Wine's clipboard thread has been seen to leave a request unanswered until the next
        # one arrives, and xclip waits for an answer without a limit.
        try:
            found = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                   capture_output=True, text=True, timeout=5)
        except subprocess.TimeoutExpired:
            print("the clipboard's owner did not answer in 5 s", flush=True)
            return None
        return found.stdout.replace("\r\n", "\n") if found.returncode == 0 else None

    def copied_text(self):
        """What the program put on the clipboard, once it has replaced the sentinel."""
        text = self.clipboard()
        return text if text not in (None, SENTINEL) else None

    def screenshot(self, window, name):
        if SCREENSHOTS:
            subprocess.run(["import", "-window", str(window),
                            os.path.join(SCREENSHOTS, name)], check=True)

    def start(self, folder, **options):
        """The program started from its folder, elsewhere, and its main window once mapped."""
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        program = subprocess.Popen(["wine", folder + "\\R-square.exe"],
                                   env=options.pop("env", self.environment), cwd=self.scratch,
                                   **options)
        main = self.wait_for(lambda: shown_windows(MAIN_TITLE), "the window " + MAIN_TITLE)[0]
        return program, main

    def finish(self, program, main, screenshot=None):
        """A close request brings up the closing window; Finish ends the program."""
        request_close(main)
        closing = self.wait_for(lambda: shown_windows(CLOSING_TITLE),
                                "the window " + CLOSING_TITLE)[0]
        if screenshot:
            self.screenshot(closing, screenshot)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(closing)], check=True)
        press("Tab")  # from the memo to Finish
        press("space")
        return self.exit_code(program)

    def traced_boxes(self, wine_log):
        """The texts of the message boxes in Wine's trace."""
        with open(wine_log, encoding="utf-8", errors="replace") as log:
            return [traced_text(line.split("MSGBOX_OnInit ", 1)[1].strip()) for line in log
                    if "MSGBOX_OnInit " in line]

    def asks_to_close(self, caption, wine_log, doing):
        """The box that asks the user to close the program: its text, and the box."""
        box = self.wait_for(lambda: message_boxes(caption), "the box " + caption)[0]
        text = self.wait_for(lambda: self.traced_boxes(wine_log), "the box's text")[-1]
        print("the box %s says: %s" % (caption, " ".join(text.split())), flush=True)
        with self.subTest("%s asks to close R-square calculator, then Retry, or Cancel" % caption):
            for words in ("R-square calculator is running", "cannot be " + doing,
                          "Close R-square calculator, then choose Retry", "Cancel",
                          "nothing changed"):
                self.assertIn(words, text)
        return box

    def check_error_box(self, main, wine_log, tabs, enter, text, kind, screenshot=None):
        """A text that is no number, entered after `tabs` presses of Tab and left by Tab, brings
        up Windows' own message box, captioned with the program's title and owned by the window,
        which shows the text isolated so that the message reads left to right; Enter closes it.
        """
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)
        for _ in range(tabs):
            press("Tab")
        enter(text)
        press("Tab")
        box = self.wait_for(lambda: shown_windows(PROGRAM_NAME), "the error box")[0]
        with self.subTest("the box %s is owned by the window" % PROGRAM_NAME, text=text):
            self.assertEqual(transient_for(box), main)
        shown = self.wait_for(lambda: self.traced_boxes(wine_log),
                              "the message box's text in Wine's trace")
        with self.subTest("it is Windows' message box, saying the text isolated", text=text):
            self.assertEqual(shown, ["'\u2068%s\u2069' is not a valid %s value." % (text, kind)])
        if screenshot:
            self.screenshot(box, screenshot)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Return")
        self.wait_for(lambda: not shown_windows(PROGRAM_NAME), "the error box closed")
        # Right as the box goes the window has once been found not viewable under load; a window
        # that stays gone still fails at the wait's limit.
        self.wait_for(lambda: shown_windows(MAIN_TITLE), "the window still shown after the box")
        open(wine_log, "w").close()

    def test_install_use_and_uninstall(self):
        # Each part's time goes to the log, so a slow run shows where its time went.
        started = time.monotonic()

        def part(run, *arguments):
            result = run(*arguments)
            print("%s: done at %.0f s" % (run.__name__, time.monotonic() - started), flush=True)
            return result

        location = part(self.install_for_a_user_beyond_ascii)
        folder = self.unix_path(location)
        installed_files = files_under(folder)
        part(self.use_the_installed_program, location)
        part(self.type_texts_that_are_no_number, location)
        part(self.save_the_graph, location)
        part(self.change_nothing_while_the_program_runs, location)
        part(self.refuse_a_folder_that_holds_other_files, location)
        part(self.move_the_installation, folder, installed_files)
        part(self.install_under_other_spellings, installed_files)
        part(self.count_only_the_programs_files, installed_files)
        part(self.uninstall_once_the_program_is_closed)

    def install_for_a_user_beyond_ascii(self):
        """The silent install, for a user whose profile path holds letters beyond ASCII, and
        what it leaves for Apps & features and the Start menu: the install folder."""
        installed = self.wine(["wine", SETUP, "/S"])
        with self.subTest("the installer exits with 0"):
            self.assertEqual(installed.returncode, 0)
        entry = self.entry() or {}
        with self.subTest("Apps & features lists it"):
            self.assertEqual(entry.get("DisplayName"), "R-square calculator")
            self.assertEqual(entry.get("DisplayVersion"), VERSION)
            self.assertEqual(entry.get("Publisher"), PUBLISHER)
            self.assertIsInstance(entry.get("EstimatedSize"), int, "its size in KB")
            self.assertGreater(entry.get("EstimatedSize"), 1000, "its size in KB")
        location = entry.get("InstallLocation")
        with self.subTest("installed for the user %s into their profile" % USER):
            self.assertEqual(location, DEFAULT_FOLDER)
        folder = self.unix_path(location)
        for installed_file in ("R-square.exe", os.path.join("platforms", "qwindows.dll")):
            with self.subTest("installed", file=installed_file):
                self.assertTrue(os.path.isfile(os.path.join(folder, installed_file)))
        with self.subTest("the Start-menu shortcut R-square calculator, in that folder"):
            self.assertTrue(os.path.isfile(self.shortcut()) and self.shortcut_works_in(location))
        return location

    def use_the_installed_program(self, location):
        """The program from its install folder, started elsewhere: the Linux program's limits,
        and Finish ending it with 0."""
        # Wine's trace of the DLLs it loads shows its manifest at work: the common controls 6
        # from the side-by-side store, where without the manifest system32's version 5 comes.
        loaded = os.path.join(self.scratch, "loaded.log")
        with open(loaded, "w", encoding="utf-8") as log:
            program, main = self.start(location, stdout=log, stderr=log,
                                       env=dict(self.environment, WINEDEBUG="-all,+loaddll"))
        print("its window maps as", MAIN_TITLE, flush=True)
        with open(loaded, encoding="utf-8", errors="replace") as log:
            controls = [traced_text(line.split("Loaded ", 1)[1].split(" at ")[0]) for line in log
                        if "Loaded " in line and "comctl32.dll" in line.lower()]
        with self.subTest("its manifest brings in the common controls 6", loaded=controls):
            self.assertEqual(len(controls), 1)
            self.assertIn("\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.",
                          controls[0].lower())
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)

        # The memo has the focus; the tab order runs on to Calculate, the grid (which takes no
        # focus until there are results), then the boxes.
        press("Tab")
        press("Tab")
        # A cell copied from a spreadsheet: the number and a line end.
        paste_over("0.5\r\n")
        press("Tab")
        type_over("30")
        for key in ("Tab", "Tab", "space", "Tab", "ctrl+a"):
            press(key)
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=SENTINEL, text=True,
                       check=True)
        press("ctrl+c")
        copied = self.wait_for(self.copied_text, "the grid's texts on the clipboard")
        limits = [line.split("\t") for line in copied.strip("\n").split("\n")]
        print("copied:", limits, flush=True)
        with self.subTest("the grid shows the Linux program's limits"):
            self.assertEqual(limits, LINUX_LIMITS)
        self.screenshot(main, "windows-main-window.png")

        code = self.finish(program, main, "windows-closing-window.png")
        with self.subTest("a close request brings up %s; Finish ends the program with exit "
                          "code 0" % CLOSING_TITLE):
            self.assertEqual(code, 0)

    def type_texts_that_are_no_number(self, location):
        """Started again: texts that are no number bring up Windows' message box; the end of
        the session (WM_QUERYENDSESSION, then WM_ENDSESSION to every window, as wineboot sends
        them at log-off) ends the program at once with exit code 0."""
        # Wine's own trace of its message box gives the box's text.
        wine_log = os.path.join(self.scratch, "wine.log")
        with open(wine_log, "w", encoding="utf-8") as log:
            program, main = self.start(location, stdout=log, stderr=log,
                                       env=dict(self.environment, WINEDEBUG="-all,trace+msgbox"))
        # From the memo to the R-square box; the Tab out of it leaves the focus in the count's
        # box, the next one in the memo. Pasted texts that would turn the message around without
        # the isolation: a right-to-left override, Arabic letters.
        self.check_error_box(main, wine_log, 2, type_over, "abc", "floating point",
                             "windows-error-box.png")
        self.check_error_box(main, wine_log, 0, paste_over, "0.5 \u202eabc", "integer",
                             "windows-error-box-override.png")
        self.check_error_box(main, wine_log, 2, paste_over, "\u0646\u0635\u0641 0.5",
                             "floating point", "windows-error-box-arabic.png")
        subprocess.run(["wine", "wineboot", "--end-session"], env=self.environment, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        code = self.exit_code(program)
        with self.subTest("the end of the session ends the program with exit code 0"):
            self.assertEqual(code, 0)

    def save_the_graph(self, location):
        """After Calculate, Ctrl+S brings up Windows' own save dialog, owned by the window and
        offering the graph's name. A full path into a folder whose name holds letters beyond
        ASCII saves a PDF there, of the type chosen; the next dialog opens in that folder, where
        a name alone saves a PNG drawn at twice the picture's size. A name with characters
        Windows forbids saves nothing. The folder is kept in the user's registry."""
        wine_log = os.path.join(self.scratch, "wine.log")
        with open(wine_log, "w", encoding="utf-8") as log:
            program, main = self.start(location, stdout=log, stderr=log,
                                       env=self.traced_boxes_environment())
        self.calculate_the_worked_example(main)
        folder = self.unix_path(GRAPH_FOLDER)
        os.makedirs(folder)

        dialog, offered = self.save_dialog(main)
        with self.subTest("Ctrl+S brings up the save dialog, owned by the window"):
            self.assertEqual(transient_for(dialog), main)
        with self.subTest("the dialog offers the graph's name"):
            self.assertEqual(offered, "R-square 0.9, 10 data.png")
        # The type PDF is chosen (from PNG over SVG) and the name given without an extension,
        # which the dialog adds. Wine keeps the extension the dialog came up with (png) where
        # Windows follows the chosen type: "belt.pdf" would become belt.pdf.pdf.
        paste_over(GRAPH_FOLDER + "\\belt")
        for key in ("Tab", "Down", "Down", "Return"):
            press(key)
        pdf = os.path.join(folder, "belt.pdf")
        self.wait_for(lambda: os.path.isfile(pdf) and os.path.getsize(pdf), "the PDF saved")
        with open(pdf, "rb") as saved:
            self.assertEqual(saved.read(5), b"%PDF-", "a PDF file")

        self.save_dialog(main)
        type_over("belt.png")
        press("Return")
        png = os.path.join(folder, "belt.png")
        self.wait_for(lambda: os.path.isfile(png) and png_size(png), "the PNG saved")
        with self.subTest("a name alone saves a PNG at twice the size in the folder last used"):
            self.assertEqual(png_size(png), (770, 706))

        self.refuse_a_forbidden_name(main, wine_log)
        with self.subTest("nothing saved under the forbidden name"):
            self.assertEqual(files_under(folder), {"belt.pdf", "belt.png"})
        code = self.finish(program, main)
        with self.subTest("Finish ends the program with exit code 0"):
            self.assertEqual(code, 0)
        with self.subTest("the folder last used is kept in the user's registry"):
            self.assertEqual(self.registry_keys(SETTINGS_KEY).get("R-square\\graph"),
                             {"lastFolder": GRAPH_FOLDER.replace("\\", "/")})

    def calculate_the_worked_example(self, main):
        """R-square 0.9 from 10 data, typed and calculated; the limits copied from the grid."""
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)
        press("Tab")
        press("Tab")
        type_over("0.9")
        press("Tab")
        type_over("10")
        for key in ("Tab", "Tab", "space", "Tab"):
            press(key)
        self.assertEqual(self.selected_text().split(),
                         [limit.strip() for row in WORKED_EXAMPLE[1:] for limit in row[1:]],
                         "the grid's limits after Calculate")

    @staticmethod
    def copy_focused_text():
        """Ctrl+A, Ctrl+C in the control that has the focus, over the sentinel."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=SENTINEL, text=True,
                       check=True)
        press("ctrl+a")
        press("ctrl+c")

    def selected_text(self):
        """The text of the control that has the focus, through Ctrl+A and Ctrl+C."""
        self.copy_focused_text()
        return self.wait_for(self.copied_text, "the text copied").strip("\n")

    def save_dialog(self, main):
        """Ctrl+S's dialog, once its file name box takes keys, and the name the box offers."""
        self.wait_for(lambda: not shown_windows(SAVE_TITLE), "no save dialog")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)
        press("ctrl+s")
        dialog = self.wait_for(lambda: shown_windows(SAVE_TITLE), "the save dialog")[0]
        # Without a window manager the X focus may stay on the window behind, which the dialog
        # disables: keys sent there are lost.
        subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog)], check=True)
        # The first dialog of a run has shown before its name box took keys, and Wine shows
        # nothing outside that says when it does: Ctrl+A, Ctrl+C, which change nothing, are
        # sent again until the box's text comes back.
        offered = self.wait_for(self.copy_of_focused_text, "the name box's text")
        return dialog, offered

    def copy_of_focused_text(self):
        """The focused control's text through Ctrl+A, Ctrl+C, if it comes within 2 s."""
        self.copy_focused_text()
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            copied = self.copied_text()
            if copied is not None:
                return copied.strip("\n")
            time.sleep(0.02)
        print("no text from the focused control within 2 s", flush=True)
        return None

    def refuse_a_forbidden_name(self, main, wine_log):
        """A name with < and >, which Windows forbids: a box of the dialog refuses it, or the
        program's error box names it; Enter closes the box, Escape the dialog."""
        open(wine_log, "w").close()
        dialog, _ = self.save_dialog(main)
        type_over("a<b>.png")
        press("Return")

        def boxes():
            return owned_windows(dialog) + [box for box in owned_windows(main) if box != dialog]

        box = self.wait_for(boxes, "a box about the name")[0]
        said = self.wait_for(lambda: self.traced_boxes(wine_log), "the box's text")[-1]
        print("a name with < and >: the box %r of the %s says %r" % (
            window_name(box), "dialog" if transient_for(box) == dialog else "program", said),
            flush=True)
        with self.subTest("the name with < and > refused", box=said):
            if transient_for(box) == dialog:
                self.assertTrue("<" in said and ">" in said)
            else:
                self.assertTrue(said.startswith("Cannot save the graph as %s\\a<b>.png: "
                                                % GRAPH_FOLDER))
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Return")
        self.wait_for(lambda: box not in boxes(), "the box closed")
        if shown_windows(SAVE_TITLE):
            subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog)], check=True)
            press("Escape")
        self.wait_for(lambda: not shown_windows(SAVE_TITLE), "the dialog closed")

    def change_nothing_while_the_program_runs(self, location):
        """While the program runs, neither the installer nor the uninstaller changes anything,
        silent or asked interactively."""
        program, main = self.start(location)
        before = self.state(location)
        installed = self.run_wine(["wine", SETUP, "/S"])
        with self.subTest("a silent install while the program runs exits with 2, no change"):
            self.assertEqual(installed.returncode, 2)
            self.assertEqual(self.state(location), before)
        self.cancel_the_installer_that_asks_to_close(location, before)
        self.uninstall_silently_in_vain(location, before)
        code = self.finish(program, main)
        with self.subTest("Finish ends the program with exit code 0"):
            self.assertEqual(code, 0)

    def cancel_the_installer_that_asks_to_close(self, location, before):
        """Interactively, the installer asks the user to close the program; Cancel stops it."""
        wine_log = os.path.join(self.scratch, "wine.log")
        with open(wine_log, "w", encoding="utf-8") as log:
            setup = subprocess.Popen(["wine", SETUP], env=self.traced_boxes_environment(),
                                     stdout=log, stderr=log)
        page = self.wait_for(lambda: wizard(SETUP_CAPTION), "the installer's folder page")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(page)], check=True)
        press("Return")  # Install
        box = self.asks_to_close(SETUP_CAPTION, wine_log, "updated")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Escape")  # Cancel
        code = self.exit_code(setup)
        with self.subTest("Cancel ends the installer with 2 and nothing changed"):
            self.assertEqual(code, 2)
            self.assertEqual(self.state(location), before)

    def traced_boxes_environment(self):
        return dict(self.environment, WINEDEBUG="-all,trace+msgbox")

    def uninstall_silently_in_vain(self, location, before):
        """The silent uninstall as Apps & features starts it: uninstall.exe hands the work to a
        copy of itself in %TEMP% and ends at once (NSIS's way), so its own exit code tells
        nothing. The copy writes to the same standard error: reading that to its end waits for
        the copy too, and Wine's trace of the DLLs loaded shows the copy's System plugin."""
        quiet = (self.entry() or {}).get("QuietUninstallString", "")
        with self.subTest("the quiet uninstall command"):
            self.assertEqual(quiet, '"%s\\uninstall.exe" /S' % location)
        launched = self.run_wine(["wine", quiet.split('"')[1], "/S"],
                                 env=dict(self.environment, WINEDEBUG="-all,+loaddll"))
        copy_ran = re.search(r'Loaded L".*\\\\~nsu[^"]*"', launched.stderr) and re.search(
            r'Loaded L".*\\\\System\.dll"', launched.stderr)
        with self.subTest("a silent uninstall while the program runs changes nothing (uninstall"
                          ".exe exits with %d)" % launched.returncode):
            self.assertTrue(copy_ran, "its copy ran to its end")
            self.assertEqual(self.state(location), before)
        # The copy's own command (the uninstaller in place, as NSIS runs it): its exit code.
        refused = self.run_command_line('"%RSQ_FOLDER%\\uninstall.exe" /S _?=%RSQ_FOLDER%',
                                        RSQ_FOLDER=location)
        with self.subTest("the silent uninstaller's work ends with exit code 2, no change"):
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(self.state(location), before)

    def move_the_installation(self, folder, installed_files):
        """An install into a second folder moves the installation: the first folder keeps only
        what the user put there, Apps & features lists the second one only; the next install
        offers the folder of the last one."""
        with open(os.path.join(folder, "my notes.txt"), "w") as user_file:
            user_file.write("R-square 0.5 from 30 data\n")
        moved = self.run_command_line('"%RSQ_SETUP%" /S /D=%RSQ_FOLDER%', RSQ_SETUP="Z:" + SETUP,
                                      RSQ_FOLDER=SECOND_FOLDER)
        entries = self.uninstall_entries()
        ours = sorted(key for key, values in entries.items()
                      if values.get("DisplayName") == "R-square calculator")
        location = entries.get(KEY, {}).get("InstallLocation")
        print("installed again with /D=%s: exit code %d, entries %s, InstallLocation %s"
              % (SECOND_FOLDER, moved.returncode, ours, location), flush=True)
        with self.subTest("one entry in Apps & features, for the second folder"):
            self.assertEqual((moved.returncode, ours, location), (0, [KEY], SECOND_FOLDER))
        with self.subTest("the program's files installed in the second folder"):
            self.assertEqual(files_under(self.unix_path(SECOND_FOLDER)), installed_files)
        with self.subTest("the first folder holds only the user's file"):
            self.assertEqual(files_under(folder), {"my notes.txt"})
        with self.subTest("the shortcut starts the program in the second folder"):
            self.assertTrue(self.shortcut_works_in(SECOND_FOLDER))
        with self.subTest("the program's settings stay through the move"):
            self.assertEqual(self.registry_keys(SETTINGS_KEY).get("R-square\\graph"),
                             {"lastFolder": GRAPH_FOLDER.replace("\\", "/")})

        again = self.wine(["wine", SETUP, "/S"])
        with self.subTest("installed again without /D: into the remembered " + SECOND_FOLDER):
            self.assertEqual(again.returncode, 0)
            self.assertEqual(self.entry().get("InstallLocation"), SECOND_FOLDER)
            self.assertEqual(files_under(folder), {"my notes.txt"})

    def refuse_a_folder_that_holds_other_files(self, location):
        """A folder that holds anything and is not the installation's is refused: silently with
        exit code 2, on the folder page with a box after which the page stays; either way the
        other files, the installation, its entry and its shortcut are as they were."""
        other = self.unix_path(OTHER_FOLDER)
        os.makedirs(other)
        for name, text in OTHER_FILES.items():
            with open(os.path.join(other, name), "w") as other_file:
                other_file.write(text)
        before = self.state(OTHER_FOLDER), self.state(location)
        refused = self.run_command_line('"%RSQ_SETUP%" /S /D=%RSQ_FOLDER%',
                                        RSQ_SETUP="Z:" + SETUP, RSQ_FOLDER=OTHER_FOLDER)
        with self.subTest("a silent install into another program's folder exits with 2"):
            self.assertEqual(refused.returncode, 2)
        with self.subTest("nothing changed by the silent install"):
            self.assertEqual((self.state(OTHER_FOLDER), self.state(location)), before)

        # Interactively, the page comes up with the folder given by /D=.
        wine_log = os.path.join(self.scratch, "wine.log")
        batch = os.path.join(self.scratch, "interactive.bat")
        with open(batch, "w") as commands:
            commands.write('@"%RSQ_SETUP%" /D=%RSQ_FOLDER%\r\n')
        with open(wine_log, "w", encoding="utf-8") as log:
            setup = subprocess.Popen(["wine", "cmd", "/c", "Z:" + batch],
                                     env=dict(self.traced_boxes_environment(),
                                              RSQ_SETUP="Z:" + SETUP, RSQ_FOLDER=OTHER_FOLDER),
                                     stdout=log, stderr=log)
        page = self.wait_for(lambda: wizard(SETUP_CAPTION, "Installation Folder"),
                             "the installer's folder page")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(page)], check=True)
        press("Return")  # Install
        box = self.wait_for(lambda: message_boxes(SETUP_CAPTION), "the box " + SETUP_CAPTION)[0]
        text = " ".join(self.wait_for(lambda: self.traced_boxes(wine_log), "the box's text")[-1]
                        .split())
        print("the box %s says: %s" % (SETUP_CAPTION, text), flush=True)
        with self.subTest("the box says the folder is not empty and why"):
            for words in (OTHER_FOLDER + " is not empty",
                          "installs only into a new or empty folder", "Choose another folder"):
                self.assertIn(words, text)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Return")  # OK
        self.wait_for(lambda: not message_boxes(SETUP_CAPTION), "the box closed")
        with self.subTest("the folder page stays, with nothing changed"):
            self.assertEqual(wizard(SETUP_CAPTION, "Installation Folder"), [page])
            self.assertEqual((self.state(OTHER_FOLDER), self.state(location)), before)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(page)], check=True)
        press("Escape")  # Cancel
        self.exit_code(setup)
        subprocess.run(["wineserver", "--wait"], env=self.environment, timeout=300)
        with self.subTest("nothing changed once the installer is cancelled"):
            self.assertEqual((self.state(OTHER_FOLDER), self.state(location)), before)
        shutil.rmtree(self.unix_path(r"C:\Apps\Other program"))

    def short_name(self, folder):
        """The folder's short (8.3) name, as `dir /x` of its parent shows it."""
        parent, name = folder.rsplit("\\", 1)
        listing = self.run_wine(["wine", "cmd", "/c", "dir", "/x", parent]).stdout
        found = re.search(r"<DIR>\s+(\S+)\s+%s\r?$" % re.escape(name), listing, re.MULTILINE)
        self.assertIsNotNone(found, "a short name of %s in:\n%s" % (folder, listing))
        return parent + "\\" + found.group(1)

    def install_under_other_spellings(self, installed_files):
        """The installation's folder spelt otherwise is the same folder: installing there again
        keeps the program's files, the entry and the shortcut; the uninstaller started under a
        spelling other than the entry's removes the entry, the shortcut and the settings."""
        second = self.unix_path(SECOND_FOLDER)
        drive = os.path.join(self.prefix, "dosdevices", SUBST_DRIVE)
        os.symlink(self.unix_path(r"C:\Apps"), drive)
        subst_folder = SUBST_DRIVE.upper() + r"\R-square calculator"
        spellings = [("a drive letter for its parent", subst_folder),
                     ("its short name", self.short_name(SECOND_FOLDER))]
        for what, spelling in spellings:
            installed = self.run_command_line('"%RSQ_SETUP%" /S /D=%RSQ_FOLDER%',
                                              RSQ_SETUP="Z:" + SETUP, RSQ_FOLDER=spelling)
            print("installed again with /D=%s: exit code %d" % (spelling, installed.returncode),
                  flush=True)
            with self.subTest("installed again as " + what, folder=spelling):
                self.assertEqual(installed.returncode, 0)
                self.assertEqual(files_under(second), installed_files)
                self.assertEqual((self.entry() or {}).get("InstallLocation"), spelling)
                self.assertTrue(os.path.isfile(self.shortcut()) and
                                self.shortcut_works_in(spelling))

        # The settings are put back afterwards for the uninstall at the end.
        settings = os.path.join(self.scratch, "settings.reg")
        self.run_wine(["wine", "reg", "export", SETTINGS_KEY, "Z:" + settings, "/y"])
        self.wine(["wine", subst_folder + "\\uninstall.exe", "/S"])
        os.remove(drive)
        with self.subTest("the uninstaller under another spelling than the entry's removes the "
                          "files, the entry, the shortcut and the settings"):
            self.assertFalse(os.path.exists(second), second)
            self.assertIsNone(self.entry())
            self.assertFalse(os.path.exists(self.shortcut()), self.shortcut())
            self.assertEqual(self.registry_keys(SETTINGS_KEY), {})
        self.wine(["wine", "reg", "import", "Z:" + settings])
        self.assertEqual(self.registry_keys(SETTINGS_KEY).get("R-square\\graph"),
                         {"lastFolder": GRAPH_FOLDER.replace("\\", "/")}, "the settings put back")
        again = self.run_command_line('"%RSQ_SETUP%" /S /D=%RSQ_FOLDER%', RSQ_SETUP="Z:" + SETUP,
                                      RSQ_FOLDER=SECOND_FOLDER)
        self.assertEqual((again.returncode, files_under(second)), (0, installed_files),
                         "installed again into " + SECOND_FOLDER)

    def count_only_the_programs_files(self, installed_files):
        """Apps & features gives the size of the program's files, however much else the user
        keeps in its folder."""
        second = self.unix_path(SECOND_FOLDER)
        program_bytes = sum(os.path.getsize(os.path.join(second, name))
                            for name in installed_files if name != "uninstall.exe")
        recording = os.path.join(second, "recording.bin")
        with open(recording, "wb") as user_file:
            user_file.truncate(64 << 20)
        again = self.wine(["wine", SETUP, "/S"])
        os.remove(recording)
        with self.subTest("EstimatedSize: the program's files in KB, not the user's 64 MB"):
            self.assertEqual(again.returncode, 0)
            self.assertEqual((self.entry() or {}).get("EstimatedSize"), -(-program_bytes // 1024))

    def uninstall_once_the_program_is_closed(self):
        """The uninstaller started while the program runs asks to close it; once closed, Retry
        removes the installation, and nothing is left behind but the user's file."""
        second = self.unix_path(SECOND_FOLDER)
        program, main = self.start(SECOND_FOLDER)
        uninstall = self.entry().get("UninstallString", "")
        wine_log = os.path.join(self.scratch, "wine.log")
        with open(wine_log, "w", encoding="utf-8") as log:
            subprocess.run(["wine", uninstall.strip('"')], env=self.traced_boxes_environment(),
                           stdout=log, stderr=log, timeout=60)
        page = self.wait_for(lambda: wizard(UNINSTALL_CAPTION), "the uninstaller's page")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(page)], check=True)
        press("Return")  # Uninstall
        box = self.asks_to_close(UNINSTALL_CAPTION, wine_log, "removed")
        with self.subTest("nothing removed while the box asks"):
            self.assertTrue(os.path.isfile(os.path.join(second, "R-square.exe")))
            self.assertIsNotNone(self.entry())
        code = self.finish(program, main)
        with self.subTest("the program closed with exit code 0"):
            self.assertEqual(code, 0)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Return")  # Retry
        done = self.wait_for(lambda: wizard(UNINSTALL_CAPTION, "Completed"),
                             "the uninstaller's last page")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(done)], check=True)
        press("Return")  # Close
        # Every Wine process ended, the uninstaller's copy too.
        subprocess.run(["wineserver", "--wait"], env=self.environment, timeout=300)
        with self.subTest("Retry removes the second folder, the entry, the shortcut and the "
                          "program's settings"):
            self.assertFalse(os.path.exists(second), second)
            self.assertIsNone(self.entry())
            self.assertFalse(os.path.exists(self.shortcut()), self.shortcut())
            self.assertEqual(self.registry_keys(SETTINGS_KEY), {})
        self.check_nothing_left_behind()

    def check_nothing_left_behind(self):
        # NSIS leaves the uninstaller's copies in %TEMP% for Windows to delete at its next start.
        left = {name for name in files_under(os.path.join(self.prefix, "drive_c"))
                - self.files_before
                if not re.match(r"users/[^/]+/Temp/~nsu[^/]*\.tmp/", name)}
        with self.subTest("no file left behind but the user's: a note and two graphs"):
            self.assertEqual(left, {r"users/%s/AppData/Local/Programs/R-square calculator/"
                                    r"my notes.txt" % USER,
                                    r"users/%s/Grafiken ä 図/belt.pdf" % USER,
                                    r"users/%s/Grafiken ä 図/belt.png" % USER})
        with open(os.path.join(self.prefix, "user.reg"), encoding="utf-8",
                  errors="replace") as user_registry:
            registry = user_registry.read()
        left_in_registry = [name for name in ("RSquareCalculator", "R-square") if name in registry]
        self.assertEqual(left_in_registry, [], "names left behind in the user's registry")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if "--screenshots" in arguments:
        at = arguments.index("--screenshots")
        SCREENSHOTS = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    SETUP = os.path.abspath(arguments.pop(0))
    with open(os.path.join(os.path.dirname(SETUP), "version.txt")) as version:
        VERSION = version.read().strip()
    unittest.main(argv=[sys.argv[0]] + arguments)
