#!/usr/bin/env bash
# The window destroyed outright by another program on every screen the game
# holds (see test_window_close_states.sh for the screens). The game ends
# normally each time.
# Arguments: the build folder and the source folder.
. "$(dirname "$0")/support/window_ends.sh"
end_window_in_every_screen destroy "$0" "$@"
