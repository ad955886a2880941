# The computer is kept awake while an upload sends: a logind sleep inhibitor
# (sleep:idle, block) on the system bus from the first message on, gone after a
# completed, a failed and a stopped run. Without one to be had the upload goes
# ahead, and says once that the computer may sleep. A private bus and
# python-dbusmock's logind stand in for the system's.
source "$(dirname "$0")/lib.sh"

bus=""
mock=""
stop_bus() {
    local p
    for p in "$mock" "$bus"; do
        if [ -n "$p" ]; then
            kill "$p" 2>/dev/null || true
            wait "$p" 2>/dev/null || true
        fi
    done
    mock=""
    bus=""
}
trap 'stop_bus; cleanup' EXIT

dbus-daemon --session --nofork --nopidfile --print-address=3 3> "$work/bus-address" 2> "$work/bus.log" &
bus=$!
wait_until 20 "the private bus did not start" [ -s "$work/bus-address" ]
export DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/bus-address")

/usr/bin/python3 -m dbusmock --system --template logind > "$work/mock.log" 2>&1 &
mock=$!

# inhibitors: what logind's ListInhibitors answers, one "what who why mode" line each.
inhibitors() {
    dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.login1 \
        /org/freedesktop/login1 org.freedesktop.login1.Manager.ListInhibitors \
        | awk '/struct {/ { n = 0; line = "" } /string "/ { sub(/^ *string "/, ""); sub(/"$/, ""); line = line (n++ ? "|" : "") $0 }
               /}/ && line != "" { print line; line = "" }'
}

deadline=$(( $(date +%s) + 20 ))
until inhibitors > /dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || { cat "$work/mock.log" >&2; fail "the logind mock did not come up"; }
    sleep 0.1
done

simulated_outputs "Sim Out"
# At MIDI speed, so that each message takes its time on the wire.
export BREVANE_MIDI_SIM_RATE=3125
write_sysex "$work/fw.syx" 12 200
record="$work/record.txt"
why="Updating the Arvella's firmware: the device must not lose power or data"

pipes_of() {
    ls -l "/proc/$1/fd" 2>/dev/null | grep -o 'pipe:\[[0-9]*\]' | sort -u
}

# held NAME: while the upload sends, exactly our entry is there, in block mode.
held() {
    local list
    list=$(inhibitors)
    [ "$list" = "sleep:idle|Brevane|$why|block" ] || fail "$1: while sending, logind lists: ${list:-nothing}"
    # The entry is ours: the program holds the other end of logind's pipe.
    local shared
    shared=$(comm -12 <(pipes_of "$mock") <(pipes_of "$pid"))
    [ -n "$shared" ] || fail "$1: the program holds no end of logind's inhibitor"
}

# let_go NAME: no entry is left.
let_go() {
    local list
    list=$(inhibitors)
    [ -z "$list" ] || fail "$1: after the run, logind still lists: $list"
}

# Completed: held from the first message (not during the 2 s before it) to the power-cycle hint.
rm -f "$record"
start_program_without_display --autoupdate --log "$record" --file "$work/fw.syx"
wait_until 20 "completed: the upload never started" grep -qs "^status: Uploading firmware" "$work/stdout"
before=$(inhibitors)
if [ ! -s "$BREVANE_MIDI_SIM/output-1.log" ]; then
    [ -z "$before" ] || fail "completed: held before the first message: $before"
fi
wait_for_messages "completed" 2
held "completed"
wait_for_exit 60
[ "$exit_status" -eq 0 ] || fail "completed: exit status $exit_status"
let_go "completed"
cmp "$work/fw.syx" "$BREVANE_MIDI_SIM/output-1.syx" || fail "completed: sent bytes differ"
grep -qF "sleep: the computer is kept awake by a logind inhibitor (sleep:idle, block) from the first message on" "$record" \
    || { cat "$record" >&2; fail "completed: the record does not say the computer was kept awake"; }
# Let go after the hint, and before the record's end.
awk '/status: Please turn power off and on again/ { hint = NR } /sleep: the computer may sleep again/ { go = NR }
     END { exit !(hint && go) }' "$record" || { cat "$record" >&2; fail "completed: the record does not say it let go"; }
! grep -q "may sleep" "$work/stderr" || fail "completed: standard error says: $(cat "$work/stderr")"

# Failed: the device unplugged half-way.
rm -f "$BREVANE_MIDI_SIM"/output-1.*
start_program_without_display --autoupdate --file "$work/fw.syx"
wait_for_messages "device lost" 2
held "device lost"
simulated_outputs "Other Port"
wait_for_exit 20
[ "$exit_status" -eq 1 ] || fail "device lost: exit status $exit_status"
let_go "device lost"
simulated_outputs "Sim Out"

# Stopped: the window closed, and SIGTERM.
rm -f "$BREVANE_MIDI_SIM"/output-1.*
start_program --autoupdate --file "$work/fw.syx"
id=$(wait_for_window "fw version 0.0" 20) || fail "window closed: no window"
wait_for_messages "window closed" 2
held "window closed"
request_close "$id"
wait_for_exit 15
[ "$exit_status" -eq 1 ] || fail "window closed: exit status $exit_status"
let_go "window closed"

rm -f "$BREVANE_MIDI_SIM"/output-1.*
start_program_without_display --autoupdate --file "$work/fw.syx"
wait_for_messages "SIGTERM" 2
held "SIGTERM"
kill -TERM "$pid"
wait_for_exit 15
let_go "SIGTERM"

# No inhibitor to be had: no bus, a bus without logind, a bus that never
# answers. The upload goes ahead whole, and standard error and the record say
# once that the computer may sleep.
stop_bus
start_silent_display
silent_port=$(cat "$work/silent-port")
dbus-daemon --session --nofork --nopidfile --print-address=3 3> "$work/bus2-address" 2> "$work/bus2.log" &
bus=$!
wait_until 20 "the second private bus did not start" [ -s "$work/bus2-address" ]
write_sysex "$work/short.syx" 3 24

while IFS='|' read -r name address reason; do
    rm -f "$record"
    DBUS_SYSTEM_BUS_ADDRESS=$address run_headless "$name" 0 --autoupdate --log "$record" --file "$work/short.syx"
    cmp "$work/short.syx" "$BREVANE_MIDI_SIM/output-1.syx" || fail "$name: sent bytes differ"
    [ "$(grep -c "the computer may sleep" "$work/stderr")" -eq 1 ] \
        || fail "$name: standard error says: $(cat "$work/stderr")"
    grep -qE "^brevane: the computer may sleep during the upload \($reason.*\); keep it awake until the upload has ended$" \
        "$work/stderr" || fail "$name: standard error says: $(cat "$work/stderr")"
    [ "$(grep -c "sleep: the computer may sleep during the upload: $reason" "$record")" -eq 1 ] \
        || { cat "$record" >&2; fail "$name: the record does not say the computer may sleep"; }
    grep -qxF "status: Please turn power off and on again" "$work/stdout" || fail "$name: no power-cycle hint"
done <<EOF_CASES
no bus|unix:path=$work/no-such-bus|the system bus cannot be reached
no logind|$(head -n 1 "$work/bus2-address")|logind refused an inhibitor
a bus that never answers|tcp:host=127.0.0.1,port=$silent_port|the system bus did not answer within 2000 ms
EOF_CASES
