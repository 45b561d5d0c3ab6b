"""Installs the build into a scratch prefix and checks that a Linux desktop would find the
program there: the executable on the PATH, a valid desktop entry that starts it, and its icon in
the icon theme.
    python3 install_check.py path/to/cmake path/to/build-dir [unittest options]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from desktop_driver import desktop_entry, png_size

CMAKE = BUILD = None


class InstalledOnADesktop(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.prefix = cls.folder.name
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        installed = sorted(os.path.relpath(os.path.join(folder, name), cls.prefix)
                           for folder, _, names in os.walk(cls.prefix) for name in names)
        print("installed:", ", ".join(installed))
        cls.entries = [name for name in installed if name.startswith("share/applications/")]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def entry(self):
        self.assertEqual(len(self.entries), 1, "desktop entries: %r" % self.entries)
        self.assertTrue(self.entries[0].endswith(".desktop"), self.entries[0])
        return desktop_entry(os.path.join(self.prefix, self.entries[0]))

    def test_one_application_entry_named_as_the_main_window(self):
        entry = self.entry()
        self.assertEqual((entry.get("Type"), entry.get("Name")),
                         ("Application", "R-square calculator"))

    def test_desktop_file_validate_finds_nothing_in_the_entry(self):
        self.entry()
        validator = shutil.which("desktop-file-validate")
        if validator is None:
            self.skipTest("desktop-file-validate is missing: the entry is not validated")
        result = subprocess.run([validator, os.path.join(self.prefix, self.entries[0])],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout.strip()), (0, ""),
                         "desktop-file-validate's complaints")

    def test_exec_names_the_installed_executable_on_the_path(self):
        program = self.entry().get("Exec", "").split()[0]
        executable = os.path.join(self.prefix, "bin", program)
        with self.subTest("Exec names the installed executable", program=program):
            self.assertTrue(os.path.isfile(executable) and os.access(executable, os.X_OK))
        self.assertIsNotNone(shutil.which(program, path=os.path.join(self.prefix, "bin")),
                             "found on a PATH holding the prefix's bin")

    def test_the_icon_is_a_32_pixel_png_in_the_theme(self):
        icon = os.path.join(self.prefix, "share/icons/hicolor/32x32/apps",
                            self.entry().get("Icon", "") + ".png")
        self.assertTrue(os.path.isfile(icon),
                        "the Icon named in the theme's 32 x 32 applications: %s" % icon)
        self.assertEqual(png_size(icon), (32, 32))


if __name__ == "__main__":
    CMAKE, BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
