#!/usr/bin/env bash
# Starts the standalone app under a virtual X display for a few seconds. Passes when the app is
# still running when it is stopped (no crash at start-up, no early exit).
set -u
app="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run -a timeout -s TERM 6 "$app" >"$home/out.log" 2>&1
status=$?
if [ "$status" -eq 124 ]; then
    echo "standalone app ran until stopped"
    exit 0
fi
echo "standalone app exited early with status $status"
cat "$home/out.log"
exit 1
