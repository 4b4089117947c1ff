#!/usr/bin/env bash
# Enter on a won mission that is paused belongs to the pause menu, through
# the real binary on the fixture mission "exit_walk" (mission 1 without
# guards, its exit a short walk to the right): after the win, Enter on the
# resume entry resumes, Enter on the instructions entry opens the page,
# Enter on an open page does nothing, Enter on the quit entry asks and Enter
# on no closes the question, and through all of it the mission stays; only
# the question's yes leads to the level select.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/menu_runs.sh"
start_menu_runs "$0" "$@"

plan won <<'EOF'
wait 1
walk right 116
mark won
wait 10
mark paused
press ESCAPE
wait 2
mark resumeEntry
press ENTER
wait 3
press ESCAPE
press DOWN
mark pageEntry
press ENTER
wait 1
mark enterOnPage
press ENTER
wait 1
press ESCAPE
press DOWN
press DOWN
press DOWN
mark quitEntry
press ENTER
wait 1
mark no
press ENTER
wait 1
press ENTER
press LEFT
mark yes
press ENTER
wait 3
mark end
EOF
dir=$(fixture_folder exit_walk)
frames=$(awk '$1 == "end" {print $2}' "$out/won.marks")
run_for 120 "$dir" --mission 1 --script "$out/won.script" --trace "$out/won.jsonl" --frames "$frames"
[ "$status" -eq 0 ] || fail "won: status $status: $(tail -3 "$out/err.txt")"

menu_checks won <<'EOF'
def at(mark, k=0):
    return t[m[mark] - 1 + k]

def paused(f):
    return f.get("mission", {}).get("paused")

def opened(f):
    return f.get("pause", {}).get("open")

won = next((k for k, f in enumerate(t) if f.get("mission", {}).get("won")), None)
expect(won is not None and won < m["paused"] - 1, "the walk does not win the mission")
left = next((f["frame"] for f in t if f["state"] != "GS_MISSION_1"), None)
expect(left == m["yes"] + 1, "the won mission is left in frame %s, not after the yes (frame %d)" % (left, m["yes"]))
expect(all(f.get("mission", {}).get("won") for f in t[m["paused"] - 1:m["yes"]]), "the mission stays won")
expect(paused(at("paused")) and opened(at("paused")) == "none", "Escape pauses the won mission")
expect(not paused(at("resumeEntry")) and at("resumeEntry", 1)["state"] == "GS_MISSION_1",
       "Enter on the resume entry resumes and the won mission stays")
expect(opened(at("pageEntry")) == "instructions", "Enter on the instructions entry opens the page")
expect(paused(at("enterOnPage")) and opened(at("enterOnPage")) == "instructions",
       "Enter on the open page changes nothing")
expect(opened(at("quitEntry")) == "quit", "Enter on the quit entry asks")
expect(paused(at("no")) and opened(at("no")) == "none", "Enter on no closes the question, still paused")
expect(at("yes", -1).get("pauseMenu", {}).get("quitChoice") == "yes" and not paused(at("yes")), "yes unpauses and leaves")
EOF

finish_shell_test "won pause"
