#!/usr/bin/env bash
# Starts the real program on a virtual X display, types a surname with
# xdotool, presses Enter and checks that the preview shows red ink; then
# saves in each format and checks the files on the (temporary) desktop.
# Usage: smoke.sh path/to/inkan [screenshot-dir]
set -euo pipefail

bin=$(realpath "$1")
shots=${2:-}
work=$(mktemp -d)
app_pid=
xvfb_pid=

cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: FAILED: $*" >&2
    if [[ -f "$work/inkan.log" ]]; then
        echo "--- program output ---" >&2
        cat "$work/inkan.log" >&2
    fi
    exit 1
}

# A home of its own, so the desktop folder is a fresh one.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LANG=C.UTF-8 LC_ALL=C.UTF-8

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$bin" >"$work/inkan.log" 2>&1 &
app_pid=$!

# Waits for the top-level window titled $1 and sets $2_id, $2_x, $2_y, $2_w
# and $2_h to its geometry. Fails when the program has ended.
wait_window() {
    local id=
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
        [[ -n "$id" ]] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
        sleep 0.1
    done
    [[ -n "$id" ]] || return 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    printf -v "$2_id" %s "$id"
    printf -v "$2_x" %s "$X"
    printf -v "$2_y" %s "$Y"
    printf -v "$2_w" %s "$WIDTH"
    printf -v "$2_h" %s "$HEIGHT"
}

# Closes the box titled $1, found with `wait_window "$1" box`, with Enter and
# waits until it is gone.
close_box() {
    xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h / 2))
    sleep 0.2
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Answers the question box 確認 with the button whose key is $1 (alt+y for はい; いいえ is the
# default), and waits until it is gone.
answer_with() {
    wait_window '確認' box || return 1
    xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h / 2))
    sleep 0.2
    xdotool key "$1"
    for _ in $(seq 50); do
        xdotool search --name '^確認$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

answer_yes() {
    answer_with alt+y
}

wait_window '印鑑画像作成' win || fail "the window 印鑑画像作成 did not appear"
sleep 0.5
wait_window '印鑑画像作成' win
[[ "$win_w" == 370 && "$win_h" == 347 ]] || fail "window is ${win_w}x${win_h}, not 370x347"

# Without a window manager the keyboard follows the pointer: rest it on the
# window, then give the window the focus.
xdotool mousemove $((win_x + 10)) $((win_y + 60))
xdotool windowfocus --sync "$win_id" || true
sleep 0.3

xdotool type --delay 150 '山田'
sleep 0.3
xdotool key Return
sleep 1

shot() {
    import -window root "$work/$1.png"
    [[ -n "$shots" ]] && mkdir -p "$shots" && cp "$work/$1.png" "$shots/"
    true
}

# Fraction of strongly red pixels in a rectangle of the last screenshot.
red_fraction() {
    convert "$work/$1.png" -crop "$2" +repage \
        -fx '(r>0.7 && g<0.4 && b<0.4) ? 1 : 0' -format '%[fx:mean]' info:
}

shot created
preview="100x89+$((win_x + 102 + 32))+$((win_y + 119 + 12))"
red=$(red_fraction created "$preview")
echo "smoke: red ink in the preview: $red"
awk -v r="$red" 'BEGIN { exit !(r > 0.02) }' || fail "no red seal in the preview (fraction $red)"

# The area around the preview stays free of red.
label=$(red_fraction created "60x19+$((win_x + 22))+$((win_y + 121))")
awk -v r="$label" 'BEGIN { exit !(r == 0) }' || fail "red outside the preview"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

if [[ -x "$(dirname "$0")/smoke_save.sh" ]]; then
    # shellcheck source=/dev/null
    source "$(dirname "$0")/smoke_save.sh"
fi

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

if [[ -x "$(dirname "$0")/smoke_button.sh" ]]; then
    # shellcheck source=/dev/null
    source "$(dirname "$0")/smoke_button.sh"
fi

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

if [[ -x "$(dirname "$0")/smoke_batch.sh" ]]; then
    # shellcheck source=/dev/null
    source "$(dirname "$0")/smoke_batch.sh"
fi

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "smoke: passed"
