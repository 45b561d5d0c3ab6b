"""Starts the program where it cannot show a window: no display at all, and a Wayland socket
that refuses it. Each time it must say so on standard error and end by itself, soon, with no
crash and no core dump.

    python3 no_display_check.py path/to/R-square
"""

import os
import socket
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None


def run(environment):
    completed = subprocess.run([PROGRAM], env=environment, capture_output=True, text=True,
                               timeout=30)
    return completed.returncode, completed.stderr


class WithoutADesktop(unittest.TestCase):
    def setUp(self):
        self.runtime = tempfile.mkdtemp(prefix="rsq-nodisplay-")
        os.chmod(self.runtime, 0o700)
        self.environment = {key: value for key, value in os.environ.items()
                            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.environment["XDG_RUNTIME_DIR"] = self.runtime

    def tearDown(self):
        for name in os.listdir(self.runtime):
            os.unlink(os.path.join(self.runtime, name))
        os.rmdir(self.runtime)

    def assert_ends_with_a_clear_message(self, code, stderr):
        self.assertGreater(code, 0, "ended by a signal or with success: %d\n%s" % (code, stderr))
        self.assertIn("R-square calculator: cannot show its window", stderr)
        self.assertIn("DISPLAY", stderr)

    def test_no_display(self):
        for platform in (None, "xcb", "wayland"):
            with self.subTest(platform=platform):
                environment = dict(self.environment)
                if platform:
                    environment["QT_QPA_PLATFORM"] = platform
                self.assert_ends_with_a_clear_message(*run(environment))

    def test_wayland_socket_that_refuses(self):
        # A socket that is bound but never listens: connecting to it is refused.
        path = os.path.join(self.runtime, "refusing")
        refusing = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        refusing.bind(path)
        try:
            environment = dict(self.environment, QT_QPA_PLATFORM="wayland",
                               WAYLAND_DISPLAY="refusing")
            self.assert_ends_with_a_clear_message(*run(environment))
        finally:
            refusing.close()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
