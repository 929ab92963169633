# Sourced by the disk tests: what every one of them does to arrange its drive,
# run a test program on it and read the raw image afterwards. CTest gives the
# tools and folders in the environment (vantrel_disk_test).
set -euo pipefail
drive=V:
work=$DISK_WORK

# mount_test_drive KIND SIZE_MB: a small file system below $DISK_WORK
# (disk-image mount) for drive V:, whose link wine-run makes for each run.
# Link and mount go when the script exits.
mount_test_drive() {
    "$DISK_IMAGE" mount "$1" "$2" "$work"
    trap 'rm -f "$WINE_PREFIX/dosdevices/${drive,,}"; "$DISK_IMAGE" unmount "$work" || true' EXIT
}

fail() {
    echo "$*" >&2
    exit 1
}

# run_disk_case PROGRAM TEST [NAME=VALUE...]: runs one test of a test program
# with drive V: on the image (and D:, which the program's fixture empties, on
# a folder of the test's own) and the names given in its environment; the
# script ends, showing the test's output, unless the test passed. The output
# is left in disk_case_output.
run_disk_case() {
    local program=$1 test=$2
    shift 2
    disk_case_output=$(env VANTREL_DISK_DRIVE="$drive" "$@" "$WINE_RUN" "$WINE_PREFIX" --from "$WINE_TEMPLATE" \
        --arranged-test-drive "$drive=$work/mnt" --test-drive "D:=$work/d" "$TEST_BIN/$program.exe" --gtest_filter="$test" 2>&1) \
        || { echo "$disk_case_output"; exit 1; }
    echo "$disk_case_output" | grep -q "^\[       OK \] $test" || { echo "$disk_case_output"; exit 1; }
}

# write_marker_file PATH REPEAT [TEXT]: a file holding TEXT (the marker by
# default) REPEAT times.
write_marker_file() {
    tr "\n" " " < <(yes "${3:-$marker}" | head -n "$2") >"$1"
}

# marker_count [TEXT [16]]: how often TEXT (the marker by default) stands in
# the raw image, as bytes or, with 16, in UTF-16LE (how NTFS keeps names).
marker_count() {
    local text=${1:-$marker}
    if [ "${2:-}" = 16 ]; then "$DISK_IMAGE" count16 "$work" "$text"; else "$DISK_IMAGE" count "$work" "$text"; fi
}

# marker_written: ends the script unless the marker reached the image; leaves
# its count in marker_before.
marker_written() {
    marker_before=$(marker_count)
    [ "$marker_before" -gt 0 ] || fail "the marker never reached the image"
}

# marker_offsets [TEXT]: the byte offset of every copy of TEXT (the marker by
# default) in the image.
marker_offsets() {
    { LC_ALL=C grep -a -b -o -F -- "${1:-$marker}" "$work/image" || true; } | cut -d: -f1
}

# ntfs_mft_extents: "FIRST END" byte ranges of the image that NTFS's master
# file table ($MFT's data, record 0) occupies. Read with the image unmounted.
ntfs_mft_extents() {
    local cluster
    cluster=$(ntfsinfo -m "$work/image" 2>/dev/null | awk '/Cluster Size:/ {print $3; exit}')
    [ -n "$cluster" ] || fail "ntfsinfo cannot read the image"
    local lcn clusters
    ntfsinfo -i 0 -v "$work/image" 2>/dev/null \
        | awk '/^Dumping attribute/ { indata = ($3 == "$DATA") } indata && /^\t\t\t0x/ { print $2, $3 }' \
        | while read -r lcn clusters; do
            echo "$((lcn * cluster)) $(((lcn + clusters) * cluster))"
        done
}

# marker_only_inside_mft: ends the script unless every copy of the marker left
# in the image lies inside the master file table. NTFS keeps a file of a few
# hundred bytes inside its MFT record; each rewrite of the record (a rename)
# moves the content within it and leaves a copy in the record's unused tail,
# where no write to the file reaches, and growing the file takes the content
# out of the record but leaves those copies.
marker_only_inside_mft() {
    local extents offset first end inside
    extents=$(ntfs_mft_extents)
    [ -n "$extents" ] || fail "no extent of the master file table found"
    for offset in $(marker_offsets); do
        inside=0
        while read -r first end; do
            if [ "$offset" -ge "$first" ] && [ "$offset" -lt "$end" ]; then inside=1; fi
        done <<<"$extents"
        [ $inside -eq 1 ] || fail "a copy of the marker at byte $offset lies outside the master file table" \
            "($(echo $extents))"
    done
}

# ext4_reserved_clusters: how many clusters ext4 keeps back from every file,
# root's included (2% of the drive, at most 4096), as the mounted drive says.
ext4_reserved_clusters() {
    local device
    device=$(basename "$(findmnt -n -o SOURCE "$work/mnt")")
    cat "/sys/fs/ext4/$device/reserved_clusters"
}

# marker_blocks BLOCK_SIZE TEXT...: how many blocks of the image hold a copy
# of one of the texts (counted where each copy starts).
marker_blocks() {
    local size=$1 text offset
    shift
    for text in "$@"; do
        for offset in $(marker_offsets "$text"); do echo $((offset / size)); done
    done | sort -u | wc -l
}
