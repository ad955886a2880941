#!/usr/bin/env bash
# Judges what the test VM brought back (see guest-init.sh): one PASS or FAIL
# per case with its reason, the measured figures, and a closing count. Exits
# non-zero when any case failed, or when the VM brought nothing back.
#
# usage: check.sh RESULTS_DIR DATA_DIR
# ALSA_VM_LEGS names the legs that ran (virmidi, uart, usb); all when unset.
set -uo pipefail
results=$1
data=$2
source "$(dirname "$0")/../common/verdicts.sh"
legs=${ALSA_VM_LEGS:-virmidi uart usb}
wants() { case " $legs " in *" $1 "*) true ;; *) false ;; esac; }

# --- upload: what arrived at the far end's raw device.
delivered() {   # delivered CASE DESTINATION [HOW]: exit 0, "Update completed", the file byte for byte
    reasons=()
    [ "$(value $1.status)" = 0 ] || reasons+=("exit status $(value $1.status), expected 0")
    grep -qxF "status: Update completed" "$results/$1.stdout" 2>/dev/null || reasons+=("no \"Update completed\" on stdout")
    if ! cmp -s "$data/$1.syx" "$results/$1-received.syx"; then
        reasons+=("bytes at the far end differ from the file ($(cat "$results/$1-received.syx" 2>/dev/null | wc -c) of $(wc -c < "$data/$1.syx") bytes)")
    fi
    echo "Auto-update to $2${3:-}: $(value $1.ms) ms in the guest, exit status $(value $1.status)"
    verdict "auto-update${3:-} delivers the file byte for byte to $2" ${reasons[@]+"${reasons[@]}"}
}

# paced CASE PAUSE_MS: from the first byte of one message to the first
# byte of the next, at least PAUSE_MS plus the earlier message's time on a
# MIDI 1.0 cable. The margin over that is printed, least and median: every
# millisecond of it is a rest longer than the device needs.
paced() {
    reasons=()
    local sent received gaps
    sent=$(python3 -c 'import sys; print(open(sys.argv[1], "rb").read().count(0xF0))' "$data/$1.syx")
    received=$(grep -vc '^#' "$results/$1-received.log" 2>/dev/null)
    [ "${received:-0}" -eq "$sent" ] || reasons+=("${received:-0} messages arrived, $sent sent")
    grep -q unterminated "$results/$1-received.log" 2>/dev/null && reasons+=("a message arrived cut short")
    echo "Gaps at the receiver, $2 ms rest (first byte to first byte; times taken by: $(sed -n 's/^# clock: //p' "$results/$1-received.log" 2>/dev/null)):"
    if [ -s "$results/$1-received.log" ]; then
        gaps=$(awk -v pause="$2" '
                    /^#/ { next }
                    seen { need = pause + length_ * 0.32; gap = $1 - first
                           printf "    after %5d bytes: %8.1f ms, at least %8.1f ms %s\n", length_, gap, need, (gap >= need ? "ok" : "SHORT by " sprintf("%.1f", need - gap) " ms")
                           margin[++n] = gap - need }
                    { first = $1; length_ = $3; seen = 1 }
                    END { if (n) { for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (margin[j] < margin[i]) { t = margin[i]; margin[i] = margin[j]; margin[j] = t }
                                   median = n % 2 ? margin[(n + 1) / 2] : (margin[n / 2] + margin[n / 2 + 1]) / 2
                                   printf "    margin: least %.1f ms, median %.1f ms (aim: never below 0; for the lengths of the built-in image, a median of at most 8 ms)\n", margin[1], median } }' "$results/$1-received.log")
        echo "$gaps"
        grep -q SHORT <<< "$gaps" && reasons+=("a pause ended before $2 ms plus transfer time")
    fi
    verdict "pause between messages is at least $2 ms plus transfer time" ${reasons[@]+"${reasons[@]}"}
}

# written_through CASE PATH: the support record's device line names the path.
written_through() {
    local line
    line=$(grep -m 1 'device: ' "$results/$1-record.txt" 2>/dev/null)
    echo "Support record of $1: ${line:-no device line}"
    if grep -q "device: .*written through $2" "$results/$1-record.txt" 2>/dev/null; then
        verdict "the support record names the path: written through $2"
    else
        verdict "the support record names the path: written through $2" "its device line: ${line:-none}"
    fi
}

if wants virmidi; then
# --- list
reasons=()
[ "$(value list.status)" = 0 ] || reasons+=("--list-devices exit status $(value list.status)")
outputs=$(awk '/^MIDI output devices/ { on = 1; next } /^$/ { on = 0 } on && /^[0-9]/' "$results/list.out" 2>/dev/null)
for name in "VirMIDI 0-0" "VirMIDI 0-1"; do
    grep -qE "^[0-9]+ $name *\$" <<< "$outputs" || reasons+=("output \"$name\" not listed")
done
# The numbers are the selector's ids: 1..n in order, then n + 1 "(Disconnected)".
awk '$1 != NR { bad = 1 } END { exit bad || NR == 0 }' <<< "$outputs" || reasons+=("outputs not numbered 1, 2, ...")
tail -n 1 <<< "$outputs" | grep -qE '^[0-9]+ \(Disconnected\)$' || reasons+=("no closing (Disconnected) entry")
echo "--list-devices printed:"
sed 's/^/    /' "$results/list.out" 2>/dev/null
verdict "--list-devices lists VirMIDI 0-0 and 0-1 with the numbers --outputid takes" ${reasons[@]+"${reasons[@]}"}

delivered upload "VirMIDI 0-1"
paced upload 300
written_through upload "ALSA sequencer"

delivered upload-pause "VirMIDI 0-1" " by name with --pause 600"
paced upload-pause 600

# --- loopback: --loopback-test through midi-echo on VirMIDI 0-0's raw device.
intact="result: this interface carried every test message intact"
damaged='^result: [0-9]+ of [0-9]+ test messages came back damaged: do not update through this interface$'

# far_end CASE: one line per SysEx message the echo read, "NUMBER LENGTH
# MANUFACTURER", and "cut" after those of which the damaging echo lost a byte
# (every 256th of the stream, counted from 1).
far_end() {
    python3 - "$results/$1-echo.in" "$2" 2>/dev/null <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
start, number = None, 0
for i, b in enumerate(data):
    if b == 0xF0:
        start = i
    elif b == 0xF7 and start is not None:
        number += 1
        cut = sys.argv[2] == "drop256" and any((p + 1) % 256 == 0 for p in range(start, i + 1))
        manufacturer = "%02X" % data[start + 1] if i > start + 1 else "-"
        print(number, i + 1 - start, manufacturer, "cut" if cut else "")
        start = None
EOF
}

# The test messages the echo saw: the built-in image's lengths, the longest
# three times, each with the non-commercial manufacturer id.
sent_reasons() {
    local lengths
    lengths=$(awk 'NF { print $2 }' <<< "$1" | sort -n | xargs)
    [ "$lengths" = "9 40 131 504 537 537 537" ] || echo "the echo read messages of ${lengths:-no} bytes, not 9, 40, 131, 504 and 537 three times"
    awk '$3 != "7D"' <<< "$1" | grep -q . && echo "a test message without the manufacturer id 7D"
}

result_lines() { grep '^result: ' "$results/$1.stdout" 2>/dev/null; }
message_lines() { grep '^message ' "$results/$1.stdout" 2>/dev/null; }

show_loopback() {   # show_loopback CASE TITLE
    echo "$2: $(value $1.ms) ms in the guest, exit status $(value $1.status); it printed:"
    sed 's/^/    /' "$results/$1.stdout" 2>/dev/null
    [ -s "$results/$1.stderr" ] && { echo "  and on standard error:"; sed 's/^/    /' "$results/$1.stderr"; }
    [ -f "$results/$1-echo.log" ] && echo "  the echo: $(cat "$results/$1-echo.log")"
    [ -s "$results/$1-echo.err" ] && sed 's/^/  echo error: /' "$results/$1-echo.err"
    return 0
}

reasons=()
show_loopback loopback-faithful "Loopback test through the faithful echo"
[ "$(value loopback-faithful.status)" = 0 ] || reasons+=("exit status $(value loopback-faithful.status), expected 0")
[ "$(result_lines loopback-faithful)" = "$intact" ] || reasons+=("not the one result line \"$intact\"")
message_lines loopback-faithful | grep -q . && reasons+=("a message reported damaged")
sent=$(far_end loopback-faithful faithful)
while read -r reason; do [ -z "$reason" ] || reasons+=("$reason"); done <<< "$(sent_reasons "$sent")"
verdict "--loopback-test through a faithful echo: exit 0, every test message intact" ${reasons[@]+"${reasons[@]}"}

reasons=()
show_loopback loopback-damaging "Loopback test through the echo that drops every 256th byte"
[ "$(value loopback-damaging.status)" = 1 ] || reasons+=("exit status $(value loopback-damaging.status), expected 1")
result=$(result_lines loopback-damaging)
grep -qE "$damaged" <<< "$result" && [ "$(wc -l <<< "$result")" -eq 1 ] ||
    reasons+=("not one result line \"N of M test messages came back damaged: do not update through this interface\"")
message_lines loopback-damaging | grep -qE '^message [0-9]+ of [0-9]+, (504|537) bytes: ' ||
    reasons+=("no 504- or 537-byte message reported damaged")
sent=$(far_end loopback-damaging drop256)
while read -r reason; do [ -z "$reason" ] || reasons+=("$reason"); done <<< "$(sent_reasons "$sent")"
# Those the echo cut, and only those, are reported, and counted in the result.
cut=$(awk '$4 == "cut" { print $1 }' <<< "$sent" | xargs)
reported=$(message_lines loopback-damaging | sed -E 's/^message ([0-9]+) of.*/\1/' | xargs)
[ "$reported" = "$cut" ] || reasons+=("messages ${reported:-none} reported damaged, the echo cut ${cut:-none}")
count=$(sed -nE 's/^result: ([0-9]+) of ([0-9]+) test messages.*/\1 \2/p' <<< "$result")
expected="$(wc -w <<< "$cut") $(grep -c . <<< "$sent")"
[ "$count" = "$expected" ] || reasons+=("the result counts ${count:-nothing}, the echo cut ${expected/ / of }")
verdict "--loopback-test through an echo that drops bytes: exit 1, the damaged messages named, do not update" \
    ${reasons[@]+"${reasons[@]}"}

reasons=()
show_loopback loopback-silent "Loopback test with nothing at the far end"
[ "$(value loopback-silent.status)" = 1 ] || reasons+=("exit status $(value loopback-silent.status), expected 1")
grep -qxF "result: 7 of 7 test messages came back damaged: do not update through this interface" \
    <<< "$(result_lines loopback-silent)" || reasons+=("not the result \"7 of 7 test messages came back damaged\"")
[ "$(message_lines loopback-silent | grep -ciE 'not come back|never came back|no reply|nothing came back')" -eq 7 ] ||
    reasons+=("not every one of the 7 messages reported as not come back")
verdict "--loopback-test with nothing coming back: exit 1, every message missing" ${reasons[@]+"${reasons[@]}"}

# --- unplug
reasons=()
[ "$(value unplug.status)" = 1 ] || reasons+=("exit status $(value unplug.status), expected 1")
grep -qxF "status: Upload failed: the MIDI output device is no longer connected" "$results/unplug.stdout" 2>/dev/null ||
    reasons+=("no \"Upload failed: the MIDI output device is no longer connected\" on stdout")
grep -q "Update completed" "$results/unplug.stdout" 2>/dev/null && reasons+=("\"Update completed\" after the destination went")
grep -q "System exclusive" "$results/unplug-aseqdump.txt" 2>/dev/null || reasons+=("aseqdump received nothing before it ended")
echo "Destination ended mid-upload after $(value unplug-killed.ms) ms; the program printed (exit status $(value unplug.status)):"
sed 's/^/    /' "$results/unplug.stdout" 2>/dev/null
verdict "a destination that goes mid-upload ends the run with exit 1 and \"Upload failed\"" ${reasons[@]+"${reasons[@]}"}

fi

# --- uart: the serial MIDI driver, judged on what left the UART.
if wants uart; then
echo "Serial MIDI port:"
sed 's/^/    /' "$results/uart-list.out" 2>/dev/null
for case in uart-image uart-long; do
    reasons=()
    [ "$(value $case.status)" = 0 ] || reasons+=("exit status $(value $case.status), expected 0")
    grep -qxF "status: Update completed" "$results/$case.stdout" 2>/dev/null || reasons+=("no \"Update completed\" on stdout")
    lengths=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(", ".join(str(n) for n in [len(m) + 1 for m in d.split(b"\xf7")[:-1]]))' "$data/$case.syx")
    echo "$case ($lengths bytes): $(value $case.ms) ms in the guest, exit status $(value $case.status)"
    verdict "$case: the upload over the serial MIDI driver completes" ${reasons[@]+"${reasons[@]}"}
done
reasons=()
if [ -f "$results/wire.bin" ]; then
    python3 "$(dirname "$0")/check-wire.py" "$results/wire" "$data/uart-image.syx" "$data/uart-long.syx" > "$results/wire-check.txt"
    wire_status=$?
    cat "$results/wire-check.txt"
    echo "uart-image.syx: --check estimated $(sed -n 's/^Estimated upload time[^:]*: //p' "$data/uart-image.check" 2>/dev/null) (as a forwarding interface is paced; the UART gets 5 % and 25 ms a message where that gets 1 % and 2 ms)"
    [ "$wire_status" -eq 0 ] || reasons+=("$(sed -n 's/^PROBLEM: //p' "$results/wire-check.txt")")
else
    reasons+=("nothing was drained from the UART")
fi
grep -i "overrun" "$results/dmesg.txt" 2>/dev/null | sed 's/^/kernel: /' | grep . && reasons+=("the kernel reported an overrun")
verdict "every message crosses the UART whole, byte for byte, and the wire rests at least 300 ms after each" \
    ${reasons[@]+"${reasons[@]}"}
fi

# --- usb: the USB MIDI host driver, judged at the gadget's own raw device.
if wants usb; then
    reasons=()
    [ "$(value usb-list.status)" = 0 ] || reasons+=("--list-devices exit status $(value usb-list.status)")
    grep -qE '^[0-9]+ Arvella USB MIDI' "$results/usb-list.out" 2>/dev/null || reasons+=("no output \"Arvella USB MIDI ...\" listed")
    echo "--list-devices with the gadget plugged in printed:"
    sed 's/^/    /' "$results/usb-list.out" 2>/dev/null
    verdict "--list-devices lists the USB MIDI interface" ${reasons[@]+"${reasons[@]}"}

    delivered usb-upload "the USB MIDI interface"
    paced usb-upload 300
    written_through usb-upload "raw MIDI device hw:"
    delivered usb-long "the USB MIDI interface" " of messages up to 65,536 bytes"
    paced usb-long 300

    # pulled CASE: exit 1, "Upload failed: ...", never "Update completed",
    # and what arrived is the file's bytes from its start, nothing else.
    pulled() {
        reasons=()
        local got
        [ "$(value $1.status)" = 1 ] || reasons+=("exit status $(value $1.status), expected 1")
        grep -qxF "status: Upload failed: the MIDI output device is no longer connected" "$results/$1.stdout" 2>/dev/null ||
            reasons+=("no \"Upload failed: the MIDI output device is no longer connected\" on stdout")
        grep -q "Update completed" "$results/$1.stdout" 2>/dev/null && reasons+=("\"Update completed\" after the cable was pulled")
        got=$(wc -c < "$results/$1-received.syx" 2>/dev/null || echo 0)
        [ "$got" -gt 0 ] || reasons+=("nothing arrived before the unplug")
        [ "$got" -lt "$(wc -c < "$data/$1.syx")" ] || reasons+=("the whole file arrived: the unplug came too late")
        cmp -s -n "$got" "$data/$1.syx" "$results/$1-received.syx" || reasons+=("what arrived is not the start of the file")
        echo "$2: unplugged after $(value $1-unplugged.ms) ms, $got of $(wc -c < "$data/$1.syx") bytes arrived; the run ended after $(value $1.ms) ms with exit status $(value $1.status), printing:"
        sed 's/^/    /' "$results/$1.stdout" 2>/dev/null
        verdict "$2: exit 1, \"Upload failed\", only the file's bytes arrived" ${reasons[@]+"${reasons[@]}"}
    }
    pulled usb-unplug "USB interface unplugged between messages"
    pulled usb-cut "USB interface unplugged 10,000 bytes into a 65,536-byte message"
fi

if [ ! -f "$results/guest.log" ]; then
    echo "The VM brought back no results."
fi
verdicts
