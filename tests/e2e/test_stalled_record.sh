# A support record on a terminal nobody reads: once the terminal's buffer is
# full, every write of the record waits. The upload goes on, and the run still
# ends, with its exit status, after a bounded wait for the record, saying on
# standard error that the record is incomplete.
source "$(dirname "$0")/lib.sh"

simulated_outputs "Sim Out"
write_sysex "$work/file.syx" 4 40

set +e
python3 - "$program" "$work" "$BREVANE_MIDI_SIM" > "$work/verdict" <<'PY'
import os, pty, subprocess, sys, time

program, work, sim = sys.argv[1:4]
master, slave = pty.openpty()
terminal = os.ttyname(slave)
env = dict(os.environ)
env.pop("DISPLAY", None)

with open(work + "/stdout", "wb") as out, open(work + "/stderr", "wb") as err:
    run = subprocess.Popen([program, "--autoupdate", "--outputid", "1", "--log", terminal,
                            "--file", work + "/file.syx"], stdout=out, stderr=err, env=env)

    # Once the upload is under way, the terminal's buffer is filled to the brim.
    log = sim + "/output-1.log"
    deadline = time.monotonic() + 20
    while not (os.path.exists(log) and os.path.getsize(log) > 0):
        if time.monotonic() > deadline or run.poll() is not None:
            print("upload never started")
            sys.exit(1)
        time.sleep(0.05)

    # The kernel moves what was written on to the reading side's buffer a
    # little later, which makes room again: fill until none appears for a while.
    filler = os.open(terminal, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
    full_since = None
    while full_since is None or time.monotonic() - full_since < 0.5:
        took = 0
        for size in (4096, 256, 16, 1):
            try:
                while True:
                    took += os.write(filler, b"x" * size)
            except BlockingIOError:
                pass
        if took:
            full_since = None
        elif full_since is None:
            full_since = time.monotonic()
        time.sleep(0.02)

    # Nobody reads the terminal from now on.
    try:
        status = run.wait(timeout=60)
    except subprocess.TimeoutExpired:
        run.kill()
        print("still running 60 s after the upload began")
        sys.exit(1)

    last_message = os.path.getmtime(log)
    print(status, round((time.time() - last_message) * 1000))
PY
python_status=$?
set -e
[ "$python_status" -eq 0 ] || fail "$(cat "$work/verdict")"

read -r exit_status took < "$work/verdict"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
cmp "$work/file.syx" "$BREVANE_MIDI_SIM/output-1.syx" || fail "sent bytes differ from the file"
grep -q "^brevane: the record .* is incomplete" "$work/stderr" || fail "standard error does not say the record is incomplete"

# After the last message: the 5 s before the power-cycle hint, the record's 3 s,
# and some room for a loaded machine.
[ "$took" -lt $(( 5000 + 3000 + 4000 )) ] || fail "ended $took ms after the last message"
