"""Installs the build into a scratch prefix and checks that a Linux desktop would find the
program there: the executable on the PATH, a valid desktop entry that starts it, and its icon in
the icon theme.
    python3 install_check.py path/to/cmake path/to/build-dir
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile

from checks import check, finish, png_size


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        installed = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                           for folder, _, names in os.walk(prefix) for name in names)
        print("installed:", ", ".join(installed))

        entries = [name for name in installed if name.startswith("share/applications/")]
        check(len(entries) == 1 and entries[0].endswith(".desktop"), "one desktop entry")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(prefix, entries[0]))
        desktop = entry["Desktop Entry"]
        check(desktop.get("Type") == "Application" and desktop.get("Name") == "R-square calculator",
              "an application entry named as the main window")

        program = desktop.get("Exec", "").split()[0]
        executable = os.path.join(prefix, "bin", program)
        check(os.path.isfile(executable) and os.access(executable, os.X_OK),
              "Exec names the installed executable: bin/%s" % program)
        check(shutil.which(program, path=os.path.join(prefix, "bin")) is not None,
              "found on a PATH holding the prefix's bin")

        icon = os.path.join(prefix, "share/icons/hicolor/32x32/apps", desktop.get("Icon", "") +
                            ".png")
        check(os.path.isfile(icon), "the Icon named in the theme's 32 x 32 applications")
        check(os.path.isfile(icon) and png_size(icon) == (32, 32), "a 32 x 32 PNG")

        validator = shutil.which("desktop-file-validate")
        if validator:
            result = subprocess.run([validator, os.path.join(prefix, entries[0])],
                                    capture_output=True, text=True)
            check(result.returncode == 0 and not result.stdout.strip(),
                  "desktop-file-validate finds nothing: %s" % result.stdout.strip())
        else:
            print("desktop-file-validate is missing: the entry is not validated")
    finish("all install checks passed")


if __name__ == "__main__":
    main()
