#!/usr/bin/env bash
# Sourced by smoke.sh once the main window is up: runs one batch, started with
# Ctrl+O, through the real file dialog (in Japanese) on a Shift_JIS list with a
# blank line, answers 上書き to the question before a file saved earlier is replaced,
# watches the progress window stay up under the report, transient for the main
# window, and checks the files on the desktop.

list="$work/names.txt"
printf '山田\r\n佐藤\r\n\r\n鈴木\r\n' | iconv -f UTF-8 -t SHIFT_JIS >"$list"

# PNG in the format list: focus the name edit, Tab to the list, walk down.
xdotool mousemove $((win_x + 200)) $((win_y + 83)) click 1
sleep 0.2
xdotool key Tab
sleep 0.1
xdotool key Home Down
sleep 0.2

xdotool key ctrl+o

# The file dialog, titled in Japanese: its file-name field has the focus; type the list's path.
dialog_id=
for _ in $(seq 100); do
    dialog_id=$(xdotool search --onlyvisible --name '^開く$' 2>/dev/null | head -n1 || true)
    [[ -n "$dialog_id" ]] && break
    sleep 0.1
done
[[ -n "$dialog_id" ]] || fail "Ctrl+O did not open the file dialog 開く"
sleep 0.5
shot batch-dialog
xdotool windowfocus --sync "$dialog_id" 2>/dev/null || true
xdotool type --delay 20 "$list"
sleep 0.3
xdotool key Return

# 印鑑_山田.png is there from the save before: the run asks before it replaces it, and 上書き
# (Alt+O) replaces it.
wait_window '確認' box || fail "no overwrite question for 印鑑_山田.png before the batch"
shot batch-overwrite
answer_with alt+o || fail "the overwrite question did not take 上書き"

wait_window '情報' box || fail "no information box after the batch"
sleep 0.3
shot batch-report
# The progress window, named for what it is, is a dialog transient for the main window, which a
# window manager keeps above it.
progress_id=$(xdotool search --onlyvisible --name '^ファイルから生成の進行状況$' 2>/dev/null | head -n1 || true)
[[ -n "$progress_id" ]] || fail "the progress window closed before the report"
transient=$(xprop -id "$progress_id" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[[ -n "$transient" && $((transient)) == $((win_id)) ]] ||
    fail "the progress window is transient for '$transient', not the main window ($win_id)"
xprop -id "$progress_id" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "the progress window is no dialog: $(xprop -id "$progress_id" _NET_WM_WINDOW_TYPE)"
close_box '情報' || fail "the report did not close"
sleep 0.5
if xdotool search --onlyvisible --name '^ファイルから生成の進行状況$' >/dev/null 2>&1; then
    fail "the progress window stayed after the report"
fi

for name in 山田 佐藤 鈴木; do
    file="$HOME/Desktop/印鑑画像/印鑑_$name.png"
    [[ -s "$file" ]] || fail "the batch did not write $file"
    read -r kind height < <(identify -format '%m %h\n' "$file" | head -n1)
    [[ "$kind" == PNG && "$height" == 90 ]] || fail "$file is $kind, $height high"
done
if ls -A "$HOME/Desktop/印鑑画像" | grep -q '^\.inkan-'; then
    fail "the batch left a temporary file"
fi
echo "smoke: the batch wrote the seals of 山田, 佐藤 and 鈴木"
