# What both VM guests share (guest-init.sh under busybox's sh, windows-guest.sh
# under bash): plain POSIX sh. say writes to $results/guest.log as well.

# Milliseconds since boot, from the kernel's own clock.
now_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }

say() { echo "guest: [$(cut -d' ' -f1 /proc/uptime) s] $*" | tee -a "$results/guest.log"; }

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; false on time-out.
wait_until() {
    local deadline=$(( $(now_ms) + $1 * 1000 ))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# stop PID: asks a helper to end, and waits for it (it has a few seconds).
stop() {
    kill "$1" 2>/dev/null
    wait_until 5 sh -c "! kill -0 $1 2>/dev/null" || kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# output_number LIST_FILE NAME [start]: the number --outputid takes for NAME,
# or with "start" for the first output whose name begins with NAME (Wine
# names a client's port "client - port"). The kernel pads its port names with
# blanks, so trailing ones do not count.
output_number() {
    awk -v name="$2" -v start="${3:-}" '/^MIDI output devices/ { on = 1; next } /^$/ { on = 0 }
        on { n = $1; sub(/^[0-9]+ /, ""); sub(/ +$/, "")
             if (start ? index($0, name) == 1 : $0 == name) { print n; exit } }' "$1"
}

# start_display SIZE: Xvfb at SIZE (WIDTHxHEIGHT) in the background as $xvfb,
# its log in $results/xvfb.log; DISPLAY is set once it is up, false if it is
# not within 30 s.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -noreset -nolisten tcp 3> /tmp/display 2> "$results/xvfb.log" &
    xvfb=$!
    wait_until 30 test -s /tmp/display || return 1
    DISPLAY=":$(cat /tmp/display)"
    export DISPLAY
}

# start_aseqdump FILE: aseqdump, a destination that a user-space client
# makes and that can go at any moment, in the background as $dump, its
# output in FILE; returns once the sequencer lists it.
start_aseqdump() {
    aseqdump > "$1" 2>&1 &
    dump=$!
    wait_until 10 sh -c "aconnect -o | grep -q aseqdump" || say "aseqdump did not appear"
}

# end_aseqdump_once_sent SECONDS OUTPUT: ends aseqdump as soon as the program's
# OUTPUT shows progress above 0% (at least one message has gone out), at the
# latest after SECONDS; the time since $started then goes to unplug-killed.ms.
end_aseqdump_once_sent() {
    if wait_until "$1" grep -qs '^progress: [1-9]' "$2"; then
        stop "$dump"
        echo $(( $(now_ms) - started )) > "$results/unplug-killed.ms"
        say "aseqdump ended at $(grep '^progress:' "$2" | tail -n 1 | tr -d '\r')"
    else
        say "no progress within $1 s"
        stop "$dump"
    fi
}
