"""The Windows installer and the installed calculator under Wine, on an X server of its own,
driven as a user would with the keyboard (xdotool), the results read through the clipboard:

    windows_e2e_check.py path/to/R-square-calculator-1.7.0-setup.exe [unittest options]

A Wine prefix of its own; the installer runs silently (/S); the program starts from the install
folder with nothing of the build on its path; its window maps as "R-square calculator"; 0.5
pasted as a spreadsheet's cell (with its line end), 30 typed and Calculate give the grid the
Linux program shows; a close request brings up "Close calculator"; Finish ends the program with
exit code 0; started again, texts that are no number (typed, and pasted with a right-to-left
override or Arabic letters) bring up Windows' own message box with the text isolated, and the
end of the session ends the program with exit code 0; the silent uninstaller removes every file
and registry key the installer wrote.

With --screenshots FOLDER, the main window after Calculate, the closing window and the error box
are saved there as PNG files.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, PROGRAM_NAME, DesktopTestCase,
                            paste_over, press, request_close, shown_windows, type_over)

SETUP = None
SCREENSHOTS = None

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
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\RSquareCalculator"
PUBLISHER = "The R-square calculator authors"
SENTINEL = "nothing copied yet"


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


class WindowsEndToEnd(DesktopTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="rsq-wine-")
        # Nothing of the build reaches the program: no WINEPATH, no QT_* passed on.
        cls.environment = {name: value for name, value in os.environ.items()
                           if not name.startswith(("WINE", "QT_"))}
        cls.environment.update(WINEPREFIX=cls.prefix, WINEDEBUG="-all",
                               WINEDLLOVERRIDES="mscoree,mshtml=")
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
        super().tearDownClass()

    @classmethod
    def wine(cls, command, **options):
        """Runs a Wine command to its end and waits until the prefix is idle."""
        result = subprocess.run(command, env=cls.environment, capture_output=True, text=True,
                                timeout=300, **options)
        subprocess.run(["wineserver", "--wait"], env=cls.environment, timeout=300)
        return result

    def registry_value(self, name):
        found = self.wine(["wine", "reg", "query", UNINSTALL_KEY, "/v", name])
        for line in found.stdout.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == name:
                return parts[2].strip()
        return None

    def unix_path(self, windows_path):
        return self.wine(["winepath", "-u", windows_path]).stdout.strip()

    def clipboard(self):
        found = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                               text=True)
        return found.stdout.replace("\r\n", "\n") if found.returncode == 0 else None

    def copied_text(self):
        """What the program put on the clipboard, once it has replaced the sentinel."""
        text = self.clipboard()
        return text if text not in (None, SENTINEL) else None

    def screenshot(self, window, name):
        if SCREENSHOTS:
            subprocess.run(["import", "-window", str(window),
                            os.path.join(SCREENSHOTS, name)], check=True)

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
        owner = subprocess.run(["xprop", "-id", str(box), "WM_TRANSIENT_FOR"],
                               capture_output=True, text=True).stdout
        self.check(owner.split()[-1] == hex(main), "the box %s is owned by the window: %s"
                   % (PROGRAM_NAME, owner.strip()))

        def box_text():
            with open(wine_log, encoding="utf-8", errors="replace") as log:
                return [traced_text(line.split("MSGBOX_OnInit ", 1)[1].strip()) for line in log
                        if "MSGBOX_OnInit " in line]
        shown = self.wait_for(box_text, "the message box's text in Wine's trace")
        expected = "'\u2068%s\u2069' is not a valid %s value." % (text, kind)
        self.check(shown == [expected], "it is Windows' message box, saying %a" % shown)
        if screenshot:
            self.screenshot(box, screenshot)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], check=True)
        press("Return")
        self.wait_for(lambda: not shown_windows(PROGRAM_NAME), "the error box closed")
        self.check(bool(shown_windows(MAIN_TITLE)), "Enter closes the box; the window stays")
        open(wine_log, "w").close()

    def test_install_use_and_uninstall(self):
        # 1. The silent install, and what it leaves for Apps & features and the Start menu.
        installed = self.wine(["wine", SETUP, "/S"])
        self.check(installed.returncode == 0, "the installer exits with 0")
        self.check(self.registry_value("DisplayName") == "R-square calculator",
                   "listed as R-square calculator")
        self.check(self.registry_value("DisplayVersion") == "1.7.0", "its version 1.7.0")
        self.check(self.registry_value("Publisher") == PUBLISHER, "its publisher")
        size = self.registry_value("EstimatedSize")
        self.check(size is not None and int(size.split()[-1], 16) > 1000,
                   "its size in KB: %s" % size)
        location = self.registry_value("InstallLocation")
        folder = self.unix_path(location)
        print("installed into", location, "=", folder, flush=True)
        self.check(os.path.isfile(os.path.join(folder, "R-square.exe")), "R-square.exe installed")
        self.check(os.path.isfile(os.path.join(folder, "platforms", "qwindows.dll")),
                   "the windows platform installed")
        start_menu = self.unix_path(r"C:\users\%s\AppData\Roaming\Microsoft\Windows\Start Menu"
                                    r"\Programs" % os.environ.get("USER", "root"))
        self.check(os.path.isfile(os.path.join(start_menu, "R-square calculator.lnk")),
                   "the Start-menu shortcut R-square calculator")

        # 2. The program from its install folder, started elsewhere.
        program = subprocess.Popen(
            ["wine", location + "\\R-square.exe"], env=self.environment, cwd=self.prefix,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main = self.wait_for(lambda: shown_windows(MAIN_TITLE), "the window " + MAIN_TITLE)[0]
        print("its window maps as", MAIN_TITLE, flush=True)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], check=True)

        # 3. The memo has the focus; the tab order runs on to Calculate, the grid (which takes no
        #    focus until there are results), then the boxes.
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
        self.check(limits == LINUX_LIMITS, "the grid shows the Linux program's limits")
        self.screenshot(main, "windows-main-window.png")

        # 4. A close request brings up the closing window; Finish ends the program with 0.
        request_close(main)
        closing = self.wait_for(lambda: shown_windows(CLOSING_TITLE),
                                "the window " + CLOSING_TITLE)[0]
        print("a close request brings up", CLOSING_TITLE, flush=True)
        self.screenshot(closing, "windows-closing-window.png")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(closing)], check=True)
        press("Tab")  # from the memo to Finish
        press("space")
        self.check(program.wait(timeout=max(1, self.deadline - time.monotonic())) == 0,
                   "Finish ends the program with exit code 0")

        # 5. Started again, the end of the session (WM_QUERYENDSESSION, then WM_ENDSESSION to
        #    every window, as wineboot sends them at log-off) ends it at once with exit code 0.
        # Wine's own trace of its message box gives the box's text.
        wine_log = os.path.join(self.prefix, "wine.log")
        with open(wine_log, "w", encoding="utf-8") as log:
            program = subprocess.Popen(
                ["wine", location + "\\R-square.exe"], cwd=self.prefix, stdout=log, stderr=log,
                env=dict(self.environment, WINEDEBUG="-all,trace+msgbox"))
        main = self.wait_for(lambda: shown_windows(MAIN_TITLE), "the window " + MAIN_TITLE)[0]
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
        self.check(program.wait(timeout=max(1, self.deadline - time.monotonic())) == 0,
                   "the end of the session ends the program with exit code 0")

        # 6. The silent uninstall leaves nothing behind.
        self.wine(["wine", location + "\\uninstall.exe", "/S"])
        self.wait_for(lambda: not os.path.exists(folder), "the install folder removed")
        self.check(self.registry_value("DisplayName") is None, "the uninstall entry removed")
        left = files_under(os.path.join(self.prefix, "drive_c")) - self.files_before
        self.check(not left, "no file left behind: %s" % sorted(left))
        with open(os.path.join(self.prefix, "user.reg"), encoding="utf-8",
                  errors="replace") as user_registry:
            registry = user_registry.read()
        self.check("RSquareCalculator" not in registry and "R-square" not in registry,
                   "no registry key left behind")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if "--screenshots" in arguments:
        at = arguments.index("--screenshots")
        SCREENSHOTS = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    SETUP = os.path.abspath(arguments.pop(0))
    unittest.main(argv=[sys.argv[0]] + arguments)
