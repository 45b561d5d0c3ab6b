"""Checks the Windows installer and archive before release:

    PYTHONPATH=tests/app check_windows_package.py BUILD_DIR

The archive holds exactly the program's files in one folder; every DLL the program and its
plugins import is either among them or part of Windows (as Wine's system folder has it), so no
user meets a missing DLL; the staged executable carries its version record, MAINICON and its
manifest, read as Windows reads them, and the installer's manifest makes it DPI aware and themed.
Prints the sizes.
"""

import os
import subprocess
import sys
import zipfile

from checks import check, finish

FOLDER = "R-square calculator"
FILES = {
    "R-square.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libgmp-10.dll",
    "libmpfr-6.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
    "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll", "LICENSE.txt",
}
VERSIONS = "FileVersion=1.7.0.0 ProductVersion=1.0.0.0"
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


def size(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(root, name))
                   for root, _, names in os.walk(path) for name in names)
    return os.path.getsize(path)


def main(build):
    build = os.path.abspath(build)
    stage = os.path.join(build, "packaging", "windows", "stage")
    installer = os.path.join(build, "R-square-calculator-1.7.0-setup.exe")
    archive = os.path.join(build, "R-square-calculator-1.7.0-windows-x64.zip")
    staged = {os.path.relpath(os.path.join(root, name), stage).replace(os.sep, "/")
              for root, _, names in os.walk(stage) for name in names}
    check(staged == FILES, "the stage holds the program's files: %s" % sorted(staged ^ FILES))
    with zipfile.ZipFile(archive) as listing:
        zipped = {name for name in listing.namelist() if not name.endswith("/")}
    check(zipped == {FOLDER + "/" + name for name in FILES},
          "the archive holds them in one folder %r" % FOLDER)
    check(os.path.getsize(installer) > 1000000, "the installer is built")

    system = os.path.join(build, "wineprefix", "drive_c", "windows", "system32")
    shipped = {os.path.basename(name).lower() for name in FILES}
    for name in sorted(FILES):
        if name.endswith((".exe", ".dll")):
            # API sets (api-ms-win-*) are names the Windows loader resolves itself.
            missing = {dll for dll in imports(os.path.join(stage, name))
                       if dll not in shipped and not dll.startswith("api-ms-win-")
                       and not os.path.exists(os.path.join(system, dll))}
            check(not missing, "%s finds every DLL it imports %s" % (name, sorted(missing)))

    environment = dict(os.environ, WINEPREFIX=os.path.join(build, "wineprefix"),
                       RSQ_WINDOWS_DEPS=cache_entry(build, "RSQ_WINDOWS_DEPS"))

    def run_checker(name, *arguments):
        checker = os.path.join(build, "tests", "app", name)
        read = subprocess.run(["/bin/sh", os.path.join(ROOT, "cmake", "toolchains",
                                                       "wine-run.sh"), checker] + list(arguments),
                              env=environment, capture_output=True, text=True)
        print(read.stdout, end="")
        return read.returncode == 0

    program = "Z:" + os.path.join(stage, "R-square.exe")
    check(run_checker("version_record_check.exe", program, VERSIONS),
          "the staged R-square.exe carries its version record and icon")
    with open(os.path.join(build, "tests", "app", "expected_manifest.txt")) as listing:
        expected_manifest = listing.read().split()
    check(run_checker("manifest_check.exe", program, *expected_manifest),
          "the staged R-square.exe carries its manifest")
    check(run_checker("manifest_check.exe", "Z:" + installer, *INSTALLER_MANIFEST),
          "the installer's manifest: DPI aware, themed controls, no elevation")

    for what, path in (("R-square.exe", os.path.join(stage, "R-square.exe")),
                       ("installer", installer), ("zip", archive), ("installed folder", stage)):
        print("size of %s: %.1f MB (%d bytes)" % (what, size(path) / 1e6, size(path)))
    finish("all Windows package checks passed")


if __name__ == "__main__":
    main(sys.argv[1])
