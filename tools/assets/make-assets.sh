#!/usr/bin/env bash
# Regenerates every picture and sound under resources/ (make assets).
# The outputs are committed; players never need to run this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
/usr/bin/python3 "$here/make_pictures.py"
bash "$here/make_sounds.sh"
/usr/bin/python3 "$here/check_pictures.py"
