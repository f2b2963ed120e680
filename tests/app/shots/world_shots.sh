#!/usr/bin/env bash
# The 3D view's screenshot set: the street, the entrance and the turn toward the sign, the hall
# with customers, a desk with its terminal, carrying, afternoon shadows and night. Run from the
# repository after ./vk build; pictures go to the directory given (default /tmp/vk-shots).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-/tmp/vk-shots}"
quality="${QUALITY:-default}"
mkdir -p "$out"
cd "$out"
for script in "$root"/tests/app/shots/world/*.vks; do
    name="$(basename "$script" .vks)"
    xvfb-run -a -s "-screen 0 1280x720x24" "$root/build/bin/vaultkeeper" --quality "$quality" \
        --script "$script" --screenshot "$out/world_${name}_last.png"
done
ls "$out"/world_*.png
