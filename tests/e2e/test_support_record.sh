# --log FILE: the record of a completed upload, a refused one and one that
# failed on a lost device, in the window and without one; every FILE that cannot be used is refused before
# anything is sent; a write that fails later never stops the upload.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Sim Out"
write_sysex "$work/good.syx" 3 24
write_sysex "$work/bad.syx" 2 24
printf '\x12\x34' >> "$work/bad.syx"
write_sysex "$work/long.syx" 40 32
sent="$BREVANE_MIDI_SIM/output-1.syx"
record="$work/my record.txt"

# has NAME LINE...: every LINE stands in the record, after its time stamp.
has() {
    local name=$1
    shift
    for line in "$@"; do
        grep -qF -- "$line" "$record" || { cat "$record" >&2; fail "$name: the record lacks \"$line\""; }
    done
}

# messages_are_paced NAME COUNT LENGTH: COUNT message lines of LENGTH bytes, each
# send returning after it began, and the next send beginning at least 300 ms
# after it returned; none after a send that found the device gone.
messages_are_paced() {
    local name=$1 count=$2 length=$3
    awk -v count="$count" -v length_="$length" '
        / message [0-9]+: / {
            n++
            split($0, f, /(message |: | bytes, send began |, returned )/)
            if (f[2] != n || f[3] != length_) { print "line " n ": " $0; bad = 1 }
            began = f[4] + 0; returned = f[5] + 0
            if (returned < began || gone) { print "times: " $0; bad = 1 }
            if (n > 1 && began < lastReturned + 299.5) { print "early: " $0; bad = 1 }
            lastReturned = returned
            gone = $0 ~ /: the device was gone$/
        }
        END { if (n != count) { print n " message lines"; bad = 1 }; exit bad }' "$record" \
        || { cat "$record" >&2; fail "$name: message lines"; }
}

# one_run NAME: every line but what the file held before starts with the same
# eight-digit run id.
one_run() {
    local ids
    ids=$(grep -v "^an earlier record$" "$record" | cut -d ' ' -f 1 | sort -u)
    [ "$(wc -l <<< "$ids")" -eq 1 ] && grep -qxE '[0-9a-f]{8}' <<< "$ids" \
        || { cat "$record" >&2; fail "$1: the lines carry these run ids: $ids"; }
}

# A completed upload, appended after what the file already held.
echo "an earlier record" > "$record"
run_headless "completed" 0 --autoupdate --outputid 1 --log "$record" --file "$work/good.syx"
cmp "$work/good.syx" "$sent" || fail "completed: sent bytes differ from the file"
[ "$(head -n 1 "$record")" = "an earlier record" ] || fail "completed: the file was truncated"
has "completed" "== Brevane support record, opened " "program: Brevane $BREVANE_VERSION" "platform: " \
    "MIDI: simulated devices in $BREVANE_MIDI_SIM, sends unthrottled" \
    "command line: --autoupdate --outputid 1 --log $record --file $work/good.syx" \
    "device: Sim Out (identifier Sim Out)" \
    "image: good version 0.0, 72 bytes, 3 messages, sha256 $(sha256_of "$work/good.syx")" \
    "status: Uploading firmware" "status: Update completed" "status: Please turn power off and on again" \
    "outcome: every message was sent (3 of 3 messages)" "exit status: 0"
messages_are_paced "completed" 3 24
[ "$(tail -n 1 "$record" | sed 's/^[0-9a-f]* *[0-9.]* //')" = "== end of record" ] || fail "completed: no end line"
one_run "completed"
grep -qxF "image: good version 0.0, 72 bytes, 3 messages, sha256 $(sha256_of "$work/good.syx")" "$work/stdout" \
    || fail "completed: the script's lines changed"

# Bad data: refused whole before the first message, and the record says why.
rm -f "$record"
run_headless "bad data" 2 --autoupdate --log "$record" --file "$work/bad.syx"
[ ! -s "$sent" ] || fail "bad data: something was sent"
has "bad data" "box: File $work/bad.syx cannot be sent: invalid SysEx data at byte 48: A firmware file was specified, but it cannot be used." \
    "outcome: no upload was started" "exit status: 2"
! grep -q " message [0-9]*: " "$record" || fail "bad data: a message line"
# What was refused is named; the built-in image, never involved, is not.
has "bad data" "refused: File $work/bad.syx cannot be sent: invalid SysEx data at byte 48; no image was sent"
! grep -q " image: " "$record" || { cat "$record" >&2; fail "bad data: the record names an image"; }

# A file that cannot be used is said on standard error, and in the record.
rm -f "$record"
run_headless "missing file" 2 --autoupdate --log "$record" --file "$work/absent.syx"
has "missing file" "box: File $work/absent.syx not found: A firmware file was specified, but it cannot be used." \
    "outcome: no upload was started" "exit status: 2"

# Killed during the rest after a message, at MIDI speed: the record names
# every message the device got, no more and no fewer.
for i in 1 2 3; do
    rm -f "$record" "$sent" "$BREVANE_MIDI_SIM/output-1.log"
    BREVANE_MIDI_SIM_RATE=3125 start_program_without_display --autoupdate --log "$record" --file "$work/long.syx"
    wait_for_messages "killed" $(( i + 1 ))
    sleep 0.$(( i * 2 ))
    kill -KILL "$pid"
    wait_for_exit 10
    delivered=$(wc -l < "$BREVANE_MIDI_SIM/output-1.log")
    [ "$(grep -c " message [0-9]*: 32 bytes, send began " "$record")" -eq "$delivered" ] \
        || { cat "$record" >&2; fail "killed: the device got $delivered messages"; }
done

# Two runs appending to one record: each run's lines carry an id of its own.
rm -f "$record"
run_headless "first of two" 0 --autoupdate --log "$record" --file "$work/good.syx"
run_headless "second of two" 2 --autoupdate --log "$record" --file "$work/absent.syx"
[ "$(cut -d ' ' -f 1 "$record" | sort -u | wc -l)" -eq 2 ] || { cat "$record" >&2; fail "two runs: not two run ids"; }
[ "$(grep " outcome: " "$record" | cut -d ' ' -f 1 | sort -u | wc -l)" -eq 2 ] || fail "two runs: one id for both outcomes"

# The device unplugged half-way.
rm -f "$record" "$sent" "$BREVANE_MIDI_SIM/output-1.log"
start_program_without_display --autoupdate --log "$record" --file "$work/long.syx"
wait_for_messages "lost device" 3
simulated_outputs "Other Port"
wait_for_exit 15
[ "$exit_status" -eq 1 ] || fail "lost device: exit status $exit_status"
delivered=$(wc -l < "$BREVANE_MIDI_SIM/output-1.log")
has "lost device" ": 32 bytes, send began " ": the device was gone" \
    "status: Upload failed: the MIDI output device is no longer connected" \
    "outcome: the upload failed after $delivered of 40 messages: Upload failed: the MIDI output device is no longer connected" \
    "exit status: 1"
messages_are_paced "lost device" $(( delivered + 1 )) 32
simulated_outputs "Sim Out"

# In the window: the same record, and the update in it.
rm -f "$record"
start_program --autoupdate --log "$record" --file "$work/good.syx"
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "window: exit status $exit_status"
has "window" "device: Sim Out (identifier Sim Out)" "status: Update completed" \
    "outcome: every message was sent (3 of 3 messages)" "exit status: 0"
messages_are_paced "window" 3 24

# refused NAME REASON ARGS...: exit 2, the reason on standard error, nothing sent.
refused() {
    local name=$1 reason=$2
    shift 2
    run_headless "$name" 2 "$@"
    grep -qF -- "brevane: --log cannot be used: $reason. Nothing was sent." "$work/stderr" \
        || fail "$name: standard error says: $(cat "$work/stderr")"
    [ ! -e "$sent" ] || fail "$name: something was sent"
    [ ! -s "$work/stdout" ] || fail "$name: the script was told: $(cat "$work/stdout")"
}

mkdir "$work/folder"
refused "directory" "$work/folder is a directory" --autoupdate --log "$work/folder" --file "$work/good.syx"
echo "kept" > "$work/target.txt"
ln -s "$work/target.txt" "$work/link.txt"
refused "symbolic link" "$work/link.txt is a symbolic link, which a record never follows" \
    --autoupdate --log "$work/link.txt" --file "$work/good.syx"
[ "$(cat "$work/target.txt")" = "kept" ] || fail "symbolic link: its target changed"
ln -s "$work/nowhere.txt" "$work/dangling.txt"
refused "dangling symbolic link" "$work/dangling.txt is a symbolic link, which a record never follows" \
    --autoupdate --log "$work/dangling.txt"
[ ! -e "$work/nowhere.txt" ] || fail "dangling symbolic link: its target was made"
mkdir "$work/real"
ln -s real "$work/linked"
refused "a linked folder" "$work/linked/r.txt is reached through $work/linked, a symbolic link, which a record never follows" \
    --autoupdate --log "$work/linked/r.txt" --file "$work/good.syx"
[ ! -e "$work/real/r.txt" ] || fail "a linked folder: the record was made through it"

# The firmware file itself, however it is named: refused before a byte is written.
cp "$work/good.syx" "$work/kept.syx"
ln "$work/good.syx" "$work/hard.syx"
for log in "$work/good.syx" "$work/real/../good.syx" "$work/hard.syx"; do
    refused "the firmware file as $log" "$log is the firmware file, which a record never writes to" \
        --autoupdate --log "$log" --file "$work/good.syx"
    cmp "$work/good.syx" "$work/kept.syx" || fail "the firmware file as $log: it changed"
done
rm "$work/hard.syx"

refused "no such folder" "$work/absent/r.txt cannot be opened for appending: No such file or directory" \
    --autoupdate --log "$work/absent/r.txt"
refused "full disk" "/dev/full cannot be written: No space left on device" --autoupdate --log /dev/full
refused "no file name" "--log needs the name of a file" --log --autoupdate --file "$work/good.syx"

# With a display the box says why, in an interactive start too, and nothing opens after it.
for args in "--autoupdate --log $work/folder --file $work/good.syx" "--log $work/folder"; do
    rm -f "$sent"
    # A box shown before any window of the program's exists leaves X's own
    # allocations (libraries JUCE loads and unloads at run time) that a leak
    # checker cannot attribute; the exit status is what this case is about.
    # shellcheck disable=SC2086
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" start_program $args
    box=$(wait_for_window "--log cannot be used" 20) || fail "box: none for $args"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    wait_for_exit 15
    [ "$exit_status" -eq 2 ] || fail "box: exit status $exit_status for $args"
    [ ! -e "$sent" ] || fail "box: something was sent for $args"
done

# A write that fails during the upload: the upload goes on, and says so once.
# The file may grow to 64 KiB; what it holds leaves room for part of the record.
rm -f "$record"
head -c $(( 65536 - 900 )) /dev/zero | tr '\0' '.' > "$record"
set +e
(ulimit -f 64; exec timeout 60 env -u DISPLAY "$program" --autoupdate --log "$record" --file "$work/long.syx" \
     > "$work/stdout" 2> "$work/stderr")
exit_status=$?
set -e
[ "$exit_status" -eq 0 ] || fail "failing writes: exit status $exit_status"
cmp "$work/long.syx" "$sent" || fail "failing writes: sent bytes differ from the file"
[ "$(grep -c "the upload goes on without it" "$work/stderr")" -eq 1 ] \
    || fail "failing writes: standard error says: $(cat "$work/stderr")"
grep -qF "brevane: the record $record cannot be written (File too large); the upload goes on without it" "$work/stderr" \
    || fail "failing writes: standard error says: $(cat "$work/stderr")"
grep -qE "brevane: the record .* is incomplete: [0-9]+ lines of this record could not be written \(File too large\)" \
    "$work/stderr" || fail "failing writes: no note at the end: $(cat "$work/stderr")"
grep -qF "== Brevane support record" "$record" || fail "failing writes: not even the opening lines"
