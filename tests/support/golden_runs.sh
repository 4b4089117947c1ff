# The runs whose traces stand for how the game plays (sourced, not run): the
# shipped missions' play scripts, the careless sabotage, and a seeded soak
# over every screen. tools/record-golden-traces.sh records them into
# tests/golden/ and tests/test_golden_traces.sh plays them again and compares
# them frame for frame with what was recorded.
#
# golden_runs BUILD SOURCE OUT writes OUT/NAME.jsonl for every run named in
# GOLDEN_RUNS (the game's real trace lines) and returns non-zero when a run
# failed; its output is in OUT/NAME.err. It needs a display (the caller's
# X screen) and uses SDL's dummy sound driver.

GOLDEN_RUNS="mission1_win mission1_lose mission2_win mission2_lose mission3_spotted mission3_win soak"

# The frame a committed script's plan ends on.
golden_plan_end() {
  sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$1"
}

# One run: golden_run BUILD SCRIPTS OUT NAME.
golden_run() {
  local build="$1" scripts="$2" out="$3" name="$4" script frames
  script="$scripts/$name.script"
  if [ "$name" = soak ]; then
    (cd "$build/bin" && timeout 280 ./vexlor-soak --seed 11 --frames 3000 --quick --draw-every 10 \
      --trace "$out/$name.jsonl" >"$out/$name.err" 2>&1 </dev/null)
  else
    if [ "$name" = mission2_lose ]; then
      script="$out/mission2_lose.script" frames=3608 # the restart after the blast, and one more
    else
      frames=$(golden_plan_end "$script")
    fi
    (cd "$build/bin" && timeout 280 "$build/bin/vexlor" --draw-every 10 --mission "${name:7:1}" \
      --script "$script" --trace "$out/$name.jsonl" --frames "$frames" \
      >"$out/$name.err" 2>&1 </dev/null)
  fi
  echo $? >"$out/$name.status"
}

golden_runs() {
  local build="$1" source="$2" out="$3" name failed=0
  local scripts="$source/tests/scripts"
  local py=/usr/bin/python3
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  # The careless sabotage: the careful plan up to its third bomb, then the
  # lapse (as tests/test_mission2_play.sh makes it).
  awk '{ print } /^press E/ && ++bombs == 3 { exit }' "$scripts/mission2_win.plan" >"$out/mission2_lose.plan"
  cat "$scripts/mission2_lose.plan" >>"$out/mission2_lose.plan"
  "$py" "$source/tools/playtest/plan2script.py" "$out/mission2_lose.plan" -o "$out/mission2_lose.script" ||
    return 1
  # The runs go side by side (each is mostly one thread); each writes its
  # status to OUT/NAME.status.
  for name in $GOLDEN_RUNS; do
    golden_run "$build" "$scripts" "$out" "$name" &
  done
  wait
  for name in $GOLDEN_RUNS; do
    [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ] || failed=1
  done
  return $failed
}
