#!/usr/bin/env bash
# The real program on a 1600x1200 screen, in English and Japanese, driven with real input: a rate
# typed into the frame-rate dialog, the clip-and-resize dialog, a save into a missing folder, and
# with the main window moved to the screen's bottom-right corner the save dialog, the WMV dialog
# and the end box of the run. Shots go to build/shots/over_main_<lang>_*.png; where each window
# stood is printed.
source "$(dirname "$0")/common.sh"
start_x 1600x1200

frames=$SCRATCH/frames
mkdir -p "$frames"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=320x240:rate=30" -frames:v 6 -q:v 3 "$frames/%05d.jpg"

# Clicks a tool bar button of the main window by its x.
tool() { xdotool mousemove --window "$main" "$1" 38 click 1; }
where() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$2: $X,$Y ${WIDTH}x$HEIGHT"; }

over_main_pass() {
    local lang=$1 prefix=$2
    rm -f "$frames"/*.avi "$frames"/*.wmv
    LANG=$lang LC_ALL=$lang "$BUILD_DIR/app/torvina" &
    app=$!
    main=$(wait_window "Torvina")
    xdotool windowmove --sync "$main" 200 150
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 300)) $((Y + 300)) click 1
    where "$main" "main window"

    # The frame-rate dialog from its tool bar button: the rate is selected, 25 replaces it.
    tool 351
    rate=$(wait_dialog)
    xdotool windowfocus --sync "$rate"
    sleep 0.3
    shot "${prefix}_1_rate_opened" "$rate"
    xdotool type --delay 20 25
    shot "${prefix}_2_rate_typed" "$rate"
    xdotool key Return
    wait_no_dialog
    tool 351
    rate=$(wait_dialog)
    shot "${prefix}_3_rate_reopened" "$rate"
    xdotool windowfocus --sync "$rate"
    sleep 0.2
    xdotool key Escape
    wait_no_dialog

    # A folder through the view's context menu: Setting Img-Folder(&I).
    xdotool mousemove $((X + 300)) $((Y + 300)) click 3
    sleep 0.5
    xdotool key Down Down Down Return
    picker=$(wait_dialog)
    xdotool windowfocus --sync "$picker"
    sleep 0.3
    xdotool type --delay 5 "$frames"
    xdotool key Return
    sleep 0.5
    if xdotool search --onlyvisible --name "." 2>/dev/null | grep -qvx "$main"; then xdotool key Return; fi
    wait_no_dialog
    sleep 0.5

    # The clip-and-resize dialog keeps its template's place at the screen's top-left corner.
    tool 374
    resize=$(wait_dialog)
    where "$resize" "clip-and-resize"
    shot "${prefix}_4_clip_resize"
    tool 374
    wait_no_dialog

    # AVI output on, Play: a name in a missing folder is refused inside the save dialog.
    tool 189
    tool 53
    save=$(wait_dialog)
    xdotool windowfocus --sync "$save"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$SCRATCH/missing/out.avi"
    sleep 0.3
    xdotool key Return
    sleep 0.8
    shot "${prefix}_5_missing_folder"
    xdotool key Return
    sleep 0.3
    xdotool windowfocus --sync "$save"
    sleep 0.2
    xdotool key Escape
    wait_no_dialog
    tool 189

    # The main window at the screen's corner; WMV output on, Play.
    xdotool windowmove --sync "$main" 1100 800
    sleep 0.3
    where "$main" "main window"
    tool 212
    tool 53
    save=$(wait_dialog)
    where "$save" "save dialog"
    shot "${prefix}_6_save_at_corner"
    xdotool windowfocus --sync "$save"
    sleep 0.2
    xdotool key Return
    wait_no_dialog
    wmv=$(wait_dialog)
    where "$wmv" "Set WMV Encode"
    shot "${prefix}_7_wmv_at_corner"
    xdotool windowfocus --sync "$wmv"
    sleep 0.2
    xdotool key Return
    sleep 3
    saved=$(wait_dialog)
    where "$saved" "end box"
    shot "${prefix}_8_end_box_at_corner"
    xdotool windowfocus --sync "$saved"
    xdotool key Return
    sleep 0.5
    end_app
}

over_main_pass C.UTF-8 over_main_en
over_main_pass ja_JP.UTF-8 over_main_ja
