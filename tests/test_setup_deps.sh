#!/usr/bin/env bash
# The set-up script as a user who is not root: it installs what is missing
# through sudo, and apt-get gets DEBIAN_FRONTEND=noninteractive although
# sudo resets the environment (here sudo, apt-get, dpkg-query and id are
# stand-ins that record what they were given; nothing is installed).
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_shell_test "$@"
fake="$out/bin"
mkdir -p "$fake"
cat >"$fake/id" <<'EOS'
#!/bin/sh
echo 1000
EOS
cat >"$fake/dpkg-query" <<'EOS'
#!/bin/sh
# xvfb is missing, everything else is there
for last; do :; done
[ "$last" = xvfb ] && exit 1
echo "install ok installed"
EOS
cat >"$fake/sudo" <<'EOS'
#!/bin/sh
# as sudo does: the command runs with a fresh environment
exec env -i PATH="$PATH" LOG="$LOG" "$@"
EOS
cat >"$fake/apt-get" <<'EOS'
#!/bin/sh
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset} $*" >>"$LOG"
EOS
chmod +x "$fake"/*
export LOG="$out/apt.log"
PATH="$fake:$PATH" bash "$source/tools/setup-deps.sh" >"$out/said.txt" 2>&1 || fail "the script failed: $(cat "$out/said.txt")"
grep -q '^DEBIAN_FRONTEND=.* update -qq$' "$LOG" || fail "no package list update: $(cat "$LOG")"
install=$(grep ' install ' "$LOG")
case "$install" in
  "DEBIAN_FRONTEND=noninteractive install -y -qq --no-install-recommends xvfb") ;;
  *) fail "apt-get install was run as: ${install:-(not at all)}" ;;
esac
grep -q 'Installing missing packages: xvfb' "$out/said.txt" || fail "what is installed is not said: $(cat "$out/said.txt")"
finish_shell_test "set-up script"
