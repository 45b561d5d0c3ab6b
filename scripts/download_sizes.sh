#!/usr/bin/env bash
# What the start command and the test command download on a fresh Debian 12 machine, worked out
# from this machine's apt lists without installing anything: apt is pointed at a dpkg status
# that holds only a minimal system (the packages of priority "required" and apt, with their
# dependencies, as a debootstrap --variant=minbase or the debian:12 image has), for amd64, with
# arm64 as a foreign architecture for the test command's cross-building packages.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cache/partial"
: >"$work/empty"
apt_options=(-o Debug::NoLocking=1 -o "Dir::Cache::archives=$work/cache" --no-install-recommends)
amd64=(-o APT::Architectures::=amd64)
apt-cache dumpavail -o APT::Architectures=amd64 >"$work/available"

# installed_after STATUS PACKAGE...: STATUS with the packages apt would install added.
installed_after() {
  local status="$1"
  shift
  apt-get "${apt_options[@]}" "${amd64[@]}" -o "Dir::State::status=$status" -s install "$@" |
    python3 -c '
import re, sys
available, status = sys.argv[1], sys.argv[2]
stanzas = {}
for stanza in open(available).read().split("\n\n"):
    fields = dict(re.findall(r"^(Package|Version): (.*)$", stanza, re.M))
    if "Package" in fields:
        stanzas[(fields["Package"], fields["Version"])] = stanza.strip()
out = [open(status).read().strip()]
for line in sys.stdin:
    found = re.match(r"Inst (\S+) (?:\[\S+\] )?\((\S+) ", line)
    if found:
        package = found.group(1).split(":")[0]
        kept, keep = [], True
        for field in stanzas[(package, found.group(2))].split("\n"):
            if not field.startswith((" ", "\t")):
                keep = field.split(":")[0] not in ("Filename", "Size", "MD5sum", "SHA256", "Tag")
            if keep:
                kept.append(field)
        out.append("\n".join(kept).replace("Package: %s\n" % package,
                                           "Package: %s\nStatus: install ok installed\n" % package, 1))
print("\n\n".join(part for part in out if part) + "\n")' "$work/available" "$status"
}

# report WHAT STATUS PACKAGE...: what apt would download and unpack.
report() {
  local what="$1" status="$2"
  shift 2
  echo "== $what"
  # The test command's cross-building packages are arm64 ones.
  apt-get "${apt_options[@]}" "${amd64[@]}" -o APT::Architectures::=arm64 \
    -o "Dir::State::status=$status" \
    --print-uris install "$@" |
    grep -E "newly installed|Need to get|After this operation"
}

mapfile -t required < <(apt-cache dumpavail -o APT::Architectures=amd64 |
  awk '/^Package:/ {name = $2} /^Priority: required/ {print name}' | sort -u)
installed_after "$work/empty" "${required[@]}" apt >"$work/base"
echo "A fresh Debian 12: $(grep -c '^Package:' "$work/base") packages"
report "The start command: ${RSQ_RUN_PACKAGES[*]}" "$work/base" "${RSQ_RUN_PACKAGES[@]}"
installed_after "$work/base" "${RSQ_RUN_PACKAGES[@]}" >"$work/after-run"
rest=("${RSQ_PACKAGE_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}" "${RSQ_MORE_TEST_PACKAGES[@]}"
      "${RSQ_WINDOWS_PACKAGES[@]}")
report "The test command, after the start command: ${rest[*]}" "$work/after-run" "${rest[@]}"
report "The test command on a fresh machine" "$work/base" "${RSQ_RUN_PACKAGES[@]}" "${rest[@]}"
