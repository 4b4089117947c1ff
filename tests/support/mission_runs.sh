# What the shell tests of scripted mission runs share (sourced, not run):
# an X screen of the test's own, run folders built from fixture missions,
# runs of the real game, and questions about traces and captured frames.
#
# A fixture mission is a folder tests/fixtures/missions/NAME holding some of
# the nine mission files (MapData.txt, EnemyCounterData.txt, EnemyData.txt
# and their mission 2 and 3 variants). Its run folder has bin/ as the
# working folder, Vexlor/resources/img and audio linked to the real ones and
# dump/ holding the fixture's files.
#
# Use, at the top of a test (arguments: the build folder, the source folder):
#   . "$(dirname "$0")/support/mission_runs.sh"
#   start_mission_runs "$0" "$@"
# and at its end finish_shell_test NAME (tests/support/shell_test.sh).
. "$(dirname "${BASH_SOURCE[0]}")/shell_test.sh"

# Re-runs the test on an X screen of its own (the game's windows are all
# titled "Vexlor", and other tests close windows by that title), then sets
# build, source, out (a temporary folder, removed at the end) and failures
# as start_shell_test does, and game and py.
start_mission_runs() {
  local script="$1"; shift
  start_screen_test VEXLOR_MISSION_RUN_SCREEN "$script" "$@"
  game="$build/bin/vexlor"
  py=/usr/bin/python3
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
}

# A run folder playing a fixture mission: fixture_folder NAME prints its bin/.
fixture_folder() {
  local dir="$out/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir/bin" "$dir/Vexlor/resources/dump"
    ln -s "$source/resources/img" "$dir/Vexlor/resources/img"
    ln -s "$source/resources/audio" "$dir/Vexlor/resources/audio"
    cp "$source/tests/fixtures/missions/$1"/*.txt "$dir/Vexlor/resources/dump/"
  fi
  echo "$dir/bin"
}

# The runs draw one frame in ten, and every frame they capture: the game
# runs exactly the same (the trace is the same frame for frame), and the
# software renderer, the dearest part of a frame, has a tenth of the work.
# VEXLOR_DRAW_EVERY=1 draws them all.
draw_every="${VEXLOR_DRAW_EVERY:-10}"

# Runs the game in a run folder: run DIR ARGS...; status in $status, standard
# output and error in $out/stdout.txt and $out/err.txt.
run() {
  local dir="$1"; shift
  (cd "$dir" && timeout 240 "$game" --draw-every "$draw_every" "$@" >"$out/stdout.txt" \
    2>"$out/err.txt" </dev/null)
  status=$?
}

# Runs a fixture mission with a script (read from standard input; OUT/ in it
# stands for the temporary folder) and a trace: play NAME MISSION FRAMES
# [more game arguments]; the trace is $out/NAME.jsonl, the script
# $out/NAME.script. A failed run is reported.
play() {
  local name="$1" mission="$2" frames="$3"; shift 3
  local dir
  dir=$(fixture_folder "$name")
  sed "s|OUT/|$out/|g" >"$out/$name.script"
  run "$dir" --mission "$mission" --script "$out/$name.script" --trace "$out/$name.jsonl" \
    --frames "$frames" "$@"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
}

# A question about a trace, answered by Python: check TRACE CODE MESSAGE.
# The code is Python statements ending in an expression, the answer; it sees
# `t`, the list of frame objects (t[0] is frame 1), and the helpers below:
# `g(f, i)` guard i of frame f, `states(i)` guard i's state in every frame,
# `runs(values)` the values with repeats merged, `first(cond)` the index of
# the first frame satisfying cond (or None).
check() {
  local trace="$1" expr="$2" message="$3"
  "$py" - "$trace" "$expr" <<'PYEOF' || fail "$message"
import ast, json, sys
t = [json.loads(line) for line in open(sys.argv[1])]
def g(f, i): return f["guards"][i]
def states(i): return [f["guards"][i]["state"] for f in t]
def runs(values):
    merged = []
    for v in values:
        if not merged or merged[-1] != v: merged.append(v)
    return merged
def first(cond):
    return next((k for k, f in enumerate(t) if cond(f)), None)
def answer(code):
    tree = ast.parse(code.strip())
    last = tree.body.pop()
    scope = dict(globals())
    exec(compile(tree, "<check>", "exec"), scope)
    return eval(compile(ast.Expression(last.value), "<check>", "eval"), scope)
try:
    ok = answer(sys.argv[2])
except Exception as error:
    print("  error:", repr(error), file=sys.stderr)
    ok = False
if not ok:
    print("  checked:", sys.argv[2], file=sys.stderr)
sys.exit(0 if ok else 1)
PYEOF
}

# A question about captured frames, answered by Python: look MESSAGE CODE
# PNG... The code sees `im` (the list of RGB pictures in argument order) and
# `red(p, box)`, the number of text-red pixels of picture p inside box
# (x0, y0, x1, y1), and `bright(p, box)` the brightest channel value there.
# It must assert what it wants.
look() {
  local message="$1" code="$2"; shift 2
  "$py" - "$code" "$@" <<'PYEOF' || fail "$message"
import sys
from PIL import Image
im = [Image.open(path).convert("RGB") for path in sys.argv[2:]]
def pixels(p, box):
    return p.crop(box).getdata()
def red(p, box):
    return sum(1 for r, g, b in pixels(p, box) if r > 180 and g < 70 and b < 70)
def bright(p, box):
    return max(max(c) for c in pixels(p, box))
exec(sys.argv[1])
PYEOF
}
