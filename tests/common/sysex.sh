# write_sysex FILE COUNT LENGTH: COUNT messages of LENGTH bytes each, F0 ... F7,
# message i's data counting up from i (see make-sysex.py).
write_sysex() {
    local file=$1 count=$2 length=$3 lengths=() i
    for (( i = 0; i < count; ++i )); do
        lengths+=("$length")
    done
    python3 "${BASH_SOURCE[0]%/*}/make-sysex.py" --step 1 "$file" ${lengths[@]+"${lengths[@]}"}
}
