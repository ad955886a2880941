# An interface that stops taking data in the middle of an upload: the send
# gives up at its deadline, the run says so and ends with 1, never claiming the
# update completed; closing the window or a stop signal during such a send ends
# the run within 5 s.
source "$(dirname "$0")/lib.sh"

# stalled_outputs NAME N: one output that takes N bytes and no more.
stalled_outputs() {
    printf '%s\tstall %s\n' "$1" "$2" > "$BREVANE_MIDI_SIM/outputs.txt"
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# 40-byte messages: two go out whole, the third stalls after 20 of its bytes.
write_sysex "$work/file.syx" 6 40
stalled_outputs "Stuck Out" 100
# The stalled send's deadline: twice 40 bytes on a MIDI wire, and a second.
deadline_ms=1026

for mode in without with; do
    name="$mode display"
    rm -f "$BREVANE_MIDI_SIM"/output-1.*
    if [ "$mode" = without ]; then
        start_program_without_display --autoupdate --outputid 1 --file "$work/file.syx"
    else
        start_program --autoupdate --outputid 1 --file "$work/file.syx"
    fi
    wait_for_messages "$name" 2
    last_whole=$(now_ms)
    wait_for_exit 30
    took=$(( $(now_ms) - last_whole ))
    [ "$exit_status" -eq 1 ] || fail "$name: exit status $exit_status"

    # The rest after the last whole message, the stalled send's deadline and a
    # second, with half a second for this script's own polling.
    [ "$took" -le $(( 300 + deadline_ms + 1000 + 500 )) ] || fail "$name: ended $took ms after the last whole message"

    grep -qxF "status: Upload failed: the MIDI interface stopped taking data" "$work/stdout" \
        || fail "$name: no line says the interface stopped taking data"
    ! grep -qF "Update completed" "$work/stdout" || fail "$name: reported the update completed"
    [ "$(wc -l < "$BREVANE_MIDI_SIM/output-1.log")" -eq 2 ] || fail "$name: expected two whole messages"
    [ "$(stat -c %s "$BREVANE_MIDI_SIM/output-1.syx")" -eq 100 ] || fail "$name: the output took other than 100 bytes"
    cmp -n 100 "$work/file.syx" "$BREVANE_MIDI_SIM/output-1.syx" || fail "$name: sent bytes differ"
done

# A message long enough that its deadline lies well beyond 5 s (20000 bytes:
# about 13.8 s), held from its first byte: the window's close and the stop
# signal must not wait for that deadline.
write_sysex "$work/long.syx" 2 20000
stalled_outputs "Stuck Out" 0

for stop in close TERM; do
    for mode in without with; do
        [ "$stop" = close ] && [ "$mode" = without ] && continue
        name="$stop, $mode display"
        rm -f "$BREVANE_MIDI_SIM"/output-1.*
        if [ "$mode" = without ]; then
            start_program_without_display --autoupdate --outputid 1 --file "$work/long.syx"
        else
            start_program --autoupdate --outputid 1 --file "$work/long.syx"
            id=$(wait_for_window "long version 0.0") || fail "$name: no window"
        fi
        # The first send begins 2 s after the start, and then waits.
        sleep 3
        kill -0 "$pid" 2>/dev/null || fail "$name: ended before it was stopped"
        asked=$(now_ms)
        if [ "$stop" = close ]; then
            request_close "$id"
            expected=1
        else
            kill -TERM "$pid"
            expected=$(( 128 + $(kill -l TERM) ))
        fi
        wait_for_exit 5
        took=$(( $(now_ms) - asked ))
        [ "$exit_status" -eq "$expected" ] || fail "$name: exit status $exit_status, expected $expected"
        [ "$took" -lt 5000 ] || fail "$name: took $took ms to end"
        ! grep -qF "Update completed" "$work/stdout" || fail "$name: reported the update completed"
        if grep -qi 'killing thread' "$work/stderr"; then
            fail "$name: the upload thread was killed"
        fi
        [ ! -s "$BREVANE_MIDI_SIM/output-1.syx" ] || fail "$name: the stalled output took bytes"
    done
done
