"""An apt source line for Debian's own archive as this machine's apt reaches it, for another type
or suite:

    debian_archive.py TYPE SUITE      e.g.  deb-src bookworm,  deb trixie

The entry taken is the first enabled one (deb822 .sources or one-line .list, in apt's order) that
serves the machine's release (/etc/os-release) with its main component and whose Release file,
as apt last fetched it, says "Origin: Debian": another vendor's entry is passed over wherever it
sorts. Its URI is kept, and its keyring where one is named (an inline key cannot go on one line:
apt's trusted keys, where the debian-archive-keyring package puts Debian's, serve then).

No archive address is written anywhere in the project; a local mirror or proxy is used as the
machine uses it.
"""

import collections
import glob
import os
import re
import subprocess
import sys

Entry = collections.namedtuple("Entry", "uris suites components key")

# The words apt reads as "no" in a yes/no field such as Enabled.
FALSE_WORDS = ("no", "false", "without", "off", "disable", "0")

# What apt quotes (%xx) in the names of the files it fetches into its lists folder, besides
# blanks, control characters and anything beyond ASCII.
LIST_NAME_QUOTED = b'\\|{}[]<>"^~_=!@#$%&*'


def deb822_stanzas(text):
    """The stanzas of a deb822 file as dicts from lower-case field names to values. A line that
    starts with a blank continues its field, a lone "." there standing for an empty line."""
    stanzas, fields, name = [], {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                stanzas.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            if name is not None:
                more = line.strip()
                fields[name] += "\n" + ("" if more == "." else more)
        else:
            name, _, value = line.partition(":")
            name = name.strip().lower()
            fields[name] = value.strip()
    return stanzas


def deb822_entries(text):
    for fields in deb822_stanzas(text):
        if fields.get("enabled", "yes").strip().lower() in FALSE_WORDS:
            continue
        if "deb" in fields.get("types", "").split():
            yield Entry(fields.get("uris", "").split(), fields.get("suites", "").split(),
                        fields.get("components", "").split(), fields.get("signed-by", ""))


ONE_LINE = re.compile(r"\s*deb\s+(?:\[([^]]*)\]\s*)?(\S+)\s+(\S+)([^#]*)")


def one_line_entries(text):
    for line in text.splitlines():
        found = ONE_LINE.match(line)
        if found:
            signed = re.search(r"signed-by=(\S+)", found.group(1) or "")
            yield Entry([found.group(2)], [found.group(3)], found.group(4).split(),
                        signed.group(1) if signed else "")


def apt_entries(source_list, source_parts):
    """Every enabled 'deb' entry of apt's sources, in the order apt reads them."""
    names = [source_list] + sorted(glob.glob(os.path.join(source_parts, "*")))
    for name in names:
        try:
            with open(name) as source:
                text = source.read()
        except OSError:
            continue
        if name.endswith(".sources"):
            yield from deb822_entries(text)
        elif name.endswith(".list"):
            yield from one_line_entries(text)


def list_file_name(uri, suite, last):
    """The name apt gives, in its lists folder, to the file LAST of SUITE fetched from URI: the
    address without its scheme and user, quoted, "/" made "_"."""
    site = re.sub(r"^[A-Za-z][A-Za-z0-9+.-]*:(//)?", "", uri)
    site = re.sub(r"^[^/@]*@", "", site)
    path = ("%s/dists/%s/%s" % (site.rstrip("/"), suite, last)).encode()
    quoted = "".join("%%%02x" % byte if byte in LIST_NAME_QUOTED or not 0x20 < byte < 0x7f
                     else chr(byte) for byte in path)
    return quoted.replace("/", "_")


def release_origin(lists, uri, suite):
    """The Origin of the Release file apt fetched for SUITE from URI; None if it has none."""
    for last in ("InRelease", "Release"):
        try:
            with open(os.path.join(lists, list_file_name(uri, suite, last))) as release:
                text = release.read()
        except OSError:
            continue
        found = re.search(r"^Origin:[ \t]*(.*?)[ \t]*$", text, re.M)
        return found.group(1) if found else ""
    return None


def key_option(key):
    """The one-line options for an entry's Signed-By: a keyring's path or fingerprints."""
    if not key.strip() or "\n" in key.strip() or "BEGIN PGP" in key:
        return ""
    return " [signed-by=%s]" % ",".join(key.replace(",", " ").split())


def archive_line(kind, suite, release, source_list, source_parts, lists):
    """The source line of type KIND for SUITE from the entry of Debian's own archive that serves
    RELEASE; LookupError says why there is none."""
    fetched = False
    for entry in apt_entries(source_list, source_parts):
        if release not in entry.suites or "main" not in entry.components:
            continue
        for uri in entry.uris:
            origin = release_origin(lists, uri, release)
            fetched = fetched or origin is not None
            if origin == "Debian":
                return "%s%s %s %s main" % (kind, key_option(entry.key), uri, suite)
    if not fetched:
        raise LookupError("apt has no Release file of any source for %s main: "
                          "run apt-get update first" % release)
    raise LookupError("no apt source of this machine serves Debian's own %s main" % release)


def os_release_codename(path):
    with open(path) as release:
        found = re.search(r"^VERSION_CODENAME=\"?([^\"\n]*)", release.read(), re.M)
    return found.group(1) if found else ""


def apt_paths():
    """apt's own idea of its sources list, its sources folder and its lists folder."""
    shell = subprocess.run(["apt-config", "shell", "LIST", "Dir::Etc::sourcelist/f",
                            "PARTS", "Dir::Etc::sourceparts/d", "LISTS", "Dir::State::Lists/d"],
                           check=True, capture_output=True, text=True).stdout
    paths = dict(re.findall(r"^(\w+)='([^']*)'$", shell, re.M))
    return paths["LIST"], paths["PARTS"], paths["LISTS"]


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: debian_archive.py TYPE SUITE   (e.g. deb-src bookworm, deb trixie)")
    try:
        print(archive_line(argv[1], argv[2], os_release_codename("/etc/os-release"), *apt_paths()))
    except LookupError as error:
        sys.exit("debian_archive.py: %s" % error)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
