"""scripts/debian_archive.py on a table of small apt configurations: sources files as an
administrator writes them and the Release files apt would have fetched, in a folder of their own.
"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing left in the clone, whoever runs this
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import debian_archive  # noqa: E402

DEBIAN_KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"

DEBIAN_SOURCES = """\
Types: deb
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: %s
""" % DEBIAN_KEYRING

INLINE_KEY = """\
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZbZRshYJKwYBBAHaRw8BAQdAbm90IGEgcmVhbCBrZXksIG9ubHkgaXRzIHNoYXBl
 =abcd
 -----END PGP PUBLIC KEY BLOCK-----
"""

# The InRelease file as apt keeps it: the signed text with its signature.
DEBIAN_IN_RELEASE = """\
-----BEGIN PGP SIGNED MESSAGE-----
Hash: SHA256

Origin: Debian
Label: Debian
Codename: bookworm
Components: main contrib
-----BEGIN PGP SIGNATURE-----

iHUEARYIAB0WIQQ=
-----END PGP SIGNATURE-----
"""

VENDOR_RELEASE = "Origin: Vendor\nLabel: Vendor\nCodename: bookworm\n"

# Each case: sources files (relative to /etc/apt), lists files (by the name apt gives them),
# the type and suite asked for, and the line expected (or an error's words).
CASES = [
    ("a vendor's deb822 entry that sorts first is passed over",
     {"sources.list.d/00vendor.sources":
      "Types: deb\nURIs: http://vendor.invalid/apt\nSuites: bookworm\nComponents: main\n"
      "Signed-By: /usr/share/keyrings/vendor.gpg\n",
      "sources.list.d/debian.sources": DEBIAN_SOURCES},
     {"vendor.invalid_apt_dists_bookworm_InRelease": VENDOR_RELEASE,
      "mirror.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE},
     "deb trixie",
     "deb [signed-by=%s] http://mirror.invalid/debian trixie main" % DEBIAN_KEYRING),
    ("one-line sources.list: a vendor's line first, a plain Release, the port and '_' as apt "
     "names its lists",
     {"sources.list":
      "deb [arch=amd64] http://vendor.invalid/apt bookworm main\n"
      "# deb http://old.invalid/debian bookworm main\n"
      "deb-src http://src.invalid/debian bookworm main\n"
      "deb http://mirror.invalid:8080/deb_ian/ bookworm main contrib # the local mirror\n"},
     {"vendor.invalid_apt_dists_bookworm_Release": VENDOR_RELEASE,
      "mirror.invalid:8080_deb%5fian_dists_bookworm_Release": "Origin: Debian\n"},
     "deb-src bookworm",
     "deb-src http://mirror.invalid:8080/deb_ian/ bookworm main"),
    ("an inline Signed-By key starting on the next line is read, the entry kept without it",
     {"sources.list.d/debian.sources":
      "Types: deb\nURIs: http://mirror.invalid/debian\nSuites: bookworm\nComponents: main\n"
      "Signed-By:\n" + INLINE_KEY + "\n"
      "Types: deb\nURIs: http://other.invalid/debian\nSuites: bookworm\nComponents: main\n"},
     {"mirror.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE,
      "other.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE},
     "deb trixie",
     "deb http://mirror.invalid/debian trixie main"),
    ("Enabled: no, a deb-src-only entry and a key inline from the first line are passed over",
     {"sources.list.d/debian.sources":
      "# kept for later\nTypes: deb\nURIs: http://old.invalid/debian\nSuites: bookworm\n"
      "Components: main\nEnabled: No\nSigned-By: -----BEGIN PGP PUBLIC KEY BLOCK-----\n"
      + INLINE_KEY + "\n"
      "Types: deb-src\nURIs: http://src.invalid/debian\nSuites: bookworm\nComponents: main\n\n"
      + DEBIAN_SOURCES},
     {"old.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE,
      "src.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE,
      "mirror.invalid_debian_dists_bookworm_InRelease": DEBIAN_IN_RELEASE},
     "deb trixie",
     "deb [signed-by=%s] http://mirror.invalid/debian trixie main" % DEBIAN_KEYRING),
    ("Debian's security archive serves another suite; the vendor's is not Debian's",
     {"sources.list.d/vendor.list": "deb http://vendor.invalid/apt bookworm main\n",
      "sources.list.d/security.sources":
      "Types: deb\nURIs: http://mirror.invalid/debian-security\nSuites: bookworm-security\n"
      "Components: main\n"},
     {"vendor.invalid_apt_dists_bookworm_InRelease": VENDOR_RELEASE,
      "mirror.invalid_debian-security_dists_bookworm-security_InRelease": DEBIAN_IN_RELEASE},
     "deb trixie",
     LookupError("no apt source of this machine serves Debian's own bookworm main")),
    ("no Release file fetched yet",
     {"sources.list.d/debian.sources": DEBIAN_SOURCES},
     {},
     "deb trixie",
     LookupError("run apt-get update first")),
]


def write_files(folder, files):
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)


class DebianArchiveTest(unittest.TestCase):
    def test_cases(self):
        for name, sources, lists, asked, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                etc, lists_folder = os.path.join(folder, "etc"), os.path.join(folder, "lists")
                os.makedirs(os.path.join(etc, "sources.list.d"))
                os.makedirs(lists_folder)
                write_files(etc, sources)
                write_files(lists_folder, lists)
                kind, suite = asked.split()

                def line():
                    return debian_archive.archive_line(
                        kind, suite, "bookworm", os.path.join(etc, "sources.list"),
                        os.path.join(etc, "sources.list.d"), lists_folder)
                if isinstance(expected, Exception):
                    with self.assertRaisesRegex(LookupError, expected.args[0]):
                        line()
                else:
                    self.assertEqual(line(), expected)


if __name__ == "__main__":
    unittest.main()
