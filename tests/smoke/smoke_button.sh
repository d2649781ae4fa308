#!/usr/bin/env bash
# Sourced by smoke.sh once the main window is up: presses the save button with
# the real pointer, holds it, drags out and back in, releases outside and
# inside, and reads the pixels of screenshots: the rounded outline, the
# caption one pixel further right and down while pressed, the unpressed look
# after dragging out, and the save command running only on a release inside
# (its information box is the sign that it ran).

# The save button's top-left corner on the screen, and its size.
bx=$((win_x + 195))
by=$((win_y + 300))
bw=146
bh=32

# The colour of one pixel of a screenshot, as RRGGBB.
pixel() {
    convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr "A-F" "a-f"
}

# The inside of the button, away from its outline, moved by $2 pixels right
# and down, cut out of screenshot $1 into $1-inside$2.png.
inside() {
    convert "$work/$1.png" -crop "$((bw - 8))x$((bh - 8))+$((bx + 3 + $2))+$((by + 3 + $2))" \
        +repage "$work/$1-inside$2.png"
}

# How many pixels two cut-outs differ in.
differ() {
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [[ "$got" == "$4" ]] || fail "$1: pixel ($2, $3) is $got, not $4 ($5)"
}

# Waits up to $2 tenths of a second for a box titled $1; true when one came.
box_appears() {
    for _ in $(seq "$2"); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Closes the box titled $1 with Enter and waits until it is gone.
close_info_box() {
    wait_window "$1" box || fail "no box $1"
    close_box "$1" || fail "the box $1 did not close"
}

center_x=$((bx + bw / 2))
center_y=$((by + bh / 2))
out_x=$center_x
out_y=$((by + bh + 40))

xdotool mousemove "$center_x" "$center_y"
sleep 0.3
shot button-up

# The outline: one pixel of 757575, corners cut as diameter 7 cuts them, the
# window's own colour outside the corners, the flat ground inside.
expect_pixel button-up "$bx" "$by" f0f0f0 "outside the top-left corner"
expect_pixel button-up $((bx + 1)) "$by" f0f0f0 "outside the top-left corner"
expect_pixel button-up $((bx + 2)) "$by" 757575 "top-left corner"
expect_pixel button-up $((bx + 1)) $((by + 1)) 757575 "top-left corner"
expect_pixel button-up "$bx" $((by + 2)) 757575 "top-left corner"
expect_pixel button-up $((bx + 2)) $((by + 1)) e6e6e6 "inside the top-left corner"
expect_pixel button-up $((bx + 20)) "$by" 757575 "top edge"
expect_pixel button-up $((bx + 20)) $((by + 1)) e6e6e6 "below the top edge"
expect_pixel button-up "$bx" $((by + 16)) 757575 "left edge"
expect_pixel button-up $((bx + 1)) $((by + 16)) e6e6e6 "right of the left edge"
expect_pixel button-up $((bx + bw - 1)) $((by + bh - 1)) f0f0f0 "outside the bottom-right corner"
expect_pixel button-up $((bx + bw - 3)) $((by + bh - 1)) 757575 "bottom-right corner"
expect_pixel button-up $((bx + bw - 2)) $((by + bh - 2)) 757575 "bottom-right corner"
expect_pixel button-up $((bx + bw - 1)) $((by + bh - 3)) 757575 "bottom-right corner"
echo "smoke: the save button's outline is exact"

xdotool mousedown 1
sleep 0.3
shot button-pressed
inside button-up 0
inside button-pressed 0
inside button-pressed 1
[[ $(differ button-pressed-inside0 button-up-inside0) != 0 ]] || fail "the pressed button looks the same"
[[ $(differ button-pressed-inside1 button-up-inside0) == 0 ]] ||
    fail "pressed, the caption is not one pixel further right and down"
expect_pixel button-pressed $((bx + 2)) "$by" 757575 "the outline stays while pressed"
echo "smoke: pressed, the caption moved one pixel right and down"

xdotool mousemove "$out_x" "$out_y"
sleep 0.3
shot button-dragged-out
inside button-dragged-out 0
[[ $(differ button-dragged-out-inside0 button-up-inside0) == 0 ]] ||
    fail "dragged out with the button held, it still looks pressed"
echo "smoke: dragged out, the button looks unpressed"

xdotool mousemove "$center_x" "$center_y"
sleep 0.3
shot button-back-in
inside button-back-in 1
[[ $(differ button-back-in-inside1 button-up-inside0) == 0 ]] ||
    fail "dragged back in with the button held, it does not look pressed"
echo "smoke: back in, the button looks pressed again"

xdotool mousemove "$out_x" "$out_y"
sleep 0.3
xdotool mouseup 1
if box_appears '情報' 15 || box_appears '確認' 1 || box_appears 'エラー' 1; then
    fail "released outside the button, the save command ran"
fi
shot button-released-outside
inside button-released-outside 0
[[ $(differ button-released-outside-inside0 button-up-inside0) == 0 ]] ||
    fail "released outside, the button still looks pressed"
echo "smoke: released outside, nothing ran"

xdotool mousemove "$center_x" "$center_y"
sleep 0.2
xdotool click 1
# The file is there from the saves before: the command asks before it replaces it.
box_appears '確認' 50 || fail "released inside the button, the save command did not run"
answer_yes || fail "the overwrite question did not take はい"
close_info_box '情報'
echo "smoke: released inside, the save command ran"

# The clicked button kept the focus: Enter clicks it again.
xdotool mousemove "$center_x" "$center_y"
sleep 0.5
xdotool key Return
box_appears '確認' 50 || fail "Enter after the click did not run the save command again"
answer_yes || fail "the overwrite question did not take はい"
close_info_box '情報'
echo "smoke: Enter clicked the focused button again"
