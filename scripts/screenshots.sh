#!/usr/bin/env bash
# Starts the real game (Release build) on a virtual 1280 x 1024 X display at twice the density, plays a
# little and writes what it shows into docs/: the main window before and after a few rolls, the About
# window over it and the Help window. The README shows these pictures and the software-centre data
# names them. The clock is fixed for each roll, so the same rolls come out every time.
# Usage: scripts/screenshots.sh [folder]   (docs/ by default; SCALE=1 for the ordinary density)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
scale=${SCALE:-2}
scripts/deps.sh build screenshot
cmake --preset release >/dev/null
cmake --build --preset release --target Tarvik -j "$(nproc)"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The display picks a free number and writes it once it accepts clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The random source is seeded from the clock at every roll: each roll gets its own fixed time.
clock="$work/clock"
set_clock() { echo "2026-12-16 $1" >"$clock.new" && mv "$clock.new" "$clock"; }
set_clock "12:00:00.0005"

# The Help window shows a help file with a picture, as players' help files have them: the game's own
# text with the dice of a roll under its title, stored as a word processor stores a bitmap (a
# BMP without its 14-byte file header is a packed DIB). The game reads Readme.rtf from its folder.
help_folder="$work/help"
mkdir -p "$help_folder"
python3 - resources/Readme.rtf resources/dice/K5.bmp resources/dice/K4.bmp >"$help_folder/Readme.rtf" <<'EOF'
import sys
rtf = open(sys.argv[1], "rb").read()
dice = b"".join(b"{\\pict\\dibitmap0\\picw64\\pich64\\picwgoal720\\pichgoal720 " +
                open(path, "rb").read()[14:].hex().encode() + b"}\\~" for path in sys.argv[2:])
rules = rtf.index(b"\\pard\\sb120\\sa80")  # the first heading, after the title
sys.stdout.buffer.write(rtf[:rules] + b"\\pard\\qc\\sa120 " + dice + b"\\par\n" + rtf[rules:])
EOF
program="$PWD/build/release/app/Tarvik"
faketime_library=$(dpkg-query -L libfaketime | grep '/libfaketimeMT\.so\.1$' | head -n1)
(
  cd "$help_folder"
  exec env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" TZ=UTC LD_PRELOAD="$faketime_library" \
    FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$program"
) &
pids+=($!)

window_of() { xdotool search --sync --onlyvisible --name "$1" | head -n1; }
main=$(window_of '^Игра "Тарвик"$')
settle() { sleep 0.7; }
settle
eval "$(xdotool getwindowgeometry --shell "$main")"
# Controls sit where the layout puts them in the client area under the menu bar; that area ends with
# the message area (top 168, height 54). Layout pixels are `scale` screen pixels each way.
left=$X top=$((Y + HEIGHT - 222 * scale))
click() { xdotool mousemove $((left + $1 * scale)) $((top + $2 * scale)) click 1; sleep 0.3; }
type_into() { click "$1" "$2"; xdotool key ctrl+a; xdotool type "$3"; }
shot() { /usr/bin/import -window "$1" "$out/$2.png"; echo "$out/$2.png"; }
# The root window's part under a window: what lies over it is in the picture too.
shot_over() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2.png"
  echo "$out/$2.png"
}

mkdir -p "$out"
shot "$main" main-window

click 284 140               # "Новая игра"
type_into 300 43 8          # the number
type_into 300 83 100        # the bet
for time in 12:00:01.2345 12:00:07.8905 12:00:13.5555; do
  set_clock "$time"
  click 84 140              # "Бросить кости"
done
click 300 43                # the focus back to a field, off the button
settle
shot "$main" main-after-rolls

menu_y=$((Y + 8 * scale))
xdotool mousemove $((X + 60 * scale)) $menu_y click 1; sleep 0.5   # "Помощь"
xdotool key Down Down Return
about=$(window_of '^About$')
settle
# The About window over the game table, as the player sees it.
shot_over "$main" about
xdotool key Escape; sleep 0.3

xdotool mousemove $((X + 60 * scale)) $menu_y click 1; sleep 0.5
xdotool key Down Return
help=$(window_of '^Help$')
settle
# The text cursor blinks; with the focus on another window it is not drawn at all.
xdotool windowfocus "$main"
settle
shot "$help" help
