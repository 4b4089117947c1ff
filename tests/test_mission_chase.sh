#!/usr/bin/env bash
# A chase through the real game and its trace, on the fixture mission
# "duel" (mission 2): a guard walking away hears the player sprinting up
# behind it, turns, sees him and chases; standing in its view the player is
# shot on the cooldowns, 15 health a hit, with the HUD's health bar showing
# it; shot down, the guard gives up, the death sequence carries the player
# back to the start and he is revived with health 100.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# The duel: the player starts at (125, 325); the guard starts at (125, 525)
# walking up, away from him.
play duel 2 620 <<'EOS'
1 mouse 640 100
1 key LSHIFT down
1 key W down
45 key W up
45 key LSHIFT up
62 capture OUT/before_hit.png
72 capture OUT/after_hit.png
EOS
duel="$out/duel.jsonl"
check "$duel" '
a = first(lambda f: g(f, 0)["state"] == "ENEMY_ALERTED")
(runs(states(0))[:3] == ["ENEMY_PATROL", "ENEMY_ALERTED", "ENEMY_CHASE"] and a is not None and a < 45
 and g(t[a - 1], 0)["y"] > g(t[a - 2], 0)["y"] and t[a]["player"]["y"] < g(t[a], 0)["y"] - 100)' \
  "chase: heard from behind while walking away, alerted, then chasing"
check "$duel" '
c = first(lambda f: g(f, 0)["state"] == "ENEMY_CHASE")
h = [f["player"]["health"] for f in t]
drops = [k for k in range(1, len(h)) if h[k] < h[k - 1]]
(len(drops) >= 7 and drops[0] > c and all(h[k - 1] - h[k] == 15 or h[k] == 0 for k in drops)
 and all(29 <= b - a <= 33 for a, b in zip(drops, drops[1:])))' \
  "chase: the guard hits on its cooldown, 15 health a hit"
check "$duel" '
d = first(lambda f: f["player"]["health"] == 0)
(d is not None and g(t[d], 0)["state"] == "ENEMY_RETURN" and g(t[d - 1], 0)["state"] == "ENEMY_CHASE")' \
  "chase: the guard gives up once the player is down"
check "$duel" '
d = first(lambda f: f["player"]["health"] == 0)
r = next(k for k in range(d, len(t)) if t[k]["player"]["health"] > 0)
fallen = t[d]["player"]
(200 < r - d < 400 and t[r]["player"]["health"] == 100 and abs(t[r]["player"]["x"] - 125) < 1
 and abs(t[r]["player"]["y"] - 325) < 3.2 and fallen["y"] - 325 > 100
 and all(f["player"]["health"] == 0 for f in t[d:r]))' \
  "death: carried back to the start and revived with health 100"
look "chase: the HUD health bar drops a frame after the first hit" '
# The bar: 208 x 24 with its left end at window x 88, on row 62; frame 20
# is green to its right end, frame 17 (health 85 to 89) to 84 % of it.
def green_end(p):
    xs = [x for x in range(80, 310) if (lambda c: c[1] > 150 and c[0] < 130 and c[2] < 170)(p.getpixel((x, 62)))]
    return max(xs) if xs else 0
before, after = green_end(im[0]), green_end(im[1])
assert before >= 288, before
assert 88 + 0.80 * 208 <= after <= 88 + 0.87 * 208, after' "$out/before_hit.png" "$out/after_hit.png"
check "$duel" '[t[61]["player"]["health"], t[71]["player"]["health"]] in ([100, 85], [100, 88])' \
  "chase: the captured frames are before and after the first hit"

finish_shell_test "chase"
