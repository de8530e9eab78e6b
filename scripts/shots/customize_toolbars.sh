#!/usr/bin/env bash
# Screenshots of the toolbar customize dialog of the real program, in English and Japanese:
# opened from the bars' context menu, Enter pressed at once (the dialog closes and no tool bar is
# made), then its button list for the standard bar and for a new user bar, and Reset's question:
# build/shots/customize_<step>_<lang>.png.
source "$(dirname "$0")/common.sh"

PROGRAM=$BUILD_DIR/app/torvina
[ -x "$PROGRAM" ] || { echo "build torvina first" >&2; exit 1; }

start_x

# Opens the customize dialog from the context menu over the tool bar (its last item); prints its id.
open_customize() {
    xdotool mousemove --window "$main" 300 45 click 3
    sleep 0.4
    xdotool key Up Return
    local dialog
    dialog=$(wait_dialog)
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    echo "$dialog"
}

for lang in en ja; do
    use_lang $lang
    "$PROGRAM" &
    app=$!
    main=$(wait_window '^Torvina$')
    xdotool windowfocus --sync "$main"
    sleep 0.5
    dialog=$(open_customize)
    shot "customize_open_$lang" "$dialog"
    xdotool key Return
    wait_no_dialog
    shot "customize_after_enter_$lang" "$main"
    dialog=$(open_customize)
    shot "customize_buttons_$lang" "$dialog"
    # Alt+R: Reset asks before it changes the bar; No (Alt+N) leaves it.
    xdotool key alt+r
    sleep 0.5
    shot "customize_reset_question_$lang" root
    xdotool key alt+n
    sleep 0.3
    xdotool windowfocus --sync "$dialog"
    # Alt+N: New, a user tool bar, whose list is shown next.
    xdotool key alt+n
    sleep 0.5
    shot "customize_new_bar_$lang" "$dialog"
    xdotool key Escape
    wait_no_dialog
    end_app
done
