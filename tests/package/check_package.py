"""Checks the Debian package that CPack made in a build folder, without installing it: lintian;
no maintainer scripts; its file list against the build's install manifest; the desktop entry,
the AppStream metainfo and the icons; then the unpacked program, started on an X server of its
own, asked to close and ended with Finish.

    PYTHONPATH=tests/desktop python3 tests/package/check_package.py build/package [EMULATOR]
(tests/desktop holds the desktop driver that the end-to-end tests use.)
A package for another processor runs under the EMULATOR given (qemu-aarch64 for arm64), with the
machine's own multiarch libraries.
"""

import glob
import gzip
import os
import subprocess
import sys
import tempfile
import unittest

from desktop_driver import (CLOSING_TITLE, MAIN_TITLE, DesktopTestCase, desktop_entry, find,
                            png_size, request_close, shown_windows, window)

BUILD = None
EMULATOR = []
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
ELF_MACHINES = {"amd64": "x86-64", "arm64": "ARM aarch64", "i386": "Intel 80386"}


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def package_field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def cache_entry(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].rstrip("\n")
    raise KeyError(name)


def package_contents(deb):
    """The files and the folders that dpkg-deb -c lists, as absolute paths."""
    listed = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    files, folders = [], []
    for line in listed:
        mode, path = line.split()[0], line.split(None, 5)[5]
        path = "/" + os.path.normpath(path.split(" -> ")[0])
        (folders if mode.startswith("d") else files).append(path)
    return files, folders


def install_manifest(build):
    """The files that the build installs under /usr, as its install manifest names them."""
    with tempfile.TemporaryDirectory() as stage:
        # The manifest names the files as installed under the prefix, without DESTDIR.
        subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=stage))
        with open(os.path.join(build, "install_manifest.txt")) as manifest:
            return sorted(line.strip() for line in manifest if line.strip())


class DebianPackage(DesktopTestCase):

    @classmethod
    def setUpClass(cls):
        debs = glob.glob(os.path.join(BUILD, "*.deb"))
        if len(debs) != 1:
            raise AssertionError("expected one .deb in %s, found %r" % (BUILD, debs))
        cls.deb = debs[0]
        print("package: " + cls.deb, flush=True)
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.scratch.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.entries = glob.glob(os.path.join(cls.root, "usr/share/applications/*.desktop"))
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.scratch.cleanup()

    def entry(self):
        self.assertEqual(len(self.entries), 1, "desktop entries: %r" % self.entries)
        return desktop_entry(self.entries[0])

    def program(self):
        """The packaged program that the desktop entry starts."""
        return os.path.join(self.root, "usr/bin", self.entry().get("Exec", "").split()[0])

    def test_lintian_finds_no_error_and_no_warning(self):
        result = run(["lintian", "--fail-on", "error,warning", self.deb])
        for line in result.stdout.splitlines():
            print("  lintian: " + line)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual((result.returncode, tags), (0, []))

    def test_no_maintainer_scripts(self):
        listing = subprocess.run(["dpkg-deb", "--ctrl-tarfile", self.deb], capture_output=True,
                                 check=True)
        names = subprocess.run(["tar", "-t"], input=listing.stdout, capture_output=True,
                               check=True).stdout.decode().split()
        self.assertEqual(sorted(name for name in names if name not in ("./", ".")),
                         ["./control", "./md5sums"], "the control files")

    def test_depends_on_the_mpfr_it_is_linked_with(self):
        depends = package_field(self.deb, "Depends")
        names = [alternative.split()[0] for part in depends.split(",")
                 for alternative in part.split("|") if alternative.strip()]
        self.assertIn("libmpfr6", names, "Depends: " + depends)

    def test_the_files_are_the_install_manifest_and_every_folder_holds_one(self):
        """Removing the package then leaves nothing behind."""
        files, folders = package_contents(self.deb)
        installed = install_manifest(BUILD)
        with self.subTest("the package's files are the install manifest"):
            self.assertEqual(sorted(files), installed)
        stray = [folder for folder in folders
                 if folder != "/" and not any(path.startswith(folder + "/") for path in files)]
        self.assertEqual(stray, [], "folders holding none of the package's files")

    def test_the_desktop_entry_is_valid_and_starts_the_packaged_program(self):
        result = run(["desktop-file-validate"] + self.entries)
        with self.subTest("desktop-file-validate finds nothing"):
            self.assertEqual((result.returncode, result.stdout.strip()), (0, ""))
        self.assertTrue(os.access(self.program(), os.X_OK),
                        "Exec names the packaged program in /usr/bin")

    def test_the_metainfo_is_valid_and_launches_the_desktop_entry(self):
        metainfo = glob.glob(os.path.join(self.root, "usr/share/metainfo/*.metainfo.xml"))
        self.assertEqual(len(metainfo), 1, "AppStream metainfo files: %r" % metainfo)
        result = run(["appstream-util", "validate-relax", "--nonet"] + metainfo)
        with self.subTest("appstream-util validate-relax"):
            self.assertEqual(result.returncode, 0, result.stdout.strip())
        self.entry()
        with open(metainfo[0]) as text:
            self.assertIn("<launchable type=\"desktop-id\">%s</launchable>"
                          % os.path.basename(self.entries[0]), text.read())

    def test_every_file_that_names_an_address_has_the_builds(self):
        """The web and contact addresses given at configure time (RSQ_WEB_ADDRESS,
        RSQ_CONTACT_ADDRESS) in the package's fields, its listing, its manual page and its
        copyright and changelog."""
        web = cache_entry(BUILD, "RSQ_WEB_ADDRESS")
        contact = cache_entry(BUILD, "RSQ_CONTACT_ADDRESS")
        maintainer = "The R-square calculator authors <%s>" % contact
        with self.subTest("control"):
            self.assertEqual((package_field(self.deb, "Homepage"),
                              package_field(self.deb, "Maintainer")), (web, maintainer))
        share = os.path.join(self.root, "usr", "share")
        with open(glob.glob(os.path.join(share, "metainfo", "*.metainfo.xml"))[0]) as text:
            metainfo = text.read()
        with gzip.open(os.path.join(share, "man", "man1", "R-square.1.gz"), "rt") as text:
            # Without the places where roff may break a line.
            manual = text.read().replace("\\:", "")
        documents = os.path.join(share, "doc", package_field(self.deb, "Package"))
        with open(os.path.join(documents, "copyright")) as text:
            copyright = text.read()
        with gzip.open(os.path.join(documents, "changelog.Debian.gz"), "rt") as text:
            changelog = text.read()
        for where, text, expected in (
                ("metainfo", metainfo, '<url type="homepage">%s</url>' % web),
                ("manual page", manual, ".SH SEE ALSO\n%s\n" % web),
                ("copyright", copyright, "Upstream-Contact: %s\nSource: %s\n" % (maintainer, web)),
                ("changelog", changelog, "\n -- %s  " % maintainer)):
            with self.subTest(where):
                self.assertIn(expected, text)

    def test_the_icons_in_every_size(self):
        name = self.entry().get("Icon", "")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = os.path.join(self.root, "usr/share/icons/hicolor/%dx%d/apps/%s.png"
                                    % (size, size, name))
                self.assertTrue(os.path.isfile(icon), "no icon at " + icon)
                self.assertEqual(png_size(icon), (size, size))
        scalable = os.path.join(self.root, "usr/share/icons/hicolor/scalable/apps/%s.svg" % name)
        self.assertTrue(os.path.isfile(scalable), "the scalable icon " + scalable)

    def test_the_program_is_stripped_small_and_built_for_the_package(self):
        program = self.program()
        program_size = os.path.getsize(program)
        print("sizes: .deb %d bytes; installed %s KiB; program %d bytes" % (
            os.path.getsize(self.deb), package_field(self.deb, "Installed-Size"), program_size),
            flush=True)
        described = run(["file", "-b", program]).stdout.strip()
        architecture = package_field(self.deb, "Architecture")
        with self.subTest("built for the package's architecture", architecture=architecture):
            self.assertIn(ELF_MACHINES.get(architecture, "?"), described)
        with self.subTest("stripped"):
            self.assertIn(", stripped", described)
        self.assertLess(program_size, 1000000, "the program is under 1 MB")

    def test_the_unpacked_program_runs_and_finish_ends_it(self):
        """Maps its window; a close request brings up the closing window; Finish ends it
        with 0."""
        program = self.program()
        home = os.path.join(self.scratch.name, "home")
        os.makedirs(home, mode=0o700)
        environment = dict(self.desktop.environment, HOME=home, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if EMULATOR:
            environment["QEMU_LD_PREFIX"] = "/"
        process = subprocess.Popen(EMULATOR + [program], env=environment, cwd=home)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        if not EMULATOR:
            self.assertEqual(os.path.realpath("/proc/%d/exe" % process.pid),
                             os.path.realpath(program), "the program the process runs")
        main_window = self.wait_for(lambda: shown_windows(MAIN_TITLE), "the main window mapped")
        app = self.application_of(process)
        request_close(main_window[0])
        self.wait_for(lambda: shown_windows(CLOSING_TITLE), "the closing window")
        self.assertIsNone(process.poll(), "a close request ended the program")

        def finish_button():
            closing = window(app, CLOSING_TITLE)
            return closing and find(closing, role="push button", name="Finish")

        self.click(self.wait_for(finish_button, "the Finish button"))
        self.assertEqual(self.exit_code(process), 0, "Finish ends the unpacked program")


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv[1])
    EMULATOR = sys.argv[2:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
