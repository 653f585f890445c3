#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite; under Xvfb
# when there is no display (the web view needs a real X server). The server
# keeps running between clients (-noreset): the test programs come and go two
# at a time, and one that connects while the server resets can be refused.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --test-dir build --output-on-failure -j2
fi
exec ctest --test-dir build --output-on-failure -j2
