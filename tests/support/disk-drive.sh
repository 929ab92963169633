# Sourced by the disk tests: mount_test_drive KIND SIZE_MB mounts a small file
# system below $DISK_WORK (disk-image mount) for drive V:, whose link the test
# makes through wine-run's --drive. Link and mount go when the script exits.
drive=V:
work=$DISK_WORK

mount_test_drive() {
    "$DISK_IMAGE" mount "$1" "$2" "$work"
    trap 'rm -f "$WINE_PREFIX/dosdevices/${drive,,}"; "$DISK_IMAGE" unmount "$work" || true' EXIT
}

# run_disk_case PROGRAM TEST [NAME=VALUE...]: runs one test of a test program
# with drive V: on the image and the names given in its environment; the
# script ends, showing the test's output, unless the test passed. The output
# is left in disk_case_output.
run_disk_case() {
    local program=$1 test=$2
    shift 2
    disk_case_output=$(env VANTREL_DISK_DRIVE="$drive" "$@" "$WINE_RUN" "$WINE_PREFIX" \
        --drive "$drive=$work/mnt" "$TEST_BIN/$program.exe" --gtest_filter="$test" 2>&1) \
        || { echo "$disk_case_output"; exit 1; }
    echo "$disk_case_output" | grep -q "^\[       OK \] $test" || { echo "$disk_case_output"; exit 1; }
}
