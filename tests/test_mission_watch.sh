#!/usr/bin/env bash
# A guard that sees the player from off the screen is marked at the screen's
# edge, through the real game, its trace and its captured frames, on the
# fixture mission "watch" (mission 1): the player stands at the start,
# (125, 75); the target walks down toward him from (125, 800), sees him at
# its cone's reach (650 units, far above the screen's top, 360 units up),
# and shoots him from there; an ordinary guard beside him, on the screen,
# looks away.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

play watch 1 200 <<'EOS'
1 mouse 640 100
60 capture OUT/unseen.png
120 capture OUT/marked.png
EOS
watch="$out/watch.jsonl"
check "$watch" '
s = first(lambda f: g(f, 1)["seesPlayer"])
off = lambda f: abs(g(f, 1)["y"] - f["camera"]["y"]) > 360
(s is not None and 70 < s < 90 and off(t[s]) and abs(g(t[s], 1)["y"] - t[s]["player"]["y"]) <= 650
 and all(off(f) for f in t if g(f, 1)["marked"]) and all(g(f, 1)["marked"] for f in t if g(f, 1)["seesPlayer"] and off(f))
 and all(g(f, 1)["marked"] for f in t[s:]) and not any(g(f, 1)["marked"] for f in t[:s]))' \
  "watch: the target is marked from the frame it first sees the player from off the screen, and every frame after"
check "$watch" '
h = [f["player"]["health"] for f in t]
hits = [k for k in range(1, len(h)) if h[k] < h[k - 1]]
(len(hits) >= 2 and all(g(t[k], 1)["marked"] and abs(g(t[k], 1)["y"] - t[k]["camera"]["y"]) > 360 for k in hits))' \
  "watch: the target shoots the player from off the screen, marked all the while"
check "$watch" 'not any(g(f, 0)["marked"] or g(f, 0)["seesPlayer"] for f in t)' \
  "watch: the guard on the screen, looking away, is neither seeing nor marked"
look "watch: the mark shows at the top edge above the player in frame 120, not in frame 60" '
unseen, marked = im
box = (640 - 22, 36 - 22, 640 + 22, 36 + 22)   # the mark: 36 pixels below the top edge
def warm(p):
    return sum(1 for r, g, b in pixels(p, box) if r > 150 and r > b + 60)
assert warm(marked) > 300, warm(marked)
assert warm(unseen) < 40, warm(unseen)' "$out/unseen.png" "$out/marked.png"

finish_shell_test "watch"
