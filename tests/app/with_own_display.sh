#!/usr/bin/env bash
# Runs a command on an X server of its own (own_display.sh), and stops the server after it.
#   with_own_display.sh COMMAND [ARGUMENTS...]
# The command's exit status is this script's.
set -uo pipefail

work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=own_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/own_display.sh"
start_own_display "$work"
"$@"
