# What the VM checks share, sourced with the results folder in $results:
# one PASS or FAIL line per case, counted in $passed and $failed.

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

value() { cat "$results/$1" 2>/dev/null || echo "missing"; }
