"""An apt source line for the Debian archive this machine's apt is configured with: the URI and
signing key of the entry (deb822 .sources or one-line sources.list) that serves the machine's
release (/etc/os-release) with its main component, for another type or suite:

    debian_archive.py TYPE SUITE      e.g.  deb-src bookworm,  deb trixie

No archive address is written anywhere in the project; a local mirror or proxy is used as the
machine uses it.
"""

import glob
import re
import sys


def os_release_codename():
    with open("/etc/os-release") as release:
        found = re.search(r"^VERSION_CODENAME=\"?([^\"\n]*)", release.read(), re.M)
    return found.group(1) if found else ""


def entries(files):
    """(URIs, suites, components, key) of every enabled 'deb' entry."""
    for name in files:
        try:
            text = open(name).read()
        except OSError:
            continue
        if name.endswith(".sources"):
            for stanza in re.split(r"\n\s*\n", text):
                fields = {}
                for key, value in re.findall(r"^([\w-]+):[ \t]*(.*)$", stanza, re.M):
                    fields[key.lower()] = value.split()
                if fields.get("enabled", ["yes"])[0] != "no" and \
                        "deb" in fields.get("types", []):
                    yield (fields.get("uris", []), fields.get("suites", []),
                           fields.get("components", []), fields.get("signed-by", [""])[0])
        elif name.endswith(".list"):
            for line in text.splitlines():
                found = re.match(r"\s*deb\s+(?:\[([^]]*)\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
                if found:
                    signed = re.search(r"signed-by=(\S+)", found.group(1) or "")
                    yield ([found.group(2)], [found.group(3)], found.group(4).split(),
                           signed.group(1) if signed else "")


def main():
    kind, suite = sys.argv[1], sys.argv[2]
    release = os_release_codename()
    files = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*"))
    for uris, suites, components, key in entries(files):
        if release in suites and "main" in components and uris:
            options = " [signed-by=%s]" % key if key else ""
            print("%s%s %s %s main" % (kind, options, uris[0], suite))
            return 0
    sys.exit("no apt source of this machine serves %s main" % release)


if __name__ == "__main__":
    sys.exit(main())
