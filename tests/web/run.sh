#!/usr/bin/env bash
# The test command's web step: the page in Chromium, Firefox and WebKitGTK. Installs the test's
# npm packages when the lock file has changed since they were installed, then runs the tests one
# browser at a time. The page must be made first (scripts/web.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# The lock file as npm ci last installed it, kept in node_modules.
stamp=node_modules/.package-lock.installed
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --ignore-scripts --no-audit --no-fund
  cp package-lock.json "$stamp"
fi

status=0
node --test browser.test.mjs || status=$?
node --test webkit.test.mjs || status=$?
exit "$status"
