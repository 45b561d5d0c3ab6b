r"""Takes a screenshot of the real main window on an X server of its own, after a calculation of
the worked example (R-square 0.9, 10 data), typed and clicked into the controls found by their
accessible names, with the end-to-end tests' desktop driver (tests/desktop):
    PYTHONPATH=tests/desktop /usr/bin/python3 scripts/take_screenshot.py \
        build/release/src/app/R-square docs/screenshot.png
"""

import os
import subprocess
import sys
import unittest

from desktop_driver import (MAIN_TITLE, WORKED_EXAMPLE, DesktopTestCase, find, has_state,
                            shown_windows)

EXECUTABLE = OUTPUT = None


class Screenshot(DesktopTestCase):

    def test_take(self):
        environment = dict(self.desktop.environment, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([EXECUTABLE], env=environment)
        try:
            app = self.application_of(program)
            table = self.wait_for(lambda: find(app, role="table"), "the results grid")
            self.enter(find(app, name="R-square value"), "0.9")
            self.enter(find(app, name="Number of data"), "10")
            self.click(find(app, role="push button", name="Calculate"))
            self.assertEqual(self.results(table), WORKED_EXAMPLE)
            # Park the pointer off the window so no control shows a hover.
            subprocess.run(["xdotool", "mousemove", "1270", "1010"], check=True)
            calculate = find(app, role="push button", name="Calculate")
            self.wait_for(lambda: not has_state(calculate, "STATE_PRESSED"), "Calculate released")
            window = shown_windows(MAIN_TITLE)[0]
            subprocess.run(["import", "-window", str(window), OUTPUT], check=True)
            print("wrote " + OUTPUT)
        finally:
            program.terminate()
            program.wait(timeout=30)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0 if sys.argv[1:2] in (["-h"], ["--help"]) else 2)
    EXECUTABLE = os.path.abspath(sys.argv[1])
    OUTPUT = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
