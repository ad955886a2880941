# What the VM legs share, sourced by run.sh and run-windows.sh from the
# repository's root.

# guest_base CACHE_DIR: sets $kernel to Debian's kernel (fetched into the
# cache when missing) and $base to the guest's unchanging archive. That part
# is kept between runs; it is made again when the kernel or the way it is
# made changes.
guest_base() {
    local cache=$1 key
    kernel=$(bash scripts/alsa-vm/deps.sh "$cache")
    key=$( { cat scripts/alsa-vm/initramfs.sh "$kernel/ready"; echo "$kernel"; } | sha256sum | cut -c1-16)
    base=$cache/base-$key.cpio
    if [ ! -f "$base" ]; then
        echo "Making the guest's base archive" >&2
        rm -f "$cache"/base-*.cpio
        bash scripts/alsa-vm/initramfs.sh base "$kernel" "$base.part"
        mv "$base.part" "$base"
    fi
}

# boot_guest SECONDS CONSOLE QEMU_ARG...: qemu, without KVM or devices of its
# own, until the guest powers off or SECONDS have passed; then the guest's
# console (written to CONSOLE by a serial port the arguments give) and the
# wall time.
boot_guest() {
    local seconds=$1 console=$2 started status wall_ms
    shift 2
    started=$(date +%s%N)
    set +e
    timeout -k 10 "$seconds" qemu-system-x86_64 \
        -nodefaults -no-user-config -accel tcg -display none -no-reboot "$@" < /dev/null
    status=$?
    set -e
    wall_ms=$(( ($(date +%s%N) - started) / 1000000 ))

    echo "--- guest console"
    tr -d '\r' < "$console"
    echo "---"
    echo "VM wall time: $(( wall_ms / 1000 )).$(printf '%03d' $(( wall_ms % 1000 ))) s (qemu exit status $status)"
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || echo "The VM had not powered off after $seconds s and was ended."
}
