# Sourced by the fuzz runners: run_each FUNCTION NAME... calls FUNCTION NAME for every name,
# FUZZ_JOBS of them at a time (1 by default; a fuzz target is one process on one core, so a
# 2-core machine runs two in the time of one), and returns 1 when any of them returned non-zero.
run_each() {
    run_each_fn=$1
    shift
    run_each_status=0
    run_each_pids=""
    run_each_running=0
    for run_each_name in "$@"; do
        "$run_each_fn" "$run_each_name" &
        run_each_pids="$run_each_pids $!"
        run_each_running=$((run_each_running + 1))
        if [ "$run_each_running" -ge "${FUZZ_JOBS:-1}" ]; then
            for run_each_pid in $run_each_pids; do wait "$run_each_pid" || run_each_status=1; done
            run_each_pids=""
            run_each_running=0
        fi
    done
    for run_each_pid in $run_each_pids; do wait "$run_each_pid" || run_each_status=1; done
    return $run_each_status
}
