#!/usr/bin/env bash
# Real X input, as a player's hands give it: the game runs on its real clock
# (60 frames a second, no script) under a window manager (openbox) on an
# Xvfb screen of its own, and xdotool presses keys and buttons through the X
# server's test extension. Each key tap and click lasts 1 ms, far less than
# a frame, and the next one comes only after the trace has shown two more
# frames, so every one falls between two frames of its own:
# - the logo is cut short by Escape; 20 taps of Down move the title's
#   selection 20 times;
# - in mission 1, 20 taps of 2 and 1 change the shot mode 20 times; a
#   pointer warped onto the window turns the aim toward it in the next
#   frames; 10 clicks on the pause menu's instructions entry open its page
#   10 times;
# - with another program's window focused and the pointer over it, the right
#   button held and the left clicked fire nothing and turn nothing; the same
#   in the game's own window fires once.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_REAL_INPUT_SCREEN "$0" "$@"
for tool in xdotool openbox xmessage xprop; do
  command -v "$tool" >/dev/null || { fail "$tool is missing (tools/setup-deps.sh installs it)"; finish_shell_test "real input"; }
done
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

/usr/bin/python3 - "$build/bin" "$out" <<'PYEOF' || fail "the real input checks failed (see above)"
import json, math, os, subprocess, sys, time

bin_dir, out = sys.argv[1], sys.argv[2]
problems = []
started = []  # the processes this test started, ended by their ids at the end


def expect(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        problems.append(what)
    return ok


def xdotool(*words):
    return subprocess.run(["xdotool"] + [str(w) for w in words], capture_output=True, text=True,
                          timeout=20).stdout.strip()


def until(condition, seconds, step=0.005):
    """Polls the condition until it holds, at most the given seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class Game:
    def __init__(self, name, *args):
        self.trace = os.path.join(out, name + ".jsonl")
        self.process = subprocess.Popen(["./vexlor", "--trace", self.trace] + list(args), cwd=bin_dir,
                                        stdout=subprocess.DEVNULL, stderr=open(self.trace + ".err", "w"))
        started.append(self.process)
        self.window = until(lambda: xdotool("search", "--onlyvisible", "--name", "^Vexlor$").split("\n")[0], 30)
        xdotool("windowactivate", "--sync", self.window)

    def frames(self):
        try:
            with open(self.trace) as f:
                lines = f.read().split("\n")
        except FileNotFoundError:
            return []
        return [json.loads(l) for l in lines[:-1] if l]  # the last line may be half written

    def last(self):
        frames = self.frames()
        return frames[-1] if frames else None

    def wait(self, condition, seconds, what):
        """Waits for a frame satisfying the condition; the frame, or None."""
        found = until(lambda: (lambda f: f if f and condition(f) else None)(self.last()), seconds)
        if not found:
            expect(False, "%s (waited %g s; last frame %s)" % (what, seconds, self.last()))
        return found

    def frames_pass(self, count):
        """Waits until the trace shows count more frames."""
        now = (self.last() or {"frame": 0})["frame"]
        return self.wait(lambda f: f["frame"] >= now + count, 5, "%d more frames" % count)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return self.frames()


def tap(key):
    # keydown and keyup wait 12 ms after their key by default: no wait here
    xdotool("keydown", "--delay", 0, key, "sleep", "0.001", "keyup", "--delay", 0, key)


def click(button):
    xdotool("mousedown", button, "sleep", "0.001", "mouseup", button)


def changes(frames, value):
    values = [value(f) for f in frames]
    return sum(1 for a, b in zip(values, values[1:]) if a != b)


# The window manager.
wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
started.append(wm)
until(lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                            capture_output=True, text=True).stdout, 20)
try:
    # ---- the title -----------------------------------------------------------
    game = Game("title")
    game.wait(lambda f: f["frame"] > 5, 20, "the title runs")
    tap("Escape")
    game.wait(lambda f: f["title"]["splashDone"] and f["title"]["fade"] <= 0, 10,
              "Escape cuts the logo short and the start screen fades in")
    first = game.last()["frame"]
    for _ in range(20):
        tap("Down")
        game.frames_pass(2)
    title = [f for f in game.close() if f["frame"] >= first]
    expect(changes(title, lambda f: f["title"]["selection"]) == 20,
           "20 taps of Down of 1 ms: the selection moved %d times"
           % changes(title, lambda f: f["title"]["selection"]))

    # ---- mission 1 -------------------------------------------------------------
    game = Game("mission", "--mission", "1")
    game.wait(lambda f: f["frame"] > 30, 20, "the mission runs")
    first = game.last()["frame"]
    for k in range(20):
        tap("2" if k % 2 == 0 else "1")
        game.frames_pass(2)
    modes = [f for f in game.frames() if f["frame"] >= first]
    expect(changes(modes, lambda f: f["player"]["mode"]) == 20,
           "20 taps of 2 and 1 of 1 ms: the shot mode changed %d times"
           % changes(modes, lambda f: f["player"]["mode"]))

    # A pointer warped onto the window: the aim turns toward it at once.
    xdotool("mousemove", "--window", game.window, 280, 120)
    want = (-360 / math.hypot(360, 240), 240 / math.hypot(360, 240))
    aimed = game.wait(lambda f: abs(f["player"]["aim"]["x"] - want[0]) < 1e-4
                      and abs(f["player"]["aim"]["y"] - want[1]) < 1e-4, 2,
                      "the aim follows the pointer warped to (280, 120)")
    aim = game.last()["player"]["aim"]

    # Clicks of 1 ms on the pause menu's instructions entry.
    tap("Escape")
    game.wait(lambda f: f["mission"]["paused"], 2, "Escape pauses")
    xdotool("mousemove", "--window", game.window, 690, 340)
    game.wait(lambda f: f.get("pause", {}).get("selection") == 1, 2,
              "the pointer moved onto the instructions entry selects it")
    opened = 0
    for _ in range(10):
        click(1)
        if game.wait(lambda f: f.get("pause", {}).get("open") == "instructions", 2,
                     "a click of 1 ms opens the instructions page"):
            opened += 1
        tap("Escape")
        game.wait(lambda f: f.get("pause", {}).get("open") == "none", 2, "Escape closes the page")
    expect(opened == 10, "10 clicks of 1 ms opened the page %d times" % opened)
    tap("Escape")
    game.wait(lambda f: not f["mission"]["paused"], 2, "Escape resumes")

    # Another program's window over the game's left half, focused, with the
    # pointer over it: its clicks are its own.
    xdotool("mousemove", "--window", game.window, 280, 120)
    other = subprocess.Popen(["xmessage", "-geometry", "500x400+340+250", "-title", "Other",
                              "another program"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(other)
    other_window = until(lambda: xdotool("search", "--onlyvisible", "--name", "^Other$").split("\n")[0], 20)
    xdotool("windowactivate", "--sync", other_window)
    xdotool("mousemove", "--window", other_window, 250, 200)
    game.frames_pass(3)
    before = game.last()["frame"]
    xdotool("mousedown", 3)
    game.frames_pass(3)
    click(1)
    game.frames_pass(3)
    xdotool("mouseup", 3)
    game.frames_pass(10)
    seen = [f for f in game.frames() if f["frame"] >= before]
    expect(all(f["player"]["ammo"] == 8 and not f["player"]["shot"]["active"] for f in seen),
           "right button held and a left click in another window fire nothing")
    expect(all(f["player"]["aim"] == aim for f in seen),
           "the pointer over another window does not turn the player")

    # The same in the game's own window fires once.
    xdotool("windowactivate", "--sync", game.window)
    xdotool("mousemove", "--window", game.window, 1100, 360)
    game.frames_pass(3)
    if game.last()["mission"]["paused"]:  # a game that pauses when it loses the focus
        tap("Escape")
        game.wait(lambda f: not f["mission"]["paused"], 2, "Escape resumes")
    xdotool("mousedown", 3)
    game.frames_pass(3)
    click(1)
    game.wait(lambda f: f["player"]["ammo"] == 7, 2, "right button held and a left click in the game fire")
    xdotool("mouseup", 3)
    game.close()
finally:
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
sys.exit(1 if problems else 0)
PYEOF

finish_shell_test "real input"
