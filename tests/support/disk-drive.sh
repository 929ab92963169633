# Sourced by the disk tests: mount_test_drive KIND SIZE_MB mounts a small file
# system below $DISK_WORK (disk-image mount) for drive V:, whose link the test
# makes through wine-run's --drive. Link and mount go when the script exits.
drive=V:
work=$DISK_WORK

mount_test_drive() {
    "$DISK_IMAGE" mount "$1" "$2" "$work"
    trap 'rm -f "$WINE_PREFIX/dosdevices/${drive,,}"; "$DISK_IMAGE" unmount "$work" || true' EXIT
}
