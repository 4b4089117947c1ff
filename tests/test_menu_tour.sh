#!/usr/bin/env bash
# The whole game by keys alone, through the real binary with no option but
# its script and trace: the logo, the title, credits and instructions and
# back, the level select with each target, each mission paused with its
# instructions page, options (volume down to 0 and up again, sound off and
# on, full screen on and off with a shot aimed in full screen), resume,
# restart and the quit question back to the level select, and at last the
# options page over the title and the title's exit entry, which ends the
# game with status 0. Escape cuts the logo short, goes back from the level
# select to the title, changes nothing on the title, the credits and the
# instructions, pauses a mission once when held, and neither resumes nor
# pauses on the pause menu's sub-screens.
# The trace's states, the menus' values and captured frames are checked,
# the frames against the game's own pictures, the window's placement with
# xwininfo once it has settled after each switch.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/menu_runs.sh"
start_menu_runs "$0" "$@"

plan tour <<'EOF'
# ---- the logo: Escape cuts it short, as Enter does
mark splash
wait 3
press ESCAPE
mark logoSkipped
wait 70
# ---- the title: item 1 selected and grown; Escape changes nothing
mark title
capture OUT/title1.png
wait 1
press ESCAPE
wait 2
mark titleEscaped
capture OUT/title1_escape.png
wait 1
mark titleSpace
press SPACE
press DOWN
wait 22
capture OUT/title2.png
# Enter held from the title's choice into the credits: it does not also
# leave the credits
mark creditsChosen
hold ENTER
wait 70
release ENTER
# ---- credits
mark credits
capture OUT/credits.png
wait 1
press ESCAPE
wait 2
mark creditsEscaped
capture OUT/credits_escape.png
wait 1
mark creditsLeft
press ENTER
wait 3
# chosen during the title's fade-in: item 3, instructions
mark titleAgain
press DOWN
press DOWN
press ENTER
wait 14
# ---- instructions
mark instructions
capture OUT/instructions.png
wait 1
press ESCAPE
wait 2
mark instructionsEscaped
capture OUT/instructions_escape.png
wait 1
mark instructionsLeft
press ENTER
wait 3
mark titleStart
press ENTER
wait 12
# ---- the level select: Escape goes back to the title (its fade, then the
# title, whose Enter comes back); each target selected
mark levelSelectFirst
wait 60
mark levelSelectShown
press ESCAPE
mark levelSelectEscaped
wait 70
mark titleFromMap
press ENTER
wait 12
mark levelSelect
wait 60
capture OUT/level_m1.png
wait 1
press RIGHT
wait 3
capture OUT/level_m2.png
wait 1
press RIGHT
wait 3
capture OUT/level_m3.png
wait 1
press RIGHT
wait 3
capture OUT/level_back.png
wait 1
press RIGHT
mark mission1Chosen
press ENTER
wait 62
# ---- mission 1: walk away from the start, then Escape held pauses once
mark mission1
wait 58
walk right 40
mark walked
capture OUT/m1_before_pause.png
wait 1
mark escapeHeld
hold ESCAPE
wait 12
release ESCAPE
mark escapeReleased
capture OUT/m1_paused.png
wait 1
# the instructions page; Escape closes it and the game stays paused
press DOWN
mark pageOpened
press ENTER
wait 1
capture OUT/m1_instructions.png
wait 1
mark pageEscape
press ESCAPE
wait 1
# options: the Enter that opens them does not switch the sound
press DOWN
mark optionsOpened
press ENTER
wait 1
capture OUT/options_level5.png
wait 1
press DOWN
mark volumeDown
press LEFT
press LEFT
press LEFT
capture OUT/options_level2.png
wait 1
press LEFT
press LEFT
mark volumeZero
capture OUT/options_level0.png
wait 1
mark volumeSixth
press LEFT
mark volumeUp
press RIGHT
press RIGHT
press RIGHT
press RIGHT
press RIGHT
mark volumeTop
press UP
mark soundOff
press ENTER
wait 1
capture OUT/options_soundoff.png
wait 1
press DOWN
mark mutedVolume
press LEFT
press RIGHT
press UP
mark soundOn
press ENTER
press DOWN
press DOWN
# full screen; Escape closes the options and keeps the game paused
mark fullScreenOn
press ENTER
capture OUT/options_fullscreen.png
realwait 700
wait 1
mark optionsEscape
press ESCAPE
mark resumeFull
press ESCAPE
# the cursor and a shot aimed in full screen
mouse 360 -60
wait 1
capture OUT/cursor_fullscreen.png
wait 1
aim 360 -60
mark fired
fire
wait 3
unaim
mark pauseAgain
press ESCAPE
press DOWN
press DOWN
press ENTER
press DOWN
press DOWN
mark fullScreenOff
press ENTER
capture OUT/options_windowed.png
realwait 400
wait 1
press DOWN
mark optionsBack
press ENTER
# the resume entry, then restart
press UP
press UP
mark resumeEntry
press ENTER
wait 2
mark restartPause
press ESCAPE
press DOWN
press DOWN
press DOWN
mark restartChosen
press ENTER
wait 28
capture OUT/m1_restart_fade.png
wait 34
mark restarted
wait 2
# the quit question: Escape closes it, the game stays paused; then yes
press ESCAPE
press UP
mark quitOpened
press ENTER
wait 20
capture OUT/m1_quit.png
wait 1
mark quitEscape
press ESCAPE
press ENTER
press LEFT
mark quitYes
press ENTER
wait 2
# ---- mission 2: Enter on the bare pause menu resumes it; options, a
# volume step, back; restart; quit
mark levelSelect2
press RIGHT
press SPACE
wait 10
mark mission2
capture OUT/m2_before_pause.png
wait 1
mark mission2Paused
press ESCAPE
capture OUT/m2_paused.png
wait 1
mark mission2Resume
press ENTER
press ESCAPE
press DOWN
press DOWN
press ENTER
press DOWN
mark mission2Volume
press LEFT
press RIGHT
press DOWN
press DOWN
mark mission2OptionsBack
press ENTER
press DOWN
mark mission2Restart
press ENTER
wait 62
mark mission2Restarted
press ESCAPE
press UP
press ENTER
press LEFT
mark quitYes2
press ENTER
wait 2
# ---- mission 3: options opened and closed with Escape; resume; restart; quit
mark levelSelect3
press RIGHT
press RIGHT
press ENTER
wait 10
mark mission3
capture OUT/m3_before_pause.png
wait 1
mark mission3Paused
press ESCAPE
capture OUT/m3_paused.png
wait 1
press DOWN
press DOWN
press ENTER
mark mission3OptionsEscape
press ESCAPE
press UP
press UP
mark mission3Resume
press ENTER
press ESCAPE
press UP
press UP
mark mission3Restart
press ENTER
wait 62
mark mission3Restarted
press ESCAPE
press UP
press ENTER
press LEFT
mark quitYes3
press ENTER
wait 2
# ---- back to the title, where Left and Right no longer count once the
# back arrow is chosen, and out through the exit entry, where Down no
# longer counts once it is chosen
mark levelSelect4
press LEFT
mark backChosen
press ENTER
press RIGHT
wait 12
mark titleLast
# the options page over the title: Up twice to its item (past the exit),
# Enter opens it, a volume step down and up, Escape returns to the title
# as it was; then Down to the exit
press UP
press UP
mark titleOptionsOpened
press ENTER
wait 1
capture OUT/title_options.png
wait 1
press DOWN
mark titleOptionsVolume
press LEFT
press RIGHT
mark titleOptionsEscape
press ESCAPE
wait 1
mark titleOptionsClosed
press DOWN
mark exitChosen
press ENTER
press DOWN
wait 70
mark planEnd
EOF

# Where the window is, every 50 ms while the game runs.
command -v xwininfo >/dev/null || fail "xwininfo (Debian's x11-utils) is missing: the window's place cannot be seen"
( while :; do
    xwininfo -name Vexlor 2>/dev/null |
      awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
           /Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print x, y, w, h}'
    sleep 0.05
  done ) >"$out/geometry.txt" 2>/dev/null &
poller=$!
run_for 280 "$build/bin" --script "$out/tour.script" --trace "$out/tour.jsonl"
kill "$poller" 2>/dev/null
wait "$poller" 2>/dev/null
[ "$status" -eq 0 ] || fail "tour: the game ended with status $status (124: it did not end by itself): $(tail -3 "$out/err.txt")"

menu_checks tour <<'EOF'
def at(mark, k=0):
    """The trace line of the frame a mark names, k frames on."""
    return t[m[mark] - 1 + k]

def frames(first, last):
    """The trace lines from mark first up to (not including) mark last."""
    return t[m[first] - 1:m[last] - 1]

def state(mark, k=0):
    return at(mark, k)["state"]

def paused(f):
    return f.get("mission", {}).get("paused")

def opened(f):
    return f.get("pause", {}).get("open")

def settings(mark, k=0):
    return at(mark, k)["settings"]

# ---- the states, in order, each entered in the frame after its request
expect(runs([f["state"] for f in t]) == [
    "GS_SPLASH", "GS_CREDITS", "GS_SPLASH", "GS_INSTRUCTIONS", "GS_SPLASH", "GS_LEVEL_SELECT",
    "GS_SPLASH", "GS_LEVEL_SELECT", "GS_MISSION_1", "GS_LEVEL_SELECT", "GS_MISSION_2", "GS_LEVEL_SELECT", "GS_MISSION_3",
    "GS_LEVEL_SELECT", "GS_SPLASH"], "the states: %s" % runs([f["state"] for f in t]))
expect(all(f["frame"] == k + 1 for k, f in enumerate(t)), "a trace line for every frame, in order")
for k in range(1, len(t)):
    before, now = t[k - 1], t[k]
    if before["state"] == now["state"]:
        continue
    change = "%s -> %s at frame %d" % (before["state"], now["state"], now["frame"])
    if before["state"] == "GS_SPLASH":
        expect(before["title"]["chosen"] and before["title"]["fade"] >= 1, change + ": the title's fade had not ended")
    elif before["state"] == "GS_LEVEL_SELECT":
        # the frame that asks for the next state already fades back by a frame
        expect(t[k - 2]["levelSelect"]["chosen"] and not before["levelSelect"]["chosen"]
               and before["levelSelect"]["fade"] >= 1 - 1 / 60.0 - 1e-6, change + ": the level select's fade had not ended")
    elif before["state"] in ("GS_CREDITS", "GS_INSTRUCTIONS"):
        expect(before["frame"] in (m["creditsLeft"], m["instructionsLeft"]), change + ": not the frame of Enter")
    else:
        expect(before["frame"] in (m["quitYes"], m["quitYes2"], m["quitYes3"]), change + ": not the frame of yes")
        expect(not paused(before) and "pause" not in before, change + ": the mission was left paused")
    if now["state"].startswith("GS_MISSION"):
        expect(not paused(now) and now["mission"]["fade"] > 0.9, change + ": a mission starts unpaused, from black")
expect(all(("mission" in f) == f["state"].startswith("GS_MISSION") and ("title" in f) == (f["state"] == "GS_SPLASH")
           and ("levelSelect" in f) == (f["state"] == "GS_LEVEL_SELECT") for f in t),
       "each screen's part of the trace is written on that screen only")
expect(all(t[k]["realTime"] >= t[k - 1]["realTime"] for k in range(1, len(t))), "realTime never goes back")

# ---- the logo and the title
logo = [at("splash", k)["title"]["logo"] for k in range(3)]
expect(not at("logoSkipped", -1)["title"]["splashDone"] and all(near(v, (k + 1) * 0.5 / 60, 1e-5) for k, v in enumerate(logo)),
       "the logo fades in until Escape: %s" % logo)
expect(at("logoSkipped", 8)["title"]["splashDone"], "Escape ends the logo within a few frames, as Enter does")
expect(all(f["title"]["selection"] == 1 and not f["title"]["chosen"] for f in frames("splash", "titleEscaped")),
       "Escape on the logo chooses nothing")
expect(at("titleEscaped")["title"] == at("title")["title"] and state("titleEscaped") == "GS_SPLASH"
       and all("pause" not in f for f in frames("title", "titleEscaped")), "Escape on the title changes nothing")
expect(same_pixels(picture(out + "/title1.png"), picture(out + "/title1_escape.png")),
       "the title's picture is the same after Escape")
expect(at("titleSpace", 1)["title"] == at("titleSpace", -1)["title"], "Space on the title does nothing")

def word_box(image, item):
    """The white pixels of title item 1..5 (its row on the screen, as tall as
    a grown word)."""
    y = 420 + 60 * (item - 1)
    return bbox(image, is_white, (20, y - 30, 420, y + 30))

first, second = picture(out + "/title1.png"), picture(out + "/title2.png")
for item, grown, rest in ((1, first, second), (2, second, first)):
    g, r = word_box(grown, item), word_box(rest, item)
    if expect(g and r, "title item %d: its word is not found" % item):
        expect(near((g[2] - g[0]) / (r[2] - r[0]), 1.2, 0.06) and near((g[3] - g[1]) / (r[3] - r[1]), 1.2, 0.08),
               "title item %d: selected %s against unselected %s: not grown by a fifth" % (item, g, r))
        expect(20 <= g[0] - r[0] <= 40, "title item %d: the selected word does not slide right: %s / %s" % (item, g, r))
expect(at("creditsChosen", 1)["title"]["selection"] == 2, "Down selects the credits")

# ---- credits and instructions: still pictures; Escape does nothing; Enter held does not repeat
for screen, picture_name in (("credits", "Credit.jpg"), ("instructions", "InstMain.jpg")):
    shown = picture(out + "/%s.png" % screen)
    expect(state(screen) == "GS_" + screen.upper(), "%s: not shown (%s)" % (screen, state(screen)))
    expect(difference(shown, game_picture(source, picture_name)) < 3,
           "%s: the capture is not its picture (difference %.1f)" % (screen, difference(shown, game_picture(source, picture_name))))
    expect(same_pixels(shown, picture(out + "/%s_escape.png" % screen)) and state(screen + "Escaped") == "GS_" + screen.upper(),
           "%s: Escape changed something" % screen)
credit_frames = [f["frame"] for f in t if f["state"] == "GS_CREDITS"]
expect(credit_frames and credit_frames[0] < m["credits"] and credit_frames[-1] == m["creditsLeft"]
       and len(credit_frames) == credit_frames[-1] - credit_frames[0] + 1,
       "Enter held from the title into the credits does not leave them: credits in frames %s..%s"
       % (credit_frames[:1], credit_frames[-1:]))
expect(at("titleAgain")["title"]["fade"] > 0.8 and state("instructions") == "GS_INSTRUCTIONS",
       "Enter during the title's fade-in chooses at once")

# ---- the level select: Escape goes back to the title; the sight on each target
expect(at("levelSelectShown", -1)["levelSelect"]["selection"] == 2
       and at("levelSelectEscaped")["levelSelect"]["selection"] == 1
       and at("levelSelectEscaped")["levelSelect"]["chosen"],
       "Escape on the level select chooses the way back: %s" % at("levelSelectEscaped")["levelSelect"])
expect(state("titleFromMap") == "GS_SPLASH" and state("levelSelect") == "GS_LEVEL_SELECT",
       "Escape on the level select leads to the title (%s), whose Enter comes back (%s)"
       % (state("titleFromMap"), state("levelSelect")))

def sight(p):
    r, g, b = p
    return r > 150 and g < 140 and b < 110 and r - g > 60

for name, x, y in (("m1", 290, 242), ("m2", 650, 350), ("m3", 908, 273), ("back", 60, 60)):
    per_column, per_row = line_counts(mask(picture(out + "/level_%s.png" % name), sight))
    columns = [c for c in range(1280) if per_column[c] > 250]
    rows = [r for r in range(720) if per_row[r] > 500]
    expect(columns and rows and all(abs(c - x) <= 1 for c in columns) and all(abs(r - y) <= 1 for r in rows),
           "level select, %s selected: the sight lines at x %s, y %s, not at (%d, %d)" % (name, columns, rows, x, y))
expect(at("mission1Chosen")["levelSelect"]["selection"] == 2, "Right from the back arrow selects mission 1")

# ---- mission 1: the walk moved the camera; Escape held pauses once
start_camera = at("mission1")["camera"]
camera = at("walked")["camera"]
expect(camera["x"] > start_camera["x"] + 60 and camera == {"x": at("walked")["player"]["x"], "y": at("walked")["player"]["y"]},
       "the walk moved the camera with the player: %s -> %s" % (start_camera, camera))
held = frames("escapeHeld", "escapeReleased") + [at("escapeReleased")]
expect(not paused(at("escapeHeld", -1)) and all(paused(f) and opened(f) == "none" and f["pause"]["selection"] == 0 for f in held),
       "Escape held pauses once, on the first entry, and stays paused")
expect(all(f["player"] == at("escapeHeld")["player"] for f in held), "nothing moves while paused")

def panel_border(p):
    """The opaque frame line Paused.png draws 4 pixels inside its edges."""
    return abs(p[0] - 70) <= 3 and abs(p[1] - 84) <= 3 and abs(p[2] - 100) <= 3

for mission in ("m1", "m2", "m3"):
    per_column, per_row = line_counts(mask(picture(out + "/%s_paused.png" % mission), panel_border))
    columns = [x for x in range(1280) if per_column[x] > 300]
    rows = [y for y in range(720) if per_row[y] > 600]
    box = (columns[0] - 4, rows[0] - 4, columns[-1] + 5, rows[-1] + 5) if columns and rows else None
    expect(box == (160, 90, 1120, 630),
           "%s: the pause panel's frame lies at %s, not round the 960 x 540 centre (160, 90, 1120, 630)" % (mission, box))
    changed = changed_box(picture(out + "/%s_before_pause.png" % mission), picture(out + "/%s_paused.png" % mission))
    expect(changed and all(a >= b - 1 for a, b in zip(changed[:2], (160, 90))) and all(a <= b + 1 for a, b in zip(changed[2:], (1120, 630))),
           "%s: the pause menu changed the picture outside its panel: %s" % (mission, changed))

# ---- the instructions page: Escape closes it and the game stays paused
expect(opened(at("pageOpened", 1)) == "instructions", "Enter on the instructions entry opens the page")
def page_pixels(capture, picture_name, box):
    """How many pixels of the part box (in the picture's own pixels) of an
    853 x 480 page differ from the picture drawn one window pixel for each
    of its own, its left edge on window pixel 213 or 214 (the centred page
    is 426.5 pixels wide each side), whichever fits better."""
    wanted = game_picture(source, picture_name).crop(box)
    counts = []
    for left in (213, 214):
        shown = picture(out + "/" + capture).crop((left + box[0], 120 + box[1], left + box[2], 120 + box[3]))
        differ = ImageChops.difference(shown, wanted).convert("L").point(lambda v: 255 if v > 3 else 0)
        counts.append(sum(1 for v in differ.getdata() if v))
    return min(counts)

for capture, picture_name, box in (("m1_instructions.png", "InstOption.png", (0, 0, 853, 480)),
                                   ("options_level5.png", "OptionScreen.png", (420, 270, 670, 305)),
                                   ("title_options.png", "OptionScreen.png", (420, 270, 670, 305)),
                                   ("m1_quit.png", "ReturnMainScreen.png", (100, 40, 753, 300))):
    wrong = page_pixels(capture, picture_name, box)
    expect(wrong == 0, "%s: %d pixels of %s differ from the picture drawn pixel for pixel (strokes broken)"
           % (capture, wrong, picture_name))
expect(paused(at("pageEscape")) and opened(at("pageEscape")) == "none" and paused(at("pageEscape", 1)),
       "Escape on the instructions page closes it and keeps the game paused")

# ---- options: the volume, down to 0 and up again
o = at("optionsOpened")
expect(opened(o) == "options" and not o["settings"]["soundOff"], "Enter on the options entry opens them and switches nothing")
volume = [f["settings"] for f in t[m["volumeDown"] - 2:m["volumeTop"]]]
expect(runs([v["volumeLevel"] for v in volume]) == [5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5],
       "five Lefts take the volume down to 0 and five Rights up again: %s" % runs([v["volumeLevel"] for v in volume]))
expect(all(near(v["volume"], v["volumeLevel"] / 5.0, 1e-6) for v in volume), "the volume follows the level")
expect(settings("volumeSixth")["volumeLevel"] == 0 and settings("volumeSixth", -1)["volumeLevel"] == 0,
       "a sixth Left changes nothing")

def bar_cells(image):
    """How many of the volume bar's five cells are lit, left to right."""
    lit = [count(image, is_cyan, (664 + 40 * k, 340, 696 + 40 * k, 382)) > 250 for k in range(5)]
    return lit

for level in (5, 2, 0):
    lit = bar_cells(picture(out + "/options_level%d.png" % level))
    expect(lit == [k < level for k in range(5)], "the bar at level %d shows the band %s" % (level, lit))

# ---- sound off and on
expect(not settings("soundOff", -1)["soundOff"] and settings("soundOff")["soundOff"] and settings("soundOff")["volume"] == 0,
       "Enter on the sound entry turns the sound off: %s" % settings("soundOff", 1))
expect(count(picture(out + "/options_soundoff.png"), lambda p: p[0] > 200 and 110 < p[1] < 190 and p[2] < 90,
             (300, 255, 620, 305)) > 300, "the options show SOUND: OFF")
expect(all(settings("mutedVolume", k) == settings("mutedVolume", -1) for k in range(4)) and settings("mutedVolume")["soundOff"],
       "with the sound off, Left and Right change nothing")
expect(not settings("soundOn", 1)["soundOff"] and settings("soundOn", 1)["volume"] == 1,
       "Enter again turns the sound on at full volume: %s" % settings("soundOn", 1))

# ---- full screen on: the window covers the screen, the picture fills it, the aim is exact
f = settings("fullScreenOn", 1)
expect(f["fullScreen"] and f["scaleX"] == 1.5 and f["scaleY"] == 1.5, "full screen on: %s" % f)
full = picture(out + "/options_fullscreen.png")
windowed = picture(out + "/options_windowed.png")
expect(full.size == (1920, 1080) and windowed.size == (1280, 720),
       "the captures are %s in full screen and %s in a window" % (full.size, windowed.size))
geometry = [tuple(map(int, line.split())) for line in open(out + "/geometry.txt") if len(line.split()) == 4]
# A switch passes through sizes and places of a moment (the server moves and
# resizes the window in steps); the window has settled where it stays for
# three samples in a row, 100 ms or more. Every place it settled at must be
# one of the two, and it must have settled at both.
settled = {geometry[k] for k in range(len(geometry) - 2)
           if geometry[k] == geometry[k + 1] == geometry[k + 2]}
expect((0, 0, 1920, 1080) in settled and (320, 180, 1280, 720) in settled
       and settled <= {(0, 0, 1920, 1080), (320, 180, 1280, 720)},
       "the window settled at %s (seen at %s)" % (sorted(settled), sorted(set(geometry))))
small = full.resize((1280, 720), Image.BILINEAR)
# apart from the display entry's word, the full screen is the window stretched
for box in ((0, 0, 1280, 410), (0, 470, 1280, 720)):
    expect(difference(small.crop(box), windowed.crop(box)) < 6,
           "full screen is not the window's picture stretched (difference %.1f in %s)" % (difference(small.crop(box), windowed.crop(box)), box))
expect(all(bright > 20 for bright in (max(max(p) for p in full.crop(b).getdata()) for b in
       ((0, 0, 60, 60), (1860, 0, 1920, 60), (0, 1020, 60, 1080), (1860, 1020, 1920, 1080)))),
       "the full-screen picture reaches the screen's corners")
expect(paused(at("optionsEscape")) and opened(at("optionsEscape")) == "none" and at("optionsEscape")["settings"]["fullScreen"],
       "Escape on the options closes them and keeps the game paused")
expect(not paused(at("resumeFull")), "Escape on the bare pause menu resumes")
cursor = bbox(picture(out + "/cursor_fullscreen.png"), lambda p: sum(p) > 500 or is_cyan(p), (1400, 530, 1600, 730))
expect(cursor and all(near(a, b, 2) for a, b in zip(centre(cursor), (1500, 630))),
       "the cursor at window pixel (1000, 420) is drawn around %s, not (1500, 630) of the screen" % (cursor and centre(cursor),))
shot = [at("fired", k)["player"]["shot"] for k in range(1, 4)]
player = at("fired")["player"]
if expect(all(s["active"] for s in shot), "the shot in full screen did not fly: %s" % shot):
    import math
    direction = math.atan2(shot[2]["y"] - shot[0]["y"], shot[2]["x"] - shot[0]["x"])
    expect(abs(direction - math.atan2(-60, 360)) < 0.002 and at("fired")["settings"]["fullScreen"],
           "the shot aimed at 360 right, 60 below the player flies at %.4f rad, not %.4f" % (direction, math.atan2(-60, 360)))

# ---- full screen off, back, the resume entry, restart
f = settings("fullScreenOff", 1)
expect(not f["fullScreen"] and f["scaleX"] == 1 and f["scaleY"] == 1, "full screen off: %s" % f)
expect(paused(at("optionsBack", 1)) and opened(at("optionsBack", 1)) == "none", "the back entry closes the options, still paused")
expect(paused(at("resumeEntry", -1)) and not paused(at("resumeEntry")) and at("resumeEntry")["state"] == "GS_MISSION_1",
       "the resume entry resumes")
fade = [f["pauseMenu"]["fade"] for f in frames("restartChosen", "restarted") if "pause" in f]
expect(all(f["pauseMenu"]["restarting"] for f in frames("restartChosen", "restarted") if "pause" in f)
       and 55 <= len(fade) <= 61 and fade == sorted(fade) and fade[-1] > 0.95,
       "the restart fades over a second: %d frames, last %s" % (len(fade), fade[-1:]))
# the fade darkens the whole picture, the menu with it, half way after half a second
half = at("restartChosen", 30)["pauseMenu"]["fade"]
dim = picture(out + "/m1_restart_fade.png")
lit = picture(out + "/m1_paused.png")
for box in ((560, 230, 820, 620), (0, 0, 1280, 720)):
    ratio = ImageStat.Stat(dim.crop(box).convert("L")).mean[0] / ImageStat.Stat(lit.crop(box).convert("L")).mean[0]
    expect(near(ratio, 1 - half, 0.1), "half way through the restart fade (%.2f) %s is at %.2f of its light" % (half, box, ratio))
r = at("restarted")
expect(not paused(r) and r["player"]["x"] == at("mission1")["player"]["x"] and r["player"]["ammo"] == at("mission1")["player"]["ammo"]
       and r["mission"]["fade"] > 0.9 and r["state"] == "GS_MISSION_1",
       "after the restart the mission starts again, unpaused: %s" % r["player"])

# ---- the quit question: Escape closes it and the game stays paused; yes leads to the level select
expect(opened(at("quitOpened")) == "quit" and at("quitOpened")["pauseMenu"]["quitChoice"] == "no", "the quit question opens on no")
words = picture(out + "/m1_quit.png")
yes, no = bbox(words, is_white, (430, 430, 550, 490)), bbox(words, is_white, (770, 425, 910, 495))
expect(yes and no and near((no[3] - no[1]) / (yes[3] - yes[1]), 1.2, 0.1),
       "the selected no (%s) is not grown against yes (%s)" % (no, yes))
expect(paused(at("quitEscape")) and opened(at("quitEscape")) == "none", "Escape on the quit question closes it, still paused")
expect(at("quitYes", -1)["pauseMenu"]["quitChoice"] == "yes" and not paused(at("quitYes"))
       and state("quitYes", 1) == "GS_LEVEL_SELECT",
       "yes leads to the level select")
expect(at("levelSelect2", -1)["levelSelect"]["selection"] == 2, "the level select opens on mission 1")
expect(at("levelSelect2", 2)["levelSelect"]["chosen"], "Space on the level select chooses")

# ---- mission 2
p2 = at("mission2Paused")
expect(paused(p2) and opened(p2) == "none" and p2["pause"]["selection"] == 0,
       "after the quit the next pause opens on the bare menu: %s" % p2.get("pause"))
expect(not paused(at("mission2Resume")) and state("mission2Resume", 1) == "GS_MISSION_2",
       "Enter on the bare pause menu resumes the mission and nothing else")
expect([settings("mission2Volume", k)["volumeLevel"] for k in (-1, 0, 2)] == [5, 4, 5], "mission 2: the volume steps")
expect(paused(at("mission2OptionsBack", 1)) and opened(at("mission2OptionsBack", 1)) == "none", "mission 2: back closes the options")
expect(not paused(at("mission2Restarted", -1)) and at("mission2Restarted", -1)["mission"]["fade"] > 0.9, "mission 2 restarts")

# ---- mission 3
expect(paused(at("mission3OptionsEscape")) and opened(at("mission3OptionsEscape")) == "none",
       "mission 3: Escape on the options closes them, still paused")
expect(not paused(at("mission3Resume")), "mission 3: the resume entry resumes")
expect(not paused(at("mission3Restarted", -1)) and at("mission3Restarted", -1)["mission"]["fade"] > 0.9
       and not at("mission3Restarted", -1)["mission"]["spotted"], "mission 3 restarts")
expect(state("quitYes3", 1) == "GS_LEVEL_SELECT", "mission 3: yes leads to the level select")

# ---- the level select's back arrow and the title's exit
expect(all(f["levelSelect"]["selection"] == 1 for f in t[m["backChosen"]:] if f["state"] == "GS_LEVEL_SELECT"),
       "Right is ignored once the back arrow is chosen")
expect(at("titleLast", -1)["title"]["splashDone"] and at("titleLast", -1)["title"]["selection"] == 1,
       "the title comes back without its logo, on its first item")
# ---- the options page over the title
o = at("titleOptionsOpened")
expect(o["state"] == "GS_SPLASH" and o["title"]["selection"] == 4 and not o["title"]["chosen"]
       and o["title"].get("options") == {"selection": 0, "volume": 5},
       "Enter on the title's options item opens the options page over the title: %s" % o["title"])
expect(at("titleOptionsOpened", -1)["title"]["selection"] == 4 and "options" not in at("titleOptionsOpened", -1)["title"],
       "Up twice from the first item selects the options item, the page not yet open")
expect(at("titleOptionsVolume", -1)["settings"]["volumeLevel"] == 5
       and runs([f["settings"]["volumeLevel"] for f in frames("titleOptionsVolume", "titleOptionsEscape")]) == [4, 5]
       and all(f["title"]["options"]["selection"] == 1 for f in frames("titleOptionsVolume", "titleOptionsEscape")),
       "the volume steps on the title's options page: %s" % [f["settings"]["volumeLevel"] for f in frames("titleOptionsVolume", "titleOptionsEscape")])
c = at("titleOptionsClosed", -1)
expect("options" not in at("titleOptionsEscape")["title"] and "options" not in c["title"] and c["title"]["selection"] == 4
       and not c["title"]["chosen"] and c["state"] == "GS_SPLASH",
       "Escape on the options page returns to the title, its options item still selected: %s" % c["title"])

last = t[-1]
expect(last["state"] == "GS_SPLASH" and last["title"]["selection"] == 5 and last["title"]["chosen"] and last["title"]["fade"] >= 1
       and len(t) < m["planEnd"], "the game ends on the title's exit entry, by itself: %s" % last.get("title"))
EOF

finish_shell_test "menu tour"
