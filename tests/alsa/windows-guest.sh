#!/bin/bash
# The Windows program under Wine on the guest's snd-virmidi, run in the
# host's own root file system (see host-root-init.sh), the way a script on
# Windows would: the device list, an upload read back from the raw device
# with the kernel's arrival times, and a destination that goes mid-upload.
# It only gathers what happened; the host judges (check-windows.sh).
#
# usage: windows-guest.sh RW
# RW holds settings.sh (EXE, LINUX_PROGRAM, TIMESTAMPS, PROBE, DXGI_PROBE, RUNNER, DATA),
# the Wine prefix made on the host, and gets results/. The program runs under
# exit-status.exe, which reports its exit code as Windows gives it.
rw=$1
# shellcheck source=/dev/null
. "$rw/settings.sh"
results=$rw/results
mkdir -p "$results" "$rw/home"
export HOME=$rw/home WINEPREFIX=$rw/prefix WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree=;mshtml="

. "$(dirname "$0")/guest-lib.sh"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
exe=$(windows_path "$EXE")

# run NAME SECONDS PROGRAM ARGS...: one run, its output in NAME.out (CR LF
# made LF), NAME.err, its exit status in NAME.status and its time in NAME.ms.
run() {
    local name=$1 seconds=$2 started
    shift 2
    started=$(now_ms)
    timeout -s KILL "$seconds" "$@" > "$results/$name.raw" 2> "$results/$name.err"
    echo $? > "$results/$name.status"
    echo $(( $(now_ms) - started )) > "$results/$name.ms"
    tr -d '\r' < "$results/$name.raw" > "$results/$name.out"
    rm -f "$results/$name.raw"
    say "$name ended with status $(cat "$results/$name.status") after $(cat "$results/$name.ms") ms"
}

say "kernel $(uname -r), $(nproc) CPU, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
wait_until 10 test -c /dev/snd/midiC0D1 -a -c /dev/snd/seq || say "no virmidi devices"

start_display 1024x768 || say "Xvfb did not start"

# One server for every run, so each start does not pay for its own.
wineserver -p 2> /dev/null

# Wine starts the desktop's explorer for the first process that needs it and
# waits 10 s for it. Here it can take longer (15 to 25 s seen), and then that
# process has no graphics driver: no window, and DXGI offers no adapter, where
# JUCE's first window crashes. A desktop whose window was made without its
# explorer stays so while it is in use, and one that is not in use closes a
# second after its last program ends, so every run would race again. So the
# desktop is brought up once, until the test's DXGI program sees an adapter,
# and that program stays to keep it in use; a failed attempt starts Wine
# afresh.
holder=""
desktop_up() {
    local attempt out
    for attempt in 1 2 3; do
        out=$results/desktop-$attempt
        wine "$DXGI_PROBE" --hold > "$out.raw" 2> "$out.err" &
        holder=$!
        wait_until 300 grep -q '^holding' "$out.raw" || say "the DXGI program did not report within 300 s"
        tr -d '\r' < "$out.raw" > "$out.out"
        if grep -q '^adapters: [1-9]' "$out.out"; then
            cp "$out.out" "$results/dxgi.out"
            say "desktop up, DXGI offers an adapter (attempt $attempt)"
            return 0
        fi
        say "attempt $attempt: DXGI offers no adapter: $(grep -m1 '^CreateDXGIFactory' "$out.out")"
        stop "$holder"
        holder=""
        wineserver -k 2> /dev/null
        wineserver -w 2> /dev/null
        wineserver -p 2> /dev/null
    done
    cp "$out.out" "$results/dxgi.out"
    return 1
}
desktop_up || say "no DXGI adapter after 3 attempts"
run version 300 wine "$RUNNER" "$exe" --version
run list 180 wine "$RUNNER" "$exe" --list-devices
# The same, as a Unix parent sees it, and the test's own WinMM program.
run list-unix 180 wine "$EXE" --list-devices
# Wine's crash after exit does not come every time: the WinMM program lists
# three times, so one clean end does not stand for all.
run probe-list 180 wine "$PROBE"
run probe-list-2 180 wine "$PROBE"
run probe-list-3 180 wine "$PROBE"
run linux-list 60 "$LINUX_PROGRAM" --list-devices

target=$(output_number "$results/list.out" "VirMIDI 0-1" start)
[ "$target" = "$(output_number "$results/list.out" "VirMIDI 0-0" start)" ] && target=""
if [ -n "$target" ]; then
    "$TIMESTAMPS" /dev/snd/midiC0D1 "$results/upload-received" 2> "$results/upload-reader.err" &
    reader=$!
    wait_until 10 test -f "$results/upload-received.ready" || say "receiver did not start"
    run upload 300 wine "$RUNNER" "$exe" --autoupdate --outputid "$target" --file "$(windows_path "$DATA/upload.syx")"
    sleep 0.5
    stop "$reader"
else
    say "VirMIDI 0-1 not listed: no upload"
fi

start_aseqdump "$results/unplug-aseqdump.txt"
run unplug-list 180 wine "$RUNNER" "$exe" --list-devices
target=$(output_number "$results/unplug-list.out" "aseqdump" start)
if [ -n "$target" ]; then
    started=$(now_ms)
    timeout -s KILL 300 wine "$RUNNER" "$exe" --autoupdate --outputid "$target" --file "$(windows_path "$DATA/unplug.syx")" \
        > "$results/unplug.raw" 2> "$results/unplug.err" &
    upload=$!
    end_aseqdump_once_sent 180 "$results/unplug.raw"
    wait "$upload"
    echo $? > "$results/unplug.status"
    tr -d '\r' < "$results/unplug.raw" > "$results/unplug.out"
    say "unplug ended with status $(cat "$results/unplug.status")"
else
    say "aseqdump not listed: no unplug run"
    stop "$dump"
fi

# The same vanishing destination under the test's own WinMM program.
start_aseqdump "$results/probe-aseqdump.txt"
run probe-unplug-list 180 wine "$PROBE"
index=$(sed -n 's/^  \([0-9]*\): r=0 aseqdump.*/\1/p' "$results/probe-unplug-list.out" | head -n 1)
if [ -n "$index" ]; then
    timeout -s KILL 300 wine "$PROBE" "$index" 12 > "$results/probe-unplug.raw" 2> "$results/probe-unplug.err" &
    probe=$!
    wait_until 180 grep -q '^send 2' "$results/probe-unplug.raw" || say "the probe sent nothing within 180 s"
    stop "$dump"
    say "aseqdump ended under the probe"
    wait "$probe"
    echo $? > "$results/probe-unplug.status"
    tr -d '\r' < "$results/probe-unplug.raw" > "$results/probe-unplug.out"
else
    say "aseqdump not listed by the probe"
    stop "$dump"
fi

wineserver -k 2> /dev/null
[ -z "$holder" ] || stop "$holder"
stop "$xvfb"
dmesg > "$results/dmesg.txt"
sync
