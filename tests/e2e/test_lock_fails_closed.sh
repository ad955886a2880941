# The single-instance lock fails closed: when it cannot be taken, no upload
# starts, with or without a display, and the reason is said; exit 2. Only a
# lock that another instance holds gives 3, and never two uploads at once, not
# even when the lock's folder is deleted during a run. A user without a home
# folder or an entry in the user database is not refused for that.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Sim Out"
write_sysex "$work/file.syx" 3 24
sent="$BREVANE_MIDI_SIM/output-1.syx"
name="brevane/$(id -u)$BREVANE_LOCK_DIR"

# closed NAME SAYS [RUNNER...]: every start refuses, standard error says SAYS, nothing is sent.
closed() {
    local name=$1 says=$2
    shift 2
    local runner=("$@")
    for mode in "no display" "display" "interactive"; do
        rm -f "$sent"
        set +e
        case $mode in
            "no display")  timeout 30 env -u DISPLAY "${runner[@]}" "$program" --autoupdate --outputid 1 --file "$work/file.syx" ;;
            "display")     timeout 30 "${runner[@]}" "$program" --autoupdate --outputid 1 --file "$work/file.syx" ;;
            "interactive") timeout 30 "${runner[@]}" "$program" ;;
        esac > "$work/stdout" 2> "$work/stderr"
        exit_status=$?
        set -e
        [ "$exit_status" -eq 2 ] || fail "$name, $mode: exit status $exit_status"
        grep -qF "$says" "$work/stderr" || fail "$name, $mode: stderr does not say \"$says\""
        [ ! -s "$sent" ] || fail "$name, $mode: something was sent"
    done
}

closed "a relative lock folder" "the single-instance lock cannot be taken: BREVANE_LOCK_DIR must be an absolute path" \
    env BREVANE_LOCK_DIR=relative/lock

# Anyone may bind any name: another user's program holding ours starts nothing.
if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 - "$name" > "$work/squatted" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0" + sys.argv[1])
s.listen(4)
print("bound", flush=True)
time.sleep(120)
PY
    squatter=$!
    wait_until 20 "the other user's program did not start" [ -s "$work/squatted" ]
    closed "another user's program" "the single-instance lock @$name cannot be taken: another user's program holds it"
    kill "$squatter"
    wait "$squatter" 2>/dev/null || true

    # A user the user database does not know, without a home folder: the upload runs.
    chmod 755 "$work"
    chmod 777 "$BREVANE_MIDI_SIM"
    chmod 644 "$work/file.syx"
    rm -f "$sent" "$BREVANE_MIDI_SIM/output-1.log"
    set +e
    timeout 30 env -u DISPLAY -u HOME setpriv --reuid=54321 --regid=54321 --clear-groups \
        "$program" --autoupdate --outputid 1 --file "$work/file.syx" > "$work/stdout" 2> "$work/stderr"
    exit_status=$?
    set -e
    [ "$exit_status" -eq 0 ] || fail "a user without an entry: exit status $exit_status"
    cmp "$work/file.syx" "$sent" || fail "a user without an entry: sent bytes differ from the file"
    chmod 700 "$work"
fi

# Held by another instance: the second of two uploads started 0.5 s apart says
# so with 3, and the device gets the first one's messages once, in order; so
# it does when the lock's folder, and whatever was in it, is deleted first, as
# a user who takes a lock for stale does.
write_sysex "$work/long.syx" 6 24
write_sysex "$work/other.syx" 4 40
for removed in nothing "the lock folder"; do
    mkdir -p "$BREVANE_LOCK_DIR"
    touch "$BREVANE_LOCK_DIR/brevane.lock"
    rm -f "$BREVANE_MIDI_SIM"/output-1.*
    start_program_without_display --autoupdate --outputid 1 --file "$work/long.syx"
    sleep 0.5
    [ "$removed" = nothing ] || rm -rf "$BREVANE_LOCK_DIR"
    set +e
    timeout 30 env -u DISPLAY "$program" --autoupdate --outputid 1 --file "$work/other.syx" > "$work/second.out" 2> "$work/second.err"
    second=$?
    set -e
    [ "$second" -eq 3 ] || fail "$removed removed: second upload: exit status $second"
    grep -qF "another instance is running" "$work/second.err" || fail "$removed removed: the second did not say why"
    wait_for_exit 30
    [ "$exit_status" -eq 0 ] || fail "$removed removed: first upload: exit status $exit_status"
    cmp "$work/long.syx" "$sent" || fail "$removed removed: the device did not get the first image exactly once"
done
mkdir -p "$BREVANE_LOCK_DIR"
