#!/usr/bin/env bash
# A day's time-lapse: the real program in Japanese lists a folder of 40 000 small JPEG frames
# (each showing its own number) and is driven with real input: the seek slider's groove is
# pressed at three quarters and near its end, and the arrow keys step on. Screenshots go to
# build/shots/long_*.png; the status bar and frame box show where the player stands.
source "$(dirname "$0")/common.sh"
start_x 1280x1024

frames=$SCRATCH/frames
mkdir -p "$frames"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=96x72:rate=25" -frames:v 40000 -q:v 5 \
    "$frames/%05d.jpg"
echo "frames made: $(find "$frames" -name '*.jpg' | wc -l)"

export LANG=ja_JP.UTF-8
"$BUILD_DIR/app/torvina" &
app=$!
main=$(wait_window "Torvina")

keys ctrl+o
picker=$(wait_dialog)
choose_folder "$picker" "$frames"
sleep 0.5
shot long_1_listed "$main"

# The seek slider's groove runs along the upper third of the view's bottom 30 pixels; its channel
# starts and ends 14 pixels in from the window's sides.
eval "$(xdotool getwindowgeometry --shell "$main")"
groove_y=$((Y + HEIGHT - 41))
channel=$((WIDTH - 28))
xdotool mousemove $((X + 14 + channel * 3 / 4)) "$groove_y" click 1
sleep 0.5
shot long_2_seeked_three_quarters "$main"
keys Right Right
sleep 0.3
shot long_3_two_on "$main"
xdotool mousemove $((X + WIDTH - 15)) "$groove_y" click 1
sleep 0.5
shot long_4_seeked_to_the_end "$main"
end_app
