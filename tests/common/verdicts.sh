# What the checks that judge many cases share: one PASS or FAIL line per
# case, counted in $passed and $failed, and a closing count.

passed=0
failed=0

verdict() {   # verdict NAME REASON...: PASS when no reason was given
    local name=$1
    shift
    if [ $# -eq 0 ]; then
        echo "PASS: $name"
        passed=$(( passed + 1 ))
    else
        echo "FAIL: $name"
        printf '      %s\n' "$@"
        failed=$(( failed + 1 ))
    fi
}

# verdicts: the closing count; false when any case failed.
verdicts() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# value NAME: what the file NAME in $results holds, or "missing".
value() { cat "$results/$1" 2>/dev/null || echo "missing"; }
