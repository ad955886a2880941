# A line that acts on its own never guesses: a word before --file's path that
# is no option nor its value ends the run with 2 before anything is sent, to
# any device, with a display (a box says why first) and without one (standard
# error says it), and leaves no file behind. Inside the path, no option counts.
source "$(dirname "$0")/lib.sh"

simulated_outputs "One" "Two"
printf 'One\nTwo\n' > "$BREVANE_MIDI_SIM/inputs.txt"
printf 'One\tOne\nTwo\tTwo\n' > "$BREVANE_MIDI_SIM/loopback.txt"
mkdir -p "$work/run"
cd "$work/run"
write_sysex "$work/run/fw.syx" 2 24

watch_folder "$work/run"

tab=$'\t'
while IFS='|' read -r name reason args; do
    # shellcheck disable=SC2086
    refused "$name" "$reason" $args
done <<ROWS
single dash|"-outputid" is not an option of brevane (did you mean --outputid?)|--autoupdate -outputid 2 -file fw.syx
typo in --file|"--fiel" is not an option of brevane (did you mean --file?)|--autoupdate --outputid 2 --fiel fw.syx
typo in --outputid|"--outptuid" is not an option of brevane (did you mean --outputid?)|--autoupdate --outptuid 2 --file fw.syx
unknown key|"--output-id" is not an option of brevane (did you mean --outputid?)|--autoupdate --output-id 2 --file fw.syx
typo in a name key|"--outputnmae" is not an option of brevane (did you mean --outputname?)|--autoupdate --outputnmae Two --file fw.syx
typo in --check|"--chek" is not an option of brevane (did you mean --check?)|--autoupdate --outputid 2 --chek --file fw.syx
typo in --pause|"--pasue" is not an option of brevane (did you mean --pause?)|--autoupdate --outputid 2 --pasue 2000 --file fw.syx
--file forgotten|"fw.syx" is not an option of brevane (a path goes after --file, at the end of the line)|--autoupdate --outputid 2 fw.syx
log glued|--log needs its value as a word of its own, not "=rec.txt"|--autoupdate --outputid 2 --log=rec.txt --file fw.syx
log twice|--log is given more than once|--autoupdate --outputid 2 --log a.txt --log b.txt --file fw.syx
loopback typo|"--inptuid" is not an option of brevane (did you mean --inputid?)|--loopback-test --outputid 1 --inptuid 1
loopback stray|"fw.syx" is not an option of brevane (a path goes after --file, at the end of the line)|--loopback-test --outputid 1 --inputid 1 fw.syx
ROWS

# A tab between a key and its value: one argument that holds it.
refused "tab in --outputid" "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" --autoupdate "--outputid${tab}2" --file fw.syx
refused "line feed in --outputid" "--outputid is parted from its value by white space other than blanks (a tab or a line break): only blanks part the words of a line" --loopback-test --inputid 1 "--outputid"$'\n'"2"

# Inside the path no option counts: a folder named like an option is a folder.
mkdir -p "$work/Arvella --version 1.3"
write_sysex "$work/Arvella --version 1.3/fw.syx" 2 24
rm -f "$BREVANE_MIDI_SIM"/output-*
run_headless "folder named like --version" 0 --autoupdate --outputid 2 --file "$work/Arvella --version 1.3/fw.syx"
cmp "$work/Arvella --version 1.3/fw.syx" "$BREVANE_MIDI_SIM/output-2.syx" || fail "folder named like --version: sent bytes differ"
grep -qF "Brevane " "$work/stdout" && fail "folder named like --version: the version was printed"

# An interactive start whose path holds --autoupdate flashes nothing without a click.
rm -f "$BREVANE_MIDI_SIM"/output-*
start_program --file "new --autoupdate build/fw.syx"
box=$(wait_for_window "File new --autoupdate build/fw.syx not found" 20) || fail "path with --autoupdate: no box"
dismiss_box "$box"
id=$(wait_for_window "Arvella version 1.2 - R688") || fail "path with --autoupdate: no main window"
sleep 3
[ ! -e "$BREVANE_MIDI_SIM/output-1.syx" ] || fail "path with --autoupdate: something was sent"
request_close "$id"
wait_for_exit 10
[ "$exit_status" -eq 0 ] || fail "path with --autoupdate: exit status $exit_status"

# --autoupdate after the path is part of the path: without a display this is
# an interactive start, which cannot open its window.
rm -f "$BREVANE_MIDI_SIM"/output-*
set +e
timeout 20 env -u DISPLAY "$program" --outputid 1 --file fw.syx --autoupdate > "$work/stdout" 2> "$work/stderr"
exit_status=$?
set -e
[ "$exit_status" -eq 2 ] || fail "--autoupdate after the path, no display: exit status $exit_status"
grep -qF "no display" "$work/stderr" || fail "--autoupdate after the path, no display: not refused as an interactive start"
nothing_sent "--autoupdate after the path"

# -h is --help, with a display too: no window opens.
set +e
timeout 20 "$program" -h > "$work/stdout" 2> "$work/stderr"
exit_status=$?
set -e
[ "$exit_status" -eq 0 ] || fail "-h: exit status $exit_status"
head -n 1 "$work/stdout" | grep -q "^Usage: brevane" || fail "-h: no usage"
