"""Checks the Debian package that CPack made in a build folder, without installing it: lintian;
no maintainer scripts; its file list against the build's install manifest; the desktop entry,
the AppStream metainfo and the icons; then the unpacked program, started on an X server of its
own, asked to close and ended with Finish.

    PYTHONPATH=tests/app python3 tests/package/check_package.py build/package [EMULATOR]
(tests/app holds the desktop driver and the checks shared with the end-to-end tests.)
A package for another processor runs under the EMULATOR given (qemu-aarch64 for arm64), with the
machine's own multiarch libraries.
"""

import configparser
import glob
import os
import subprocess
import sys
import tempfile
import time

from checks import check, finish, png_size
from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, Desktop, click, find, request_close,
                            shown_windows, wait_until)

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def check_lintian(deb):
    result = run(["lintian", "--fail-on", "error,warning", deb])
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    for line in result.stdout.splitlines():
        print("  lintian: " + line)
    check(result.returncode == 0 and tags == [], "lintian finds no error and no warning")


def check_control_files(deb):
    listing = subprocess.run(["dpkg-deb", "--ctrl-tarfile", deb], capture_output=True, check=True)
    names = subprocess.run(["tar", "-t"], input=listing.stdout, capture_output=True,
                           check=True).stdout.decode().split()
    names = sorted(name for name in names if name not in ("./", "."))
    check(names == ["./control", "./md5sums"],
          "no maintainer scripts, only control and md5sums: %r" % names)


def check_depends(deb):
    """The package tools name MPFR, which the program is linked with."""
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                             check=True).stdout
    names = [alternative.split()[0] for part in depends.split(",") for alternative in
             part.split("|") if alternative.strip()]
    check("libmpfr6" in names, "the package depends on libmpfr6: %s" % depends.strip())


def check_file_list(deb, build):
    """dpkg-deb -c lists directories too; the files must be the install manifest exactly and
    every directory must lead to one of them, so that removing the package leaves nothing."""
    with tempfile.TemporaryDirectory() as stage:
        # The manifest names the files as installed under the prefix, without DESTDIR.
        subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=stage))
        with open(os.path.join(build, "install_manifest.txt")) as manifest:
            installed = sorted(line.strip() for line in manifest if line.strip())
    listed = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    files, folders = [], []
    for line in listed:
        mode, path = line.split()[0], line.split(None, 5)[5]
        path = "/" + os.path.normpath(path.split(" -> ")[0])
        (folders if mode.startswith("d") else files).append(path)
    only_packaged, only_installed = set(files) - set(installed), set(installed) - set(files)
    check(sorted(files) == installed,
          "the package's files are the install manifest: only in the package %r, only in the "
          "manifest %r" % (sorted(only_packaged), sorted(only_installed)))
    stray = [folder for folder in folders
             if folder != "/" and not any(path.startswith(folder + "/") for path in files)]
    check(stray == [], "every folder in the package holds one of its files: %r" % stray)


def check_desktop_files(root):
    entries = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
    check(len(entries) == 1, "one desktop entry")
    result = run(["desktop-file-validate"] + entries)
    check(result.returncode == 0 and not result.stdout.strip(),
          "desktop-file-validate finds nothing: %s" % result.stdout.strip())
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(entries[0])
    desktop = entry["Desktop Entry"]
    program = os.path.join(root, "usr/bin", desktop.get("Exec", "").split()[0])
    check(os.access(program, os.X_OK), "Exec names the packaged program in /usr/bin")

    metainfo = glob.glob(os.path.join(root, "usr/share/metainfo/*.metainfo.xml"))
    check(len(metainfo) == 1, "one AppStream metainfo file")
    result = run(["appstream-util", "validate-relax", "--nonet"] + metainfo)
    check(result.returncode == 0, "appstream-util validate-relax: %s" % result.stdout.strip())
    with open(metainfo[0]) as text:
        content = text.read()
    check("<launchable type=\"desktop-id\">%s</launchable>" % os.path.basename(entries[0])
          in content, "the metainfo launches the desktop entry")

    name = desktop.get("Icon", "")
    for size in ICON_SIZES:
        icon = os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, name))
        check(os.path.isfile(icon) and png_size(icon) == (size, size),
              "the icon at %d x %d" % (size, size))
    scalable = os.path.join(root, "usr/share/icons/hicolor/scalable/apps/%s.svg" % name)
    check(os.path.isfile(scalable), "the scalable icon")
    return program


ELF_MACHINES = {"amd64": "x86-64", "arm64": "ARM aarch64", "i386": "Intel 80386"}


def report_sizes(deb, program):
    installed = int(run(["dpkg-deb", "-f", deb, "Installed-Size"]).stdout)
    program_size = os.path.getsize(program)
    print("sizes: .deb %d bytes; installed %d KiB; program %d bytes" % (
        os.path.getsize(deb), installed, program_size), flush=True)
    described = run(["file", "-b", program]).stdout
    architecture = run(["dpkg-deb", "-f", deb, "Architecture"]).stdout.strip()
    check(ELF_MACHINES.get(architecture, "?") in described,
          "the program is built for the package's architecture %s: %s" % (architecture,
                                                                          described.strip()))
    check(", stripped" in described, "the packaged program is stripped")
    check(program_size < 1000000, "the program is under 1 MB (%d bytes)" % program_size)


def check_unpacked_program_runs(program, scratch, emulator):
    """Maps its window; a close request brings up the closing window; Finish ends it with 0."""
    desktop = Desktop()
    try:
        desktop.enter()
        import pyatspi

        home = os.path.join(scratch, "home")
        os.makedirs(home, mode=0o700)
        environment = dict(desktop.environment, HOME=home, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Emulated code runs several times slower.
        patience = 120 if emulator else 60
        deadline = time.monotonic() + patience
        if emulator:
            environment["QEMU_LD_PREFIX"] = "/"
        process = subprocess.Popen(emulator + [program], env=environment, cwd=home)
        try:
            def ours():
                if process.poll() is not None:
                    raise RuntimeError("the program ended at start, exit code %s"
                                       % process.returncode)
                registry = pyatspi.Registry.getDesktop(0)
                for index in range(registry.childCount):
                    app = registry.getChildAtIndex(index)
                    try:
                        if app is not None and app.get_process_id() == process.pid:
                            return app
                    except Exception:  # an application leaving the bus
                        continue
                return None

            if not emulator:
                check(os.path.realpath("/proc/%d/exe" % process.pid) ==
                      os.path.realpath(program), "the process runs the unpacked program")
            main_window = wait_until(lambda: shown_windows(MAIN_TITLE), "the main window mapped",
                                     deadline)
            check(main_window != [], "the main window is mapped")
            app = wait_until(ours, "the program on the accessibility bus", deadline)
            request_close(main_window[0])
            wait_until(lambda: shown_windows(CLOSING_TITLE), "the closing window", deadline)
            check(process.poll() is None, "a close request does not end the program")

            def finish_button():
                for index in range(app.childCount):
                    window = app.getChildAtIndex(index)
                    if window is not None and window.name == CLOSING_TITLE:
                        return find(window, role="push button", name="Finish")
                return None

            click(wait_until(finish_button, "the Finish button", deadline))
            try:
                code = process.wait(timeout=max(1.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                code = "still running after %d s" % patience
            check(code == 0, "Finish ends the unpacked program with exit code 0 (%s)" % code)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    finally:
        desktop.close()


def main():
    build = os.path.abspath(sys.argv[1])
    emulator = sys.argv[2:3]
    debs = glob.glob(os.path.join(build, "*.deb"))
    if len(debs) != 1:
        raise SystemExit("expected one .deb in %s, found %r" % (build, debs))
    deb = debs[0]
    print("package: " + deb, flush=True)
    check_lintian(deb)
    check_depends(deb)
    check_control_files(deb)
    check_file_list(deb, build)
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        program = check_desktop_files(root)
        report_sizes(deb, program)
        check_unpacked_program_runs(program, scratch, emulator)
    finish("all package checks passed")


if __name__ == "__main__":
    main()
