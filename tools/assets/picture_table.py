"""Every picture the game reads, with its pixel size and frame layout.

file        name under resources/img (PNG or JPEG by its ending)
size        (width, height) in pixels of the whole sheet
frames_u    frames side by side (U span 1/frames_u), left to right
frames_v    frames stacked top to bottom (V span 1/frames_v)
drawn       (width, height) in world units (one unit = one screen pixel) as the game draws it
family      the function of pictures_world / pictures_screens that draws it
notes       what it shows, in the order the game picks the frames
"""

PICTURES = [
    # ---- mission sprites (mission archetype table) ---------------------------
    dict(file="Player3.png", size=(320, 64), frames_u=5, frames_v=1, drawn=(50, 50), family="player",
         notes="four walking frames, then the standing frame; faces +x"),
    dict(file="Enemy.png", size=(128, 64), frames_u=2, frames_v=1, drawn=(60, 60), family="enemy",
         notes="left: the mission-1 target (drawn 75x75), right: the ordinary guard; faces +x"),
    dict(file="Build.png", size=(64, 64), frames_u=1, frames_v=1, drawn=(50, 50), family="building",
         notes="one wall cell; neighbouring cells sit edge to edge"),
    dict(file="Bullet.png", size=(32, 32), frames_u=1, frames_v=1, drawn=(20, 20), family="bullet",
         notes="a shot flying towards +x"),
    dict(file="Items.png", size=(128, 64), frames_u=2, frames_v=1, drawn=(50, 50), family="items",
         notes="left: ammunition box, right: throwable (flashbang); the throwable spins in flight"),
    dict(file="VisionCone.png", size=(64, 8), frames_u=1, frames_v=1, drawn=(350, 7), family="vision_cone",
         notes="one ray strip from the guard (left) outwards (right), drawn at transparency 0.2, 180 overlapping"),
    dict(file="Trajectory.png", size=(256, 4), frames_u=1, frames_v=1, drawn=(800, 1), family="trajectory",
         notes="the aiming line from the player (left) to the first wall (right), 1 unit high"),
    dict(file="Detected.png", size=(640, 360), frames_u=1, frames_v=1, drawn=(1285, 725), family="flash",
         notes="full-screen hit flash, faded in to 0.6"),
    dict(file="Damage.png", size=(640, 360), frames_u=1, frames_v=1, drawn=(1290, 730), family="damage",
         notes="full-screen alert overlay, pulsing 0.1 to 0.4: red edges, clear centre"),
    dict(file="Bomb_Guide.png", size=(512, 256), frames_u=2, frames_v=1, drawn=(250, 250), family="bomb_guide",
         notes="left: throw target and blast circle (radius = half the quad), right: sprint noise ring"),
    dict(file="BlackScreen.png", size=(16, 16), frames_u=1, frames_v=1, drawn=(1285, 725), family="black",
         notes="opaque black, faded in and out"),
    dict(file="Cursor.png", size=(64, 64), frames_u=1, frames_v=1, drawn=(50, 50), family="cursor",
         notes="crosshair centred on the mouse position"),
    dict(file="BG2.jpg", size=(512, 512), frames_u=1, frames_v=1, drawn=(500, 500), family="background",
         notes="ground under the whole world; tiles seamlessly (400 squares side by side)"),
    dict(file="Explosion2.png", size=(896, 128), frames_u=7, frames_v=1, drawn=(300, 300), family="explosion",
         notes="seven frames of a blast, drawn additively (black = nothing)"),
    dict(file="Endpoint.png", size=(64, 64), frames_u=1, frames_v=1, drawn=(50, 50), family="endpoint",
         notes="the exit marker on the exit cell"),
    dict(file="Ebutton.png", size=(64, 64), frames_u=1, frames_v=1, drawn=(35, 35), family="ebutton",
         notes="use prompt: the E key, drawn at transparency 0.7"),
    dict(file="Abutton.png", size=(64, 64), frames_u=1, frames_v=1, drawn=(35, 35), family="abutton",
         notes="use prompt while a game controller plays: its A button, drawn at transparency 0.7"),
    dict(file="GGBar.png", size=(1024, 64), frames_u=2, frames_v=1, drawn=(1290, 100), family="ggbar",
         notes="letterbox bar (left half used), drawn above and below the screen centre"),
    dict(file="WinScreen.jpg", size=(500, 260), frames_u=1, frames_v=1, drawn=(500, 260), family="win",
         notes="mission complete, grows from nothing to 500x260 while fading in"),
    dict(file="Debrief.png", size=(360, 420), frames_u=1, frames_v=1, drawn=(360, 420), family="debrief",
         notes="the won mission's figures left of the win picture: row k (TIME, SEEN, ALERTS, SHOTS, KILLS, "
               "STUNS, DAMAGE, RESTARTS) centred 100 + 38 k from its top, the value printed from x 200"),
    dict(file="Ratings.png", size=(1080, 420), frames_u=3, frames_v=1, drawn=(360, 420), family="ratings",
         notes="the rating right of the win picture: OPERATIVE, SHADOW, GHOST, with what earns each"),
    # ---- HUD ----------------------------------------------------------------------
    dict(file="HUDFINAL.png", size=(750, 650), frames_u=1, frames_v=1, drawn=(750, 650), family="hud_frame",
         notes="HUD base placed at player (-270, +35); frames the health bar at (-130, +247), "
               "ammunition at (-200, +207) and throwables at (-80, +207) relative to its centre; rest transparent"),
    dict(file="HUD1.png", size=(240, 200), frames_u=1, frames_v=1, drawn=(240, 200), family="hud_weapon",
         notes="weapon panel, normal shot; centred 355 below the screen centre, so only its top 105 rows show"),
    dict(file="HUD2.png", size=(240, 200), frames_u=1, frames_v=1, drawn=(240, 200), family="hud_weapon",
         notes="weapon panel, piercing shot"),
    dict(file="HUD3.png", size=(240, 200), frames_u=1, frames_v=1, drawn=(240, 200), family="hud_weapon",
         notes="weapon panel, explosive shot"),
    dict(file="HPBAR.png", size=(260, 630), frames_u=1, frames_v=21, drawn=(260, 30), family="hud_health",
         notes="band k shows 5k health (band 0 empty, band 20 full)"),
    dict(file="BulletHUD.png", size=(120, 315), frames_u=1, frames_v=9, drawn=(120, 35), family="hud_ammo",
         notes="band k shows k rounds"),
    dict(file="FlashbangHUD.png", size=(80, 160), frames_u=1, frames_v=4, drawn=(80, 40), family="hud_flashbang",
         notes="band k shows k carried throwables"),
    dict(file="Sabotage.png", size=(300, 600), frames_u=1, frames_v=4, drawn=(300, 150), family="hud_objective",
         notes="mission 2 objective: band k = k of 3 bombs planted"),
    dict(file="Kill.png", size=(300, 300), frames_u=1, frames_v=2, drawn=(300, 150), family="hud_objective",
         notes="mission 1 objective: band 0 target alive, band 1 target down"),
    dict(file="Recon.png", size=(300, 600), frames_u=1, frames_v=4, drawn=(300, 150), family="hud_objective",
         notes="mission 3 objective: band k = k of 3 sites inspected"),
    # ---- objective sites -------------------------------------------------------------
    dict(file="Bomb.png", size=(256, 128), frames_u=2, frames_v=1, drawn=(100, 100), family="site",
         notes="mission 2 bomb site: left not planted, right planted; centred on a cell corner"),
    dict(file="Table.png", size=(256, 128), frames_u=2, frames_v=1, drawn=(100, 100), family="site",
         notes="mission 3 table: left not inspected, right inspected; centred on a cell corner"),
    # ---- title -------------------------------------------------------------------------
    dict(file="MorvaneLogo.png", size=(640, 640), frames_u=1, frames_v=1, drawn=(640, 640), family="logo",
         notes="the makers' logo, faded in and out on black"),
    dict(file="StartWord.png", size=(400, 500), frames_u=1, frames_v=5, drawn=(200, 50), family="start_words",
         notes="the five title menu words: START, CREDITS, INSTRUCTIONS, OPTIONS, EXIT (grow to 240x60)"),
    dict(file="StartScreen.jpg", size=(1280, 720), frames_u=1, frames_v=1, drawn=(1285, 725), family="start_screen",
         notes="title picture; the menu words sit on its left at x -490, y -60 to -300"),
    # ---- level select -------------------------------------------------------------------
    dict(file="worldmapBG.jpg", size=(1280, 720), frames_u=1, frames_v=1, drawn=(1281, 721), family="world_map",
         notes="world map; mission icons at (-240, 100), (120, -10), (380, 70), back arrow at (-540, 300)"),
    dict(file="BackButtonArrow.png", size=(256, 128), frames_u=2, frames_v=1, drawn=(120, 120), family="back_arrow",
         notes="left: the arrow, right: its resting outline"),
    dict(file="AssasLevel.png", size=(300, 300), frames_u=1, frames_v=1, drawn=(300, 300), family="level_icon",
         notes="mission 1 icon (assassination)"),
    dict(file="SaboLevel.png", size=(300, 300), frames_u=1, frames_v=1, drawn=(300, 300), family="level_icon",
         notes="mission 2 icon (sabotage)"),
    dict(file="ReconLevel.png", size=(300, 300), frames_u=1, frames_v=1, drawn=(300, 300), family="level_icon",
         notes="mission 3 icon (reconnaissance)"),
    dict(file="quest1.png", size=(8, 8), frames_u=1, frames_v=1, drawn=(1, 725), family="sight_line",
         notes="the sight lines (1x725 and 1285x1): one flat colour"),
    dict(file="Progress.png", size=(960, 64), frames_u=4, frames_v=1, drawn=(240, 64), family="progress_plates",
         notes="under each mission icon: not yet won, then won as OPERATIVE, SHADOW, GHOST; the best time "
               "printed from x 100 on the lower line"),
    dict(file="LvlSelDescription.png", size=(510, 510), frames_u=1, frames_v=3, drawn=(254, 85), family="level_descriptions",
         notes="band 0 mission 1, band 1 mission 3, band 2 mission 2"),
    # ---- instructions and credits ------------------------------------------------------------
    dict(file="InstMain.jpg", size=(1280, 720), frames_u=1, frames_v=1, drawn=(1280, 720), family="instructions",
         notes="controls and the three mission goals"),
    dict(file="Credit.jpg", size=(1280, 720), frames_u=1, frames_v=1, drawn=(1280, 720), family="credits",
         notes="the game, its makers (the Vexlor developers), third-party components and fonts"),
    # ---- pause menu, options, quit confirmation ------------------------------------------------
    dict(file="Paused.png", size=(960, 540), frames_u=1, frames_v=1, drawn=(960, 540), family="pause_panel",
         notes="pause panel; entries at x 50, y 100, 20, -60, -140, -220 relative to its centre"),
    dict(file="PauseText.png", size=(500, 500), frames_u=1, frames_v=5, drawn=(250, 50), family="pause_words",
         notes="RESUME, INSTRUCTIONS, OPTIONS, RESTART, QUIT; picked at v 0, 0.2, 0.41, 0.6, 0.8"),
    dict(file="InstOption.png", size=(853, 480), frames_u=1, frames_v=1, drawn=(853, 480), family="instructions_page",
         notes="instructions page inside the pause menu"),
    dict(file="OptionScreen.png", size=(853, 480), frames_u=1, frames_v=1, drawn=(853, 480), family="options_panel",
         notes="options background; lines at (-180, 80), (-180, 0), (-180, -80), (-180, -160), volume bar at (120, 0)"),
    dict(file="OptionText.png", size=(600, 600), frames_u=1, frames_v=6, drawn=(300, 50), family="option_words",
         notes="SOUND: ON, SOUND: OFF, VOLUME, WINDOWED, FULL SCREEN, BACK; picked at v 0, 0.165, 0.33, 0.5, 0.67, 0.83"),
    dict(file="VolumeControl.png", size=(400, 600), frames_u=1, frames_v=6, drawn=(200, 50), family="volume_bar",
         notes="band k = volume level k of 5 (band 0 empty, band 5 full); picked at v = k/6 - 0.0033"),
    dict(file="ReturnMainScreen.png", size=(853, 480), frames_u=1, frames_v=1, drawn=(853, 480), family="quit_panel",
         notes="asks whether to return to the world map; yes at (-150, -100), no at (200, -100)"),
    dict(file="YesNoText.png", size=(200, 200), frames_u=1, frames_v=2, drawn=(100, 50), family="yes_no",
         notes="YES, NO"),
]

ICON = dict(file="icon1.ico", sizes=[(16, 16), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)],
            notes="window icon in six sizes (the window manager picks one), written to resources/icon1.ico")

# The desktop's icons (the menu entry's, the software centre's), installed in
# the hicolor theme: the same emblem as PNG files at these sizes and as SVG.
DESKTOP_ICONS = dict(folder="icons", png="vexlor-%d.png", sizes=[48, 64, 128, 256], svg="vexlor.svg",
                     notes="written to resources/icons/; installed as share/icons/hicolor/NxN/apps/<app id>.png")

# Texture offsets the game uses that fall just off a band boundary: band content
# keeps this much clear margin (as a fraction of the band height) top and bottom.
BAND_MARGIN = 0.12


def by_file(name):
    for p in PICTURES:
        if p["file"] == name:
            return p
    raise KeyError(name)
