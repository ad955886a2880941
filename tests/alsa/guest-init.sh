#!/bin/sh
# /init of the test VM: loads the kernel's virtual MIDI driver, its serial
# UART MIDI driver and its USB MIDI host driver (driving a USB MIDI gadget on
# the dummy host controller), and runs the program against them the way a
# user's script would. The kernel's command line may name the legs to run
# (brevane.legs=virmidi,uart,usb; all of them when it names none). It only
# gathers what happened (outputs, exit statuses, what arrived and when); the
# host judges. The results go to a folder of the host shared
# over 9p, then the VM powers off, whatever went wrong on the way.

/bin/busybox --install -s /bin
export PATH=/usr/bin:/usr/sbin HOME=/root LD_LIBRARY_PATH=/usr/lib/x86_64-linux-gnu
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs tmp /tmp
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs shm /dev/shm

results=/results
data=/data
program=/usr/bin/brevane
mkdir -p "$results"
modprobe virtio_pci && modprobe 9pnet_virtio && modprobe 9p &&
    mount -t 9p -o trans=virtio,version=9p2000.L,msize=524288 results "$results" ||
    echo "guest: the results folder did not mount"

legs=$(tr ' ' '\n' < /proc/cmdline | sed -n 's/^brevane\.legs=//p' | tr ',' ' ')
wants() { [ -z "$legs" ] || case " $legs " in *" $1 "*) true ;; *) false ;; esac; }

. /usr/share/brevane-test/guest-lib.sh

finish() {
    dmesg > "$results/dmesg.txt"
    say "done"
    sync
    poweroff -f
}

say "kernel $(uname -r), $(nproc) CPU"
modprobe snd-virmidi midi_devs=2 || say "modprobe snd-virmidi failed"
wait_until 10 test -c /dev/snd/midiC0D1 -a -c /dev/snd/seq || say "no virmidi devices"
# The MIDI UART: the generic adaptor with one output, on the first serial
# port; snd-seq-midi gives its raw MIDI device a sequencer port.
modprobe snd-serial-u16550 port=0x3f8 irq=4 adaptor=4 outs=1 || say "modprobe snd-serial-u16550 failed"
modprobe snd-seq-midi || say "modprobe snd-seq-midi failed"
wait_until 10 test -c /dev/snd/midiC1D0 || say "no serial MIDI device"
ls -l /dev/snd > "$results/dev-snd.txt" 2>&1

# A display, as --autoupdate still opens the window.
if start_display 1280x1024; then
    sh /usr/share/brevane-test/xvfb-session-atoms.sh 2>> "$results/xvfb.log" || say "atoms script failed"
    say "display $DISPLAY ready"
else
    say "Xvfb did not start"
fi

# Each run of the program has a time limit and is then killed, so that the
# guest always gets to report.

# upload DEVICE CASE OPTION...: an unattended run that sends /data/CASE.syx
# with the options given, while DEVICE, the raw MIDI device at the far end,
# notes what arrives and when.
upload() {
    device=$1
    name=$2
    shift 2
    midi-timestamps "$device" "$results/$name-received" 2> "$results/$name-reader.err" &
    reader=$!
    wait_until 10 test -f "$results/$name-received.ready" || say "receiver did not start"
    say "$name: --autoupdate $*"
    started=$(now_ms)
    timeout -s KILL 180 "$program" --autoupdate "$@" --file "$data/$name.syx" \
        > "$results/$name.stdout" 2> "$results/$name.stderr"
    echo $? > "$results/$name.status"
    echo $(( $(now_ms) - started )) > "$results/$name.ms"
    say "$name ended with status $(cat "$results/$name.status")"
    usleep 500000   # the last bytes are on their way through the sequencer
    stop "$reader"
}

if wants virmidi; then
    # --- list: the VirMIDI ports, with their numbers.
    timeout -s KILL 60 "$program" --list-devices > "$results/list.out" 2> "$results/list.err"
    echo $? > "$results/list.status"
    say "--list-devices ended with status $(cat "$results/list.status")"
    cat "$results/list.out"
    aconnect -o > "$results/aconnect.txt" 2>&1
    amidi -l > "$results/amidi.txt" 2>&1

    # --- upload: unattended runs to VirMIDI 0-1, read back from its raw device:
    # by number at the usual rest, then by name with a longer one.
    target=$(output_number "$results/list.out" "VirMIDI 0-1")
    if [ -n "$target" ]; then
        upload /dev/snd/midiC0D1 upload --outputid "$target" --log "$results/upload-record.txt"
        upload /dev/snd/midiC0D1 upload-pause --outputname "VirMIDI 0-1" --pause 600
    else
        say "VirMIDI 0-1 not listed: no upload"
    fi

    # --- loopback: --loopback-test out of VirMIDI 0-0 and back in from it. The
    # port's raw device is the far end of the cable: midi-echo writes back what
    # arrives there, whole or with every 256th byte lost; with no echo nothing
    # comes back.
    loopback() {   # loopback CASE [ECHO_MODE]
        far_end=""
        if [ -n "${2:-}" ]; then
            midi-echo /dev/snd/midiC0D0 "$2" 120 "$results/$1-echo" 2> "$results/$1-echo.err" &
            far_end=$!
            wait_until 10 test -f "$results/$1-echo.ready" || say "echo did not start"
        fi
        say "$1: loopback test on VirMIDI 0-0${2:+, echo $2}"
        started=$(now_ms)
        timeout -s KILL 120 "$program" --loopback-test --outputname "VirMIDI 0-0" --inputname "VirMIDI 0-0" \
            > "$results/$1.stdout" 2> "$results/$1.stderr"
        echo $? > "$results/$1.status"
        echo $(( $(now_ms) - started )) > "$results/$1.ms"
        say "$1 ended with status $(cat "$results/$1.status") after $(cat "$results/$1.ms") ms"
        [ -z "$far_end" ] || stop "$far_end"
    }
    loopback loopback-faithful faithful
    loopback loopback-damaging drop256
    loopback loopback-silent

    # --- unplug: the destination is a user-space client that goes away mid-upload.
    start_aseqdump "$results/unplug-aseqdump.txt"
    timeout -s KILL 60 "$program" --list-devices > "$results/unplug-list.out" 2>&1
    target=$(output_number "$results/unplug-list.out" "aseqdump")
    if [ -n "$target" ]; then
        say "upload to output $target (aseqdump), ended after its first message"
        started=$(now_ms)
        timeout -s KILL 180 "$program" --autoupdate --outputid "$target" --file "$data/unplug.syx" \
            > "$results/unplug.stdout" 2> "$results/unplug.stderr" &
        run=$!
        end_aseqdump_once_sent 60 "$results/unplug.stdout"
        wait "$run"
        echo $? > "$results/unplug.status"
        say "upload ended with status $(cat "$results/unplug.status")"
    else
        say "aseqdump not listed: no unplug run"
        stop "$dump"
    fi
fi

if wants uart; then
    # --- uart: the same program to the serial MIDI port; the host notes what
    # leaves the UART and when. One run of the built-in image's lengths, one of
    # messages far longer.
    timeout -s KILL 60 "$program" --list-devices > "$results/uart-list.out" 2>&1
    target=$(awk '/^MIDI output devices/ { on = 1; next } /^$/ { on = 0 } on && /Serial MIDI/ { print $1; exit }' "$results/uart-list.out")
    if [ -n "$target" ]; then
        for case in uart-image uart-long; do
            say "$case to output $target"
            started=$(now_ms)
            timeout -s KILL 240 "$program" --autoupdate --outputid "$target" --file "$data/$case.syx" \
                > "$results/$case.stdout" 2> "$results/$case.stderr"
            echo $? > "$results/$case.status"
            echo $(( $(now_ms) - started )) > "$results/$case.ms"
            say "$case ended with status $(cat "$results/$case.status") after $(cat "$results/$case.ms") ms"
        done
    else
        say "no Serial MIDI output listed: no UART run"
    fi
fi

if wants usb; then
    # --- usb: a USB MIDI gadget (usb_f_midi, made through configfs) on the
    # dummy host controller, which the host side's snd-usb-audio drives as it
    # drives every USB MIDI interface. The gadget's own ALSA card receives
    # what the host sends: its raw device is the interface's far end, where
    # the bytes arrive at USB speed. Unbinding the gadget from its controller
    # is pulling the cable.
    gadget=/sys/kernel/config/usb_gadget/arvella
    plug() { ls /sys/class/udc > "$gadget/UDC"; }
    unplug() { echo "" > "$gadget/UDC"; }
    # The gadget's card, by the id it is given below.
    gadget_device() { echo "/dev/snd/midiC$(readlink /proc/asound/Gadget | sed 's/^card//')D0"; }
    usb_output() {   # usb_output LIST_FILE: the number of the host's port of the gadget
        awk '/^MIDI output devices/ { on = 1; next } /^$/ { on = 0 } on && /Arvella USB MIDI/ { print $1; exit }' "$1"
    }
    usb_ready() { test -c "$(gadget_device)" && aconnect -o | grep -q "Arvella USB MIDI"; }
    for module in dummy_hcd libcomposite usb_f_midi snd-usb-audio snd-seq-midi; do
        modprobe "$module" || say "modprobe $module failed"
    done
    mount -t configfs configfs /sys/kernel/config 2>/dev/null
    mkdir -p "$gadget/strings/0x409" "$gadget/configs/c.1" "$gadget/functions/midi.usb0"
    echo 0x1209 > "$gadget/idVendor"
    echo 0x0001 > "$gadget/idProduct"
    echo "Brevane test" > "$gadget/strings/0x409/manufacturer"
    echo "Arvella USB MIDI" > "$gadget/strings/0x409/product"
    echo Gadget > "$gadget/functions/midi.usb0/id"
    echo 1 > "$gadget/functions/midi.usb0/in_ports"
    echo 1 > "$gadget/functions/midi.usb0/out_ports"
    ln -s "$gadget/functions/midi.usb0" "$gadget/configs/c.1/"
    plug || say "the gadget did not bind"
    wait_until 20 usb_ready || say "the gadget's ports did not appear"
    cat /proc/asound/cards > "$results/usb-cards.txt"
    aconnect -o >> "$results/usb-cards.txt" 2>&1

    timeout -s KILL 60 "$program" --list-devices > "$results/usb-list.out" 2> "$results/usb-list.err"
    echo $? > "$results/usb-list.status"
    cat "$results/usb-list.out"
    target=$(usb_output "$results/usb-list.out")
    if [ -n "$target" ]; then
        upload "$(gadget_device)" usb-upload --outputid "$target" --log "$results/usb-upload-record.txt"
        upload "$(gadget_device)" usb-long --outputid "$target"
    else
        say "the gadget's port not listed: no USB upload"
    fi

    # usb_pulled CASE SECONDS TEST: an upload to the gadget, unplugged once
    # TEST (a command) succeeds, then plugged back in.
    usb_pulled() {
        timeout -s KILL 60 "$program" --list-devices > "$results/$1-list.out" 2>&1
        target=$(usb_output "$results/$1-list.out")
        [ -n "$target" ] || { say "$1: the gadget's port not listed"; return; }
        midi-timestamps "$(gadget_device)" "$results/$1-received" 2> "$results/$1-reader.err" &
        reader=$!
        wait_until 10 test -f "$results/$1-received.ready" || say "receiver did not start"
        say "$1: upload to output $target, unplugged on the way"
        started=$(now_ms)
        timeout -s KILL 180 "$program" --autoupdate --outputid "$target" --file "$data/$1.syx" \
            > "$results/$1.stdout" 2> "$results/$1.stderr" &
        run=$!
        if wait_until "$2" sh -c "$3"; then
            unplug
            echo $(( $(now_ms) - started )) > "$results/$1-unplugged.ms"
            say "$1: unplugged after $(wc -c < "$results/$1-received.syx") bytes arrived"
        else
            say "$1: not unplugged within $2 s"
            unplug
        fi
        wait "$run"
        echo $? > "$results/$1.status"
        echo $(( $(now_ms) - started )) > "$results/$1.ms"
        say "$1 ended with status $(cat "$results/$1.status")"
        stop "$reader"
        plug
        wait_until 20 usb_ready || say "the gadget's ports did not come back"
    }
    # Between messages: once the first has gone. Within one: 10,000 bytes
    # into a message of 65,536.
    usb_pulled usb-unplug 60 "grep -q '^progress: [1-9]' $results/usb-unplug.stdout"
    usb_pulled usb-cut 60 "test \$(wc -c < $results/usb-cut-received.syx) -ge 10000"
fi

stop "$xvfb"
finish
