# What a desktop reads of the main window: the class its menu entry names, the
# program's icon, and a fixed size that the window manager keeps.
source "$(dirname "$0")/lib.sh"

resources="$(dirname "$0")/../../app/resources"
start_window_manager
simulated_outputs "Sim Out"

start_program
id=$(wait_for_window "Arvella version 1.2 - R688") || fail "no main window"
sleep 0.5

# A dock pairs the window with the entry that started it by WM_CLASS.
wm_class=$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "\([^"]*\)"$/\2/p')
[ -n "$wm_class" ] || fail "the window has no WM_CLASS: $(xprop -id "$id" WM_CLASS)"
for entry in brevane.desktop brevane-open.desktop; do
    grep -qx "StartupWMClass=$wm_class" "$resources/$entry" || fail "$entry does not name the window's class \"$wm_class\""
done

# The program's own icon, for task bars and window switchers.
icon=$(xprop -id "$id" -notype 32c _NET_WM_ICON)
grep -q '^_NET_WM_ICON = 64, 64,' <<< "$icon" || fail "no 64 x 64 icon on the window: ${icon:0:200}"

# The size hints say 650 x 400 and no other size, and the window manager keeps it.
hints=$(xprop -id "$id" WM_NORMAL_HINTS)
grep -q 'minimum size: 650 by 400' <<< "$hints" || fail "no minimum size of 650 x 400: $hints"
grep -q 'maximum size: 650 by 400' <<< "$hints" || fail "no maximum size of 650 x 400: $hints"

xdotool windowsize "$id" 900 700
sleep 1
nudge_program
size=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
[ "$size" = "650x400" ] || fail "a resize request made the window $size"

request_close "$id"
wait_for_exit 10
echo "class \"$wm_class\", icon 64 x 64, held at 650 x 400"
