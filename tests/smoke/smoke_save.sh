#!/usr/bin/env bash
# Sourced by smoke.sh once the seal of 山田 is in the preview: saves it in each
# format, through the real button or (for PNG) with Ctrl+S, then copies it to
# the clipboard through the preview's context menu and again with Ctrl+Shift+C.

desktop="$HOME/Desktop/印鑑画像"
formats=(JPG PNG BMP)
for i in 0 1 2; do
    format=${formats[$i]}
    ext=$(tr 'A-Z' 'a-z' <<<"$format")
    # Focus the name edit, Tab to the format list, walk down to the format.
    xdotool mousemove $((win_x + 200)) $((win_y + 83)) click 1
    sleep 0.2
    xdotool key Tab
    sleep 0.1
    xdotool key Home
    for _ in $(seq "$i"); do xdotool key Down; done
    sleep 0.2
    if [[ $format == PNG ]]; then
        xdotool key ctrl+s
    else
        xdotool mousemove $((win_x + 195 + 73)) $((win_y + 300 + 16)) click 1
    fi
    wait_window '情報' box || fail "no information box after saving $format"
    shot "saved-$ext"
    close_box '情報' || fail "the information box did not close"
    file="$desktop/印鑑_山田.$ext"
    [[ -s "$file" ]] || fail "$file was not written"
    read -r kind height < <(identify -format '%m %h\n' "$file" | head -n1)
    case $ext in
        jpg) expected=JPEG ;;
        png) expected=PNG ;;
        bmp) expected=BMP3 ;; # plain 40-byte information header
    esac
    [[ "$kind" == "$expected" && "$height" == 90 ]] || fail "$file is $kind, $height high"
    echo "smoke: saved $file ($kind, $height high)"
done

# Copy through the preview's context menu, then paste as another program would.
xdotool mousemove $((win_x + 102 + 50)) $((win_y + 119 + 50)) click 3
sleep 0.5
shot menu
xdotool key Down Return
sleep 0.5
xclip -selection clipboard -t TARGETS -o >"$work/targets" 2>/dev/null || true
grep -q '^image/png$' "$work/targets" || fail "the clipboard offers no image (targets: $(tr '\n' ' ' <"$work/targets"))"
xclip -selection clipboard -t image/png -o >"$work/pasted.png"
read -r pasted_height < <(identify -format '%h\n' "$work/pasted.png" | head -n1)
[[ "$pasted_height" == 90 ]] || fail "the pasted seal is $pasted_height high"
echo "smoke: pasted the seal from the clipboard"

# The same with the keyboard, after the clipboard was given other text.
printf 'other' | xclip -selection clipboard
sleep 0.3
xdotool mousemove $((win_x + 10)) $((win_y + 60))
xdotool key ctrl+shift+c
sleep 0.5
xclip -selection clipboard -t TARGETS -o >"$work/targets" 2>/dev/null || true
grep -q '^image/png$' "$work/targets" || fail "Ctrl+Shift+C put no image on the clipboard"
echo "smoke: Ctrl+Shift+C copied the seal"
