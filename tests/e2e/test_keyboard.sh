# A person without a mouse, on a desktop with a window manager: keys alone pick
# the device, open the help, scroll and close it, and start the upload. Every
# key goes through XTEST to the window that has the focus; no pointer event is
# made at all.
source "$(dirname "$0")/lib.sh"

start_window_manager
simulated_outputs "Sim Out" "Sim Out 2"
write_sysex "$work/three.syx" 3 40

start_program --file "$work/three.syx"
id=$(wait_for_window "three version 0.0") || fail "no main window"
wait_for_focus "$id" || fail "the new window did not get the keyboard focus"
sleep 0.5

window_picture() { import -window "$1" rgb:- 2>/dev/null | md5sum; }

# The device list has the keys: Down picks the first device, Tab goes to update
# and on to Help, Return presses it.
press Down
press Tab Tab
press Return
help=$(wait_for_window " Arvella update help " 10) || fail "Return on Help did not show the help window"
wait_for_focus "$help" || fail "the help window did not get the keyboard focus"

# End and Home scroll its text. (The first picture is taken once the window
# has settled as the active one, so that only the text can differ.)
sleep 0.5
press Home
sleep 0.3
top=$(window_picture "$help")
press End
sleep 0.3
[ "$(window_picture "$help")" != "$top" ] || fail "End did not scroll the help text"
press Home
sleep 0.3
[ "$(window_picture "$help")" = "$top" ] || fail "Home did not scroll the help text back to its start"

# Escape closes it, and the keys are the main window's again, still on Help.
press Escape
wait_while 10 "Escape did not close the help window" is_visible "$help"
wait_for_focus "$id" || fail "the main window did not get the keys back after Escape"

# Space presses Help as well; Ctrl+W closes the help window too.
press space
wait_for_window " Arvella update help " 10 > /dev/null || fail "Space on Help did not show the help window"
wait_for_focus "$help" || fail "the help window did not get the keyboard focus again"
press ctrl+w
wait_while 10 "Ctrl+W did not close the help window" is_visible "$help"
wait_for_focus "$id" || fail "the main window did not get the keys back after Ctrl+W"

# Shift+Tab goes back to update, and Space starts the upload to the device picked.
[ -e "$BREVANE_MIDI_SIM/output-1.syx" ] && fail "something was sent before update was pressed"
press shift+Tab
press space
deadline=$(( $(date +%s) + 20 ))
until [ -s "$BREVANE_MIDI_SIM/output-1.log" ] && [ "$(wc -l < "$BREVANE_MIDI_SIM/output-1.log")" -ge 3 ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "Space on update did not send the file to the first device"
    sleep 0.1
done
cmp -s "$work/three.syx" "$BREVANE_MIDI_SIM/output-1.syx" || fail "the device did not get the file's bytes"
[ ! -e "$BREVANE_MIDI_SIM/output-2.syx" ] || fail "the second device got bytes"

request_close "$id"
wait_for_exit 15
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after a completed upload"
echo "keyboard alone: device picked, help opened, scrolled and closed, upload sent"
