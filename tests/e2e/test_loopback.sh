# The loopback test as a script and a user see it: a cable from an output to an
# input of the simulated folder, faithful or playing a cheap interface's fault.
# Every fault ends with 1 and the damaged messages told; a faithful cable with
# 0; the same line gives the same answer with a display and without one; the
# firmware itself is never sent; a test that cannot run ends with 2.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Loop Out" "Other Out"
printf 'Loop In\n' > "$BREVANE_MIDI_SIM/inputs.txt"

cable() {   # cable [FAULT]
    printf 'Loop Out\tLoop In%s\n' "${1:+	$1}" > "$BREVANE_MIDI_SIM/loopback.txt"
}

# loopback NAME EXPECTED_STATUS [env DISPLAY|nodisplay] ARGS...
loopback() {
    local name=$1 expected=$2 where=$3
    shift 3
    rm -f "$BREVANE_MIDI_SIM"/output-*
    set +e
    if [ "$where" = nodisplay ]; then
        timeout 60 env -u DISPLAY "$program" --loopback-test "$@" > "$work/stdout" 2> "$work/stderr"
    else
        timeout 60 "$program" --loopback-test "$@" > "$work/stdout" 2> "$work/stderr"
    fi
    exit_status=$?
    set -e
    echo "--- $name ($where): exit status $exit_status"
    cat "$work/stdout" "$work/stderr"
    [ "$exit_status" -eq "$expected" ] || fail "$name ($where): exit status $exit_status, expected $expected"
    # Whatever came of it, only test messages (F0 7D) went out.
    python3 - "$BREVANE_MIDI_SIM/output-1.syx" <<'PY' || fail "$name: something else than test messages was sent"
import sys, os
path = sys.argv[1]
data = open(path, "rb").read() if os.path.exists(path) else b""
starts = [i for i, b in enumerate(data) if b == 0xF0]
sys.exit(0 if all(data[i + 1] == 0x7D for i in starts) and len(starts) <= 7 else 1)
PY
    [ ! -e "$BREVANE_MIDI_SIM/output-2.syx" ] || fail "$name: something went to the other output"
}

verdict_is() {
    grep -qxF "result: $1" "$work/stdout" || fail "verdict is not \"$1\""
}

intact="this interface carried every test message intact"

# Faithful: 0, with and without a display, at MIDI 1.0 speed on the simulated wire.
cable
for where in display nodisplay; do
    BREVANE_MIDI_SIM_RATE=3125 loopback faithful 0 "$where" --outputname loop out --inputid 1
    verdict_is "$intact"
    [ "$(grep -c '^message ' "$work/stdout")" -eq 0 ] || fail "faithful: a message was reported"
done

# Each fault is caught, and the first damaged message is told.
while IFS='|' read -r fault damaged first; do
    cable "$fault"
    for where in display nodisplay; do
        loopback "$fault" 1 "$where" --outputid 1 --inputname Loop In
        verdict_is "$damaged of 7 test messages came back damaged: do not update through this interface"
        grep -m 1 '^message ' "$work/stdout" | grep -qF "$first" || fail "$fault: first report is not \"$first\""
    done
done <<ROWS
drop-every-256th|4|message 4 of 7, 504 bytes: came back damaged, 502 of 504 bytes, first different at byte 75 (0x16 sent, 0x1d came back)
cut-after-128|5|message 3 of 7, 131 bytes: came back cut short, 128 of 131 bytes
only-f0-f7|7|message 1 of 7, 9 bytes: came back damaged, 2 of 9 bytes, first different at byte 1 (0x7d sent, 0xf7 came back)
delay 1000|7|came back whole, but
ROWS

# An interface that only holds messages back passes at the rest it needs.
cable "delay 1000"
loopback "delay 1000 at --pause 1500" 0 nodisplay --outputid 1 --inputid 1 --pause 1500
verdict_is "$intact"

# Nothing connected: every message is missing.
rm -f "$BREVANE_MIDI_SIM/loopback.txt"
loopback "no cable" 1 nodisplay --outputid 1 --inputid 1
[ "$(grep -c 'did not come back$' "$work/stdout")" -eq 7 ] || fail "no cable: not every message reported missing"

# It cannot run: 2, the reason, nothing sent.
cable
while IFS='|' read -r name says args; do
    # shellcheck disable=SC2086
    loopback "$name" 2 nodisplay $args
    grep -qF -- "$says" "$work/stderr" || fail "$name: stderr does not say \"$says\""
    [ ! -s "$work/stdout" ] || fail "$name: wrote to standard output"
done <<ROWS
no input|the loopback test needs an input: --inputid N or --inputname NAME; the loopback test did not run|--outputid 1
no such input|No MIDI input device is named "Loop"|--outputid 1 --inputname Loop
ROWS

# --log: the record holds the verdict and every message's finding, the intact
# ones too; a test that cannot run says why there as well.
record="$work/loopback record.txt"
cable "cut-after-128"
loopback "record" 1 nodisplay --outputid 1 --inputid 1 --log "$record"
for said in "loopback: from output 1 \"Loop Out\" to input 1 \"Loop In\"" \
            "loopback: message 1 of 7, 9 bytes: came back intact" \
            "loopback: message 3 of 7, 131 bytes: came back cut short, 128 of 131 bytes" \
            "result: 5 of 7 test messages came back damaged: do not update through this interface" \
            "outcome: the loopback test failed; no firmware was sent" "exit status: 1" "== end of record"; do
    grep -qF -- "$said" "$record" || { cat "$record" >&2; fail "record: it lacks \"$said\""; }
done
[ "$(grep -c " loopback: message [0-9] of 7, " "$record")" -eq 7 ] || { cat "$record" >&2; fail "record: not one finding per message"; }
rm -f "$record"
loopback "record of a test that did not run" 2 nodisplay --outputid 1 --log "$record"
grep -qF "loopback: did not run: the loopback test needs an input" "$record" || { cat "$record" >&2; fail "record: no reason"; }
grep -qF "outcome: the loopback test did not run; nothing was sent" "$record" || { cat "$record" >&2; fail "record: no outcome"; }

# Another instance holds the lock (a window waiting for its user): 2.
start_program
wait_for_window "Arvella version 1.2 - R688" 20 > /dev/null || fail "the first instance shows no window"
loopback "another instance" 2 nodisplay --outputid 1 --inputid 1
grep -qF "another instance is running; the loopback test did not run" "$work/stderr" || fail "another instance: no reason"
echo "PASS"
