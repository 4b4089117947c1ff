"""Title, level select, menus, instructions and credits pictures (being drawn)."""
from style import new_rgba

FAMILIES = ["logo", "start_words", "start_screen", "world_map", "back_arrow", "level_icon",
            "sight_line", "level_descriptions", "instructions", "credits", "pause_panel",
            "pause_words", "instructions_page", "options_panel", "option_words", "volume_bar",
            "quit_panel", "yes_no"]


def _blank(entry):
    return new_rgba(*entry["size"])


for _name in FAMILIES:
    globals()[_name] = _blank
