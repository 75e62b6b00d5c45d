#!/usr/bin/env bash
# Runs the standalone app on its own virtual display, takes screenshots of its editor and checks
# them at known pixels: the editor alone, then with each panel open (preset browser, save-as
# dialog, about panel, value entry), and after Tab and Return in the value box. A second display
# 1000 pixels wide checks that the first editor opens at 0.8 of the screen's width. Pictures go to
# the folder given.
#
#   standalone-screenshots.sh <app> <picture folder>
#
# Coordinates are the editor's own, at 850 x 390 (the wrapper may put its input notice above it).
set -u
app="$1"
out="$2"
mkdir -p "$out"

if [ "${QUILLARO_INSIDE_DISPLAY:-}" != "1" ]; then
    status=0
    QUILLARO_INSIDE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$app" "$out" || status=1
    QUILLARO_INSIDE_DISPLAY=1 QUILLARO_SCREEN_WIDTH=1000 xvfb-run -a -s "-screen 0 1000x800x24" "$0" "$app" "$out" || status=1
    exit $status
fi

home=$(mktemp -d)
failures=0
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every wait below ends as soon as what it waits for shows; only what never shows meets this
# limit, so a slow or busy machine changes no result.
patience=60

# Starts the app and waits for its window.
start_app() {
    HOME="$home" "$app" >"$home/app.log" 2>&1 &
    app_pid=$!
    window=""
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        window=$(xdotool search --onlyvisible --name "ORVANE Quillaro" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: no window of the standalone app"
    cat "$home/app.log"
    exit 1
}

stop_app() {
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

start_app

# The wrapper's own window frame (without a window manager it draws its title bar and a border
# of this width).
border=1

# Window position and size on the screen.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
}

if [ "${QUILLARO_SCREEN_WIDTH:-}" = "1000" ]; then
    deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        geometry
        [ "$win_w" = $((800 + 2 * border)) ] && break
        sleep 0.1
    done
    # 0.8 x 1000 wide, at the design's aspect: 800 x 367 (the notice may add to the height only).
    [ "$win_w" = $((800 + 2 * border)) ] || fail "window width on a 1000-pixel screen: $win_w"
    [ "$win_h" -ge $((367 + 2 * border)) ] || fail "window height on a 1000-pixel screen: $win_h"
    import -window root "$out/Standalone-Screen1000.png"
    stop_app
    exit $((failures > 0))
fi

# The editor's top-left on the screen: it fills the window's width inside the border and sits at
# its bottom.
editor_origin() {
    geometry
    ed_x=$((win_x + border))
    ed_y=$((win_y + win_h - border - 390))
}

# "r,g,b" of the editor pixel (x, y) in a screenshot.
pixel() {
    convert "$1" -format "%[fx:round(255*p{$((ed_x + $2)),$((ed_y + $3))}.r)],%[fx:round(255*p{$((ed_x + $2)),$((ed_y + $3))}.g)],%[fx:round(255*p{$((ed_x + $2)),$((ed_y + $3))}.b)]" info:
}

# Whether the editor pixel (x, y) is within 3 of r,g,b in every channel.
near() {
    local actual
    actual=$(pixel "$1" "$2" "$3")
    local IFS=,
    read -r ar ag ab <<<"$actual"
    local d1=$((ar - $4)) d2=$((ag - $5)) d3=$((ab - $6))
    [ ${d1#-} -le 3 ] && [ ${d2#-} -le 3 ] && [ ${d3#-} -le 3 ] && return 0
    echo "  pixel ($2, $3) is $actual, expected $4,$5,$6"
    return 1
}

# Screenshot into $1 once the editor pixel (x, y) is within 3 of r,g,b.
shoot_when() {
    local file="$1" x="$2" y="$3" r="$4" g="$5" b="$6"
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        editor_origin
        import -window root "$file"
        near "$file" "$x" "$y" "$r" "$g" "$b" >/dev/null && return 0
        sleep 0.1
    done
    near "$file" "$x" "$y" "$r" "$g" "$b"
    return 1
}

# Screenshot into $1 once the editor pixel (x, y) is no longer within 3 of r,g,b.
shoot_unless() {
    local file="$1" x="$2" y="$3" r="$4" g="$5" b="$6"
    local deadline=$((SECONDS + patience))
    while [ "$SECONDS" -lt "$deadline" ]; do
        editor_origin
        import -window root "$file"
        near "$file" "$x" "$y" "$r" "$g" "$b" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

click() {  # editor coordinates, button (1 left, 3 right)
    editor_origin
    xdotool mousemove "$((ed_x + $1))" "$((ed_y + $2))" click "${3:-1}"
}

editor_checks() {
    local file="$1"
    near "$file" 137 36 29 29 29 || fail "header background in $file"
    near "$file" 2 38 77 58 23 || fail "LFO A gradient in $file"
    near "$file" 276 38 23 62 75 || fail "EQ gradient in $file"
    near "$file" 577 38 77 66 23 || fail "LFO B gradient in $file"
    near "$file" 273 200 29 29 29 || fail "seam at 273 in $file"
    near "$file" 274 200 29 29 29 || fail "seam at 274 in $file"
}

# The editor itself, 850 x 390.
shot="$out/Standalone-Editor.png"
shoot_when "$shot" 2 38 77 58 23 || fail "the editor did not appear"
geometry
[ "$win_w" = $((850 + 2 * border)) ] || fail "window width $win_w"
[ "$win_h" -ge $((390 + 2 * border)) ] || fail "window height $win_h"
editor_checks "$shot"

# Screenshot into $1 once the editor pixel (x, y) differs from what it was in $2.
shoot_changed() {
    local file="$1" before="$2" x="$3" y="$4"
    local IFS=,
    read -r r g b <<<"$(pixel "$before" "$x" "$y")"
    unset IFS
    shoot_unless "$file" "$x" "$y" "$r" "$g" "$b"
}

editor_shot="$shot"

# The preset browser: a click on the preset name in the header's middle.
click 423 18
shot="$out/Standalone-PresetBrowser.png"
shoot_changed "$shot" "$editor_shot" 425 200 || fail "the preset browser did not open"

# The save-as dialog: the browser's "SAVE AS" button.
browser_shot="$shot"
click 325 367
shot="$out/Standalone-SaveAsDialog.png"
shoot_changed "$shot" "$browser_shot" 425 200 || fail "the save-as dialog did not open"
stop_app

# A panel opened in a freshly started app by a click at (x, y) with a button (1 left, 3 right).
panel_shot() {
    local name="$1" x="$2" y="$3" button="$4"
    start_app
    shoot_when "$home/editor.png" 2 38 77 58 23 || fail "the editor did not appear again"
    click "$x" "$y" "$button"
    shoot_changed "$out/Standalone-$name.png" "$home/editor.png" 425 200 || fail "$name did not open"
    stop_app
}

panel_shot AboutPanel 20 18 1   # the product logo
panel_shot ValueEntry 424 92 3  # a right-click on the crossover

# Keys in the crossover's value box stay in it: Tab takes the focus to its second field, not to the
# window's "Options" button, and Return there writes the value and closes the box instead of
# opening the Options menu.
start_app
shoot_when "$home/editor.png" 2 38 77 58 23 || fail "the editor did not appear again"
click 424 92 3
shoot_changed "$home/box.png" "$home/editor.png" 425 200 || fail "the value box did not open"
xdotool key Tab
xdotool type 5000
xdotool key Return
IFS=, read -r r g b <<<"$(pixel "$home/editor.png" 425 200)"
shoot_when "$out/Standalone-ValueEntryTab.png" 425 200 "$r" "$g" "$b" || fail "Tab, 5000 and Return left the value box open"
[ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -eq 1 ] || fail "a window of the app's opened (the Options menu)"
stop_app

echo "$failures failures"
[ "$failures" -eq 0 ]
