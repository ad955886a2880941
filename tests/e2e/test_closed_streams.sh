# A script that closes the program's standard streams still gets a whole
# upload and an exit status it can trust, and no line meant for it lands in a
# file the program opened (the single-instance lock, say) or in the event loop.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Sim Out"
write_sysex "$work/file.syx" 3 40
sent="$BREVANE_MIDI_SIM/output-1.syx"

# Each redirection as the shell applies it to the program, with and without a display.
for closed in '<&- >&-' '>&-' '2>&-'; do
    for mode in without with; do
        name="$closed, $mode display"
        rm -f "$sent" "$BREVANE_MIDI_SIM/output-1.log"
        rm -rf "$BREVANE_LOCK_DIR" && mkdir -p "$BREVANE_LOCK_DIR"
        unset_display=""
        [ "$mode" = without ] && unset_display="-u DISPLAY"
        set +e
        # shellcheck disable=SC2086
        eval "timeout 60 env $unset_display \"\$program\" --autoupdate --outputid 1 --file \"\$work/file.syx\" $closed" \
            > /dev/null 2> "$work/stderr"
        exit_status=$?
        set -e
        [ "$exit_status" -eq 0 ] || fail "$name: exit status $exit_status"
        cmp "$work/file.syx" "$sent" || fail "$name: sent bytes differ from the file"
        if grep -rqaE '^(status|progress|image):' "$BREVANE_LOCK_DIR"; then
            fail "$name: script lines in the lock file: $(grep -rha '' "$BREVANE_LOCK_DIR" | head -n 3)"
        fi
    done
done

# A run that fails says so by its status alone when nobody hears it.
set +e
timeout 60 env -u DISPLAY "$program" --autoupdate --outputid 1 --file "$work/missing.syx" <&- >&- 2>&-
exit_status=$?
set -e
[ "$exit_status" -eq 2 ] || fail "missing file with every stream closed: exit status $exit_status"
