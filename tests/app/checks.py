"""What the check scripts share: soft checks, each result printed as it comes and the failures
counted, so that one run reports every fault; and the size of a PNG.

    check(os.path.isfile(icon), "the icon")    # prints "ok:   the icon" or "FAIL: the icon"
    finish("all install checks passed")        # ends with "1 check(s) failed" after a failure
"""

import struct

failures = []


def report(condition, what):
    print(("ok:   " if condition else "FAIL: ") + what, flush=True)
    return condition


def check(condition, what):
    if not report(condition, what):
        failures.append(what)


def finish(passed):
    if failures:
        raise SystemExit("%d check(s) failed" % len(failures))
    print(passed)


def png_size(path):
    """(width, height) from the PNG's header; None for a file that is no PNG."""
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])
