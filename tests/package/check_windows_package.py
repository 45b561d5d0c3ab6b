"""Checks the Windows installer and archive before release:

    check_windows_package.py BUILD_DIR [unittest options]

The archive holds exactly the program's files in one folder; every DLL the program and its
plugins import is either among them or part of Windows (as Wine's system folder has it), so no
user meets a missing DLL; the staged executable carries its version record, MAINICON and its
manifest, read as Windows reads them, and the installer's manifest makes it DPI aware and themed.
Prints the sizes.
"""

import os
import subprocess
import sys
import unittest
import zipfile

BUILD = None
FOLDER = "R-square calculator"
FILES = {
    "R-square.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libgmp-10.dll",
    "libmpfr-6.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
    "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll", "LICENSE.txt",
}
# What makensis writes for ManifestDPIAware true and XPStyle on.
INSTALLER_MANIFEST = [
    "application/windowsSettings/dpiAware=true",
    "dependency/dependentAssembly/assemblyIdentity@name=Microsoft.Windows.Common-Controls",
    "dependency/dependentAssembly/assemblyIdentity@version=6.0.0.0",
    "dependency/dependentAssembly/assemblyIdentity@publicKeyToken=6595b64144ccf1df",
    "trustInfo/security/requestedPrivileges/requestedExecutionLevel@level=asInvoker",
]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def imports(path):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                          text=True, check=True).stdout
    return {line.split("DLL Name:")[1].strip().lower() for line in dump.splitlines()
            if "DLL Name:" in line}


def cache_entry(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise KeyError(name)


def build_file(build, *path):
    """A file the build wrote for the checks, without its line end."""
    with open(os.path.join(build, *path)) as written:
        return written.read().strip()


def size(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(root, name))
                   for root, _, names in os.walk(path) for name in names)
    return os.path.getsize(path)


class WindowsPackage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.stage = os.path.join(BUILD, "packaging", "windows", "stage")
        version = build_file(BUILD, "version.txt")
        cls.installer = os.path.join(BUILD, "R-square-calculator-%s-setup.exe" % version)
        cls.archive = os.path.join(BUILD, "R-square-calculator-%s-windows-x64.zip" % version)

    @classmethod
    def tearDownClass(cls):
        for what, path in (("R-square.exe", os.path.join(cls.stage, "R-square.exe")),
                           ("installer", cls.installer), ("zip", cls.archive),
                           ("installed folder", cls.stage)):
            if os.path.exists(path):
                print("size of %s: %.1f MB (%d bytes)" % (what, size(path) / 1e6, size(path)))

    def test_the_stage_and_the_archive_hold_the_programs_files(self):
        staged = {os.path.relpath(os.path.join(root, name), self.stage).replace(os.sep, "/")
                  for root, _, names in os.walk(self.stage) for name in names}
        with self.subTest("the stage"):
            self.assertEqual(staged, FILES)
        with zipfile.ZipFile(self.archive) as listing:
            zipped = {name for name in listing.namelist() if not name.endswith("/")}
        self.assertEqual(zipped, {FOLDER + "/" + name for name in FILES},
                         "the archive holds them in one folder %r" % FOLDER)

    def test_the_installer_is_built(self):
        self.assertGreater(os.path.getsize(self.installer), 1000000)

    def test_every_dll_imported_is_shipped_or_part_of_windows(self):
        system = os.path.join(BUILD, "wineprefix", "drive_c", "windows", "system32")
        shipped = {os.path.basename(name).lower() for name in FILES}
        for name in sorted(FILES):
            if name.endswith((".exe", ".dll")):
                with self.subTest(name):
                    # API sets (api-ms-win-*) are names the Windows loader resolves itself.
                    missing = {dll for dll in imports(os.path.join(self.stage, name))
                               if dll not in shipped and not dll.startswith("api-ms-win-")
                               and not os.path.exists(os.path.join(system, dll))}
                    self.assertEqual(sorted(missing), [], "DLLs it imports that are missing")

    def run_checker(self, name, *arguments):
        """Whether the Windows checker built into tests/app passes, run under Wine."""
        environment = dict(os.environ, WINEPREFIX=os.path.join(BUILD, "wineprefix"),
                           RSQ_WINDOWS_DEPS=cache_entry(BUILD, "RSQ_WINDOWS_DEPS"))
        checker = os.path.join(BUILD, "tests", "app", name)
        read = subprocess.run(["/bin/sh", os.path.join(ROOT, "cmake", "toolchains",
                                                       "wine-run.sh"), checker] + list(arguments),
                              env=environment, capture_output=True, text=True)
        print(read.stdout, end="")
        return read.returncode == 0

    def test_the_staged_program_carries_its_version_record_and_icon(self):
        self.assertTrue(self.run_checker("version_record_check.exe",
                                         "Z:" + os.path.join(self.stage, "R-square.exe"),
                                         build_file(BUILD, "tests", "app",
                                                    "expected_version_record.txt")))

    def test_the_staged_program_carries_its_manifest(self):
        with open(os.path.join(BUILD, "tests", "app", "expected_manifest.txt")) as listing:
            expected_manifest = listing.read().split()
        self.assertTrue(self.run_checker("manifest_check.exe",
                                         "Z:" + os.path.join(self.stage, "R-square.exe"),
                                         *expected_manifest))

    def test_the_installers_manifest_dpi_aware_themed_no_elevation(self):
        self.assertTrue(self.run_checker("manifest_check.exe", "Z:" + self.installer,
                                         *INSTALLER_MANIFEST))


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
