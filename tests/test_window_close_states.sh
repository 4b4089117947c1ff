#!/usr/bin/env bash
# The window closed (as a window manager's close button does) on every
# screen the game holds: splash, title menu, level select, credits,
# instructions, each mission, the pause menu and its instructions page,
# options and quit confirmation. The game ends normally each time.
# Arguments: the build folder and the source folder.
. "$(dirname "$0")/support/window_ends.sh"
end_window_in_every_screen close "$0" "$@"
