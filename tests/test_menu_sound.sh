#!/usr/bin/env bash
# What the pause menu does to the sound, heard through the real binary on
# SDL's disk driver (which writes the mixed output to a file, in real time):
# mission 1 is played with real-time holds (the script's wait) so that the
# music sounds for a while between the menu's steps, and the recording is
# compared with the music file decoded by sox, sample for sample. The music
# stops while paused and goes on from the very sample where it stopped; at
# volume level 2 it plays at 0.4 of its level; at volume 0 and with the
# sound off it is silent (all samples 0) while it goes on unheard; a restart
# with the sound off starts it again from its beginning, unheard, and sound
# on brings it back at full volume. The lengths of the silences match the
# real time the trace gives for the pauses.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/menu_runs.sh"
start_menu_runs "$0" "$@"

if ! command -v sox >/dev/null; then
  echo "sox is missing: it decodes the music to compare with"; exit 1
fi

# Each pause or switch is made between holds of real time in which the
# mission runs (or stays paused) while the music plays on.
plan sound <<'EOF'
wait 1
realwait 1000
mark pause
press ESCAPE
realwait 1000
mark resume
press ESCAPE
realwait 700
# volume level 2
mark quieter
press ESCAPE
press DOWN
press DOWN
press ENTER
press DOWN
press LEFT
press LEFT
press LEFT
press ESCAPE
press ESCAPE
mark level2
realwait 700
# volume 0
press ESCAPE
press DOWN
press DOWN
press ENTER
press DOWN
press LEFT
press LEFT
press ESCAPE
press ESCAPE
mark level0
realwait 1000
# back to the top level
press ESCAPE
press DOWN
press DOWN
press ENTER
press DOWN
press RIGHT
press RIGHT
press RIGHT
press RIGHT
press RIGHT
press ESCAPE
press ESCAPE
mark level5
realwait 700
# sound off, then a restart with the sound off
press ESCAPE
press DOWN
press DOWN
press ENTER
press ENTER
press ESCAPE
press ESCAPE
mark soundOff
realwait 1000
press ESCAPE
press UP
press UP
press ENTER
wait 62
mark restarted
realwait 700
# sound on
press ESCAPE
press DOWN
press DOWN
press ENTER
press ENTER
press ESCAPE
press ESCAPE
mark soundOn
realwait 700
wait 1
mark end
EOF
frames=$(awk '$1 == "end" {print $2}' "$out/sound.marks")
sox "$source/resources/audio/l1bm.ogg" -t raw -r 44100 -c 2 -b 16 -e signed-integer "$out/music.raw" ||
  fail "sox cannot decode the music"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/sound.raw" \
  run_for 120 "$build/bin" --mission 1 --script "$out/sound.script" --trace "$out/sound.jsonl" --frames "$frames"
[ "$status" -eq 0 ] || fail "sound: status $status: $(tail -3 "$out/err.txt")"

menu_checks sound <<'EOF'
import array

RATE = 44100
FRAME = 4  # bytes of one stereo frame of 16-bit samples

def at(mark, k=0):
    return t[m[mark] - 1 + k]

def settings(mark, k=0):
    return at(mark, k)["settings"]

recording = open(out + "/sound.raw", "rb").read()
music = open(out + "/music.raw", "rb").read()
expect(abs(len(music) / FRAME / RATE - 38.4) < 0.05, "the decoded music lasts %.2f s, not 38.4 s" % (len(music) / FRAME / RATE))
expect(len(recording) > 6 * RATE * FRAME, "the recording holds %.2f s" % (len(recording) / FRAME / RATE))

# The recording cut into sounding parts and silences: a silence is at least
# 50 ms of frames that are all 0 (the music never has such a gap).
QUIET = bytes(FRAME * RATE // 20)
parts = []  # (first frame, end frame, silent)
at_byte = 0
search = 0  # where to look for the next run of zeros
while at_byte < len(recording):
    found = recording.find(QUIET, search)
    gap = found
    if gap < 0:
        parts.append((at_byte // FRAME, len(recording) // FRAME, False))
        break
    gap -= gap % FRAME
    while gap > at_byte and recording[gap - FRAME:gap] == bytes(FRAME):
        gap -= FRAME
    end = gap
    while end < len(recording) and recording[end:end + FRAME] == bytes(FRAME):
        end += FRAME
    if end == gap:
        # zeros that do not start on a frame (the low byte of a sample, then
        # silence): no whole silent frame here yet, look again past them
        search = found + 1
        continue
    if gap > at_byte:
        parts.append((at_byte // FRAME, gap // FRAME, False))
    parts.append((gap // FRAME, end // FRAME, True))
    at_byte = end
    search = end
sounding = [(a, b) for a, b, silent in parts if not silent]
silences = [(a, b) for a, b, silent in parts if silent and a > 0]
print("the recording: " + ", ".join("%s %.2f s" % ("silence" if s else "sound", (b - a) / RATE) for a, b, s in parts))

def music_position(first, frames=4096):
    """Where in the music the recording's frames from `first` on are, in
    music frames; None when they are not in it as they are."""
    needle = recording[first * FRAME:(first + frames) * FRAME]
    found = music.find(needle)
    while found >= 0 and found % FRAME:
        found = music.find(needle, found + 1)
    return None if found < 0 else found // FRAME

def scaled_like(first, count, position, volume):
    """How many of count frames from `first` are not the music from
    `position` on at the volume given (the mixer truncates toward 0)."""
    rec = array.array("h", recording[first * FRAME:(first + count) * FRAME])
    ref = array.array("h", music[position * FRAME:(position + count) * FRAME])
    return sum(1 for a, b in zip(rec, ref) if abs(a - int(b * volume)) > 1) // 2

def rt(mark, k=0):
    """The real time at the end of a marked frame (k frames on); the key
    pressed at a mark acts in its frame, after the frame's hold."""
    return at(mark, k)["realTime"]

def paused(f):
    return f.get("mission", {}).get("paused")

# The frame in which the restart happened: the first unpaused frame after
# the pause that chose it.
restart = next(f for f in t[m["soundOff"]:] if not paused(f))["frame"]

# What the trace says should be heard, in order after the music's start:
# sounding, silent, sounding... with the real time of each part between
# the frames whose keys began and ended it.
heard = [("sound after the pause", rt("quieter") - rt("resume")),
         ("sound at level 2", rt("level2") - rt("level2", -2)),
         ("sound at level 5", rt("level5") - rt("level5", -2))]
quiet = [("the pause", rt("resume") - rt("pause")),
         ("the menu's steps to level 2", rt("level2", -2) - rt("quieter")),
         ("volume 0 and the steps back to level 5", rt("level5", -2) - rt("level2")),
         ("sound off, the restart and the steps to sound on", rt("soundOn", -2) - rt("level5"))]

expect(len(sounding) == 5, "%d sounding parts, not 5 (start, after the pause, level 2, level 5, sound on)" % len(sounding))
expect(len(silences) in (4, 5), "%d silences after the music's start, not 4 (and one at the end)" % len(silences))

# The disk driver writes a buffer, then sleeps for its length, so on a busy
# machine its recording falls behind real time. How fast it went over the
# run's middle (from the first pause to sound on) scales the real times the
# trace gives; when it went far off, the lengths are not compared.
pace = None
if len(sounding) == 5 and len(silences) >= 4:
    recorded = (sounding[4][0] - sounding[0][1]) / RATE
    real = rt("soundOn", -2) - rt("pause")
    pace = recorded / real if real > 0 else None
    print("the recording's pace: %.3f s a second of real time" % (pace or 0))
steady = pace is not None and 0.85 <= pace <= 1.15
if pace is not None and not steady:
    print("NOTE: the disk driver fell %.0f %% off real time (a busy machine): lengths are not compared"
          % (abs(1 - pace) * 100))

def close(heard_seconds, seconds):
    # a switch takes effect at the next mixed buffer, and the driver's pace
    # wavers a little
    return not steady or abs(heard_seconds - seconds * pace) < 0.15 + 0.1 * seconds

for (what, seconds), (a, b) in zip(quiet, silences):
    expect(close((b - a) / RATE, seconds), "%s: silent for %.2f s, not %.2f s" % (what, (b - a) / RATE, seconds * (pace or 1)))
for (what, seconds), (a, b) in zip(heard, sounding[1:4]):
    expect(close((b - a) / RATE, seconds), "%s: heard for %.2f s, not %.2f s" % (what, (b - a) / RATE, seconds * (pace or 1)))

if len(sounding) == 5:
    (s1, e1), (s2, e2), (s3, e3), (s4, e4), (s5, e5) = sounding
    p1 = music_position(s1)
    expect(p1 is not None and p1 < 8, "the mission's music does not start from its beginning (at %s)" % p1)
    # the pause: the music goes on from the very frame where it stopped
    p2 = music_position(s2)
    stopped = (p1 or 0) + (e1 - s1)
    expect(p2 is not None and abs(p2 - stopped) <= 2,
           "after the pause the music goes on at frame %s, not where it stopped (%d)" % (p2, stopped))
    # level 2: on where the menu's short pause stopped it, at 0.4
    stopped = (p2 or 0) + (e2 - s2)
    wrong = min(scaled_like(s3, e3 - s3, stopped + d, 0.4) for d in range(-2, 3))
    expect(wrong < (e3 - s3) // 100, "at volume level 2 %d of %d frames are not the music at 0.4" % (wrong, e3 - s3))
    # volume 0: silent, but the music went on unheard while the mission ran
    p4 = music_position(s4)
    stopped += e3 - s3
    ran = rt("level0") - rt("level0", -2)
    expect(p4 is not None and p4 > stopped + RATE // 2 and close((p4 - stopped) / RATE, ran),
           "at volume 0 the music went on unheard for %.2f s, not the %.2f s the mission ran"
           % (((p4 or 0) - stopped) / RATE, ran * (pace or 1)))
    # the restart with the sound off started the music again from its
    # beginning, unheard, and sound on brings it back at full volume
    p5 = music_position(s5)
    since = rt("restarted") - rt("restarted", restart - m["restarted"])
    expect(p5 is not None and p5 < (p4 or 0) and close(p5 / RATE, since),
           "after a restart with the sound off the music is heard %.2f s into itself, not %.2f s"
           % ((p5 or 0) / RATE, since * (pace or 1)))

# the trace agrees with what was heard
expect(settings("level2")["volumeLevel"] == 2 and settings("level0")["volume"] == 0 and settings("level5")["volume"] == 1,
       "the levels: %s" % [settings(k)["volumeLevel"] for k in ("level2", "level0", "level5")])
expect(settings("soundOff")["soundOff"] and settings("restarted")["soundOff"] and not settings("soundOn")["soundOff"],
       "sound off lasts through the restart")
EOF

finish_shell_test "menu sound"
