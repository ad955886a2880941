# A device by its name: an auto-update goes to the output whose listed name the
# line gives (case ignored, never a part of a name), at the rest --pause asks
# for; a name that names no one device, or a --pause that cannot be kept, ends
# the run with 2 before one byte goes out, with a display and without one.
# Interactively the name selects the device in the window.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Port 1" "Port 10" "Twin" "Twin"
write_sysex "$work/good.syx" 3 24

while IFS='|' read -r name title args; do
    # shellcheck disable=SC2086
    refused "$name" "$title" $args
done <<ROWS
no such name|No MIDI output device is named "Port"|--autoupdate --outputname Port --file $work/good.syx
shared name|2 MIDI output devices are named "twin": give --outputid alone to choose one|--autoupdate --outputname twin --file $work/good.syx
another number|--outputname "Port 1" is MIDI output device 1, but --outputid says 2|--autoupdate --outputname Port 1 --outputid 2 --file $work/good.syx
no name|--outputname needs a device name|--autoupdate --outputname --file $work/good.syx
twice|--outputname is given more than once|--autoupdate --outputname Port 1 --outputname Port 1 --file $work/good.syx
short pause|--pause 200 is too short: the Arvella needs at least 300 ms after each message|--autoupdate --pause 200 --file $work/good.syx
pause not a number|--pause needs a whole number of milliseconds from 300 to 10000, not "fast"|--autoupdate --pause fast --file $work/good.syx
ROWS

# What matched, with the numbers; none matched: the whole list.
set +e
env -u DISPLAY "$program" --autoupdate --outputname twin > /dev/null 2> "$work/stderr"
set -e
grep -qF "3 Twin 4 Twin" "$work/stderr" || fail "the shared name's refusal does not list both devices"
set +e
env -u DISPLAY "$program" --autoupdate --outputname Port > /dev/null 2> "$work/stderr"
set -e
grep -qF "1 Port 1 2 Port 10 3 Twin 4 Twin 5 (Disconnected)" "$work/stderr" || fail "the unknown name's refusal does not list the devices"

# An interactive start with a pause it cannot keep opens no window: 2.
start_program --pause 20000
box=$(wait_for_window "--pause 20000 is too long: at most 10000 ms" 20) || fail "interactive --pause 20000: no box"
dismiss_box "$box"
wait_for_exit 15
[ "$exit_status" -eq 2 ] || fail "interactive --pause 20000: exit status $exit_status"

# Named in other letters, given as several arguments: device 2, not 1, at a rest of 500 ms.
rm -f "$BREVANE_MIDI_SIM"/output-*
set +e
timeout 30 env -u DISPLAY "$program" --autoupdate --outputname port 10 --pause 500 --file "$work/good.syx" \
    > "$work/stdout" 2> "$work/stderr"
exit_status=$?
set -e
[ "$exit_status" -eq 0 ] || fail "named upload: exit status $exit_status"
cmp "$work/good.syx" "$BREVANE_MIDI_SIM/output-2.syx" || fail "named upload: the bytes sent to Port 10 differ"
[ ! -e "$BREVANE_MIDI_SIM/output-1.syx" ] || fail "named upload: something went to Port 1"
[ "$(wc -l < "$BREVANE_MIDI_SIM/output-2.log")" -eq 3 ] || fail "named upload: expected three sends"
awk 'NR > 1 && $1 - last < 500 { print "gap of " $1 - last " ms"; bad = 1 } { last = $1 } END { exit bad }' \
    "$BREVANE_MIDI_SIM/output-2.log" || fail "the rests are shorter than --pause 500"
# The time left counts the longer rest: three messages of 24 bytes at 500 ms.
grep -qxF "progress: 33%, 0 min 02 s left" "$work/stdout" || fail "the time left does not count 500 ms rests"

# Interactively the name selects the device; nothing goes out without a click.
rm -f "$BREVANE_MIDI_SIM"/output-* "$BREVANE_MIDI_SIM/events.log"
start_program --outputname PORT 10
id=$(wait_for_window "Arvella version 1.2 - R688") || fail "interactive: no main window"
grep -qxF "open output 2" "$BREVANE_MIDI_SIM/events.log" || fail "interactive: Port 10 was not opened"
grep -qF "open output 1" "$BREVANE_MIDI_SIM/events.log" && fail "interactive: Port 1 was opened"
request_close "$id"
wait_for_exit 15
[ "$exit_status" -eq 0 ] || fail "interactive: exit status $exit_status"
nothing_sent "interactive"

# Letters in any case by Unicode's rules, whatever locale the script runs in.
simulated_outputs "Port 1" "Ärvella Straße" "Σίσυφος"
for row in "2|ärvella straße" "2|ÄRVELLA STRAßE" "3|σίσυφος" "3|ΣΊΣΥΦΟΣ"; do
    k=${row%%|*}
    name=${row#*|}
    rm -f "$BREVANE_MIDI_SIM"/output-*
    set +e
    LC_ALL=C timeout 30 env -u DISPLAY "$program" --autoupdate --outputname $name --file "$work/good.syx" \
        > "$work/stdout" 2> "$work/stderr"
    exit_status=$?
    set -e
    [ "$exit_status" -eq 0 ] || fail "--outputname $name: exit status $exit_status"
    cmp "$work/good.syx" "$BREVANE_MIDI_SIM/output-$k.syx" || fail "--outputname $name: not sent to device $k"
done
