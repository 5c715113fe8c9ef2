#!/usr/bin/env bash
# Starts the program offscreen in a new data folder and lets it close itself: it must come up, save the new
# database of a first start and end with 0.
# Usage: tests/app/start_once.sh QUORVEL
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The help page that a first start opens in the browser stays closed: nobody would close it.
mkdir -p "$home/Quorvel"
printf '[Intro]\r\nShow=0\r\n' >"$home/Quorvel/quorvel.ini"
status=0
QUORVEL_HOME=$home QUORVEL_QUIT_AFTER=2 QT_QPA_PLATFORM=offscreen timeout 60 "$program" >"$home/output" 2>&1 ||
  status=$?
if [ $status -ne 0 ]; then
  echo "$program ended with $status:"
  cat "$home/output"
  exit 1
fi
[ -f "$home/Quorvel/quorvel.qvd" ] || { echo "$program did not save the first start's database"; exit 1; }
echo "$program started and closed itself"
