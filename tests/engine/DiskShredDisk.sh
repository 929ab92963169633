#!/bin/bash
# Fills the free space of a small file system through the free-space job.
#   DiskShredDisk.sh tmpfs           the fill itself: a tmpfs of a few MB filled to the last
#                                    byte and given back whole
#   DiskShredDisk.sh KIND SIZE       KIND ext4 or ntfs: a file holding a marker text is written
#                                    and deleted plainly from the Linux side, the free space is
#                                    shredded, and the raw image must no longer hold the marker;
#                                    SIZE small (a few hundred bytes) or blocks (several MB)
# Run by CTest (vantrel_disk_test), which gives the tools and folders in the
# environment.
set -euo pipefail
kind=$1 case=${2:-fill}
. "$(dirname "$DISK_IMAGE")/disk-drive.sh"
size=64
[ "$kind" = tmpfs ] && size=8
mount_test_drive "$kind" "$size"

free_kb() { df -k --output=avail "$work/mnt" | tail -n 1 | tr -d ' '; }

marker="VantrelFreeMarker$$x$RANDOM"
if [ "$kind" != tmpfs ]; then
    case "$case" in
    small) repeat=10 ;;          # a few hundred bytes
    blocks) repeat=100000 ;;     # about 2.5 MB
    *) echo "unknown case $case" >&2; exit 2 ;;
    esac
    mkdir -p "$work/mnt/docs"
    tr "\n" " " < <(yes "$marker" | head -n "$repeat") >"$work/mnt/docs/deleted.txt"
    sync
    rm "$work/mnt/docs/deleted.txt"
    sync
    before=$("$DISK_IMAGE" count "$work" "$marker")
    if [ "$before" -eq 0 ]; then
        echo "the marker never reached the image, or its deletion cleared it" >&2
        exit 1
    fi
fi
before_kb=$(free_kb)

run_disk_case DiskShredTest DiskShredTest.FillsTheFreeSpaceOfADiskImage
echo "$disk_case_output" | grep '^free bytes' || true
if [ -e "$work/mnt/Vantrel X Freespace" ]; then
    echo "the free-space folder is still there" >&2
    exit 1
fi
after_kb=$(free_kb)
echo "$kind: ${before_kb} KB free before the job, ${after_kb} KB after"
# Everything that the fill took is given back.
[ $((before_kb - after_kb)) -le 64 ] || { echo "the fill kept $((before_kb - after_kb)) KB" >&2; exit 1; }
[ "$kind" = tmpfs ] && exit 0

"$DISK_IMAGE" unmount "$work"
after=$("$DISK_IMAGE" count "$work" "$marker")
echo "$kind $case: the deleted file's marker stood $before times in the image before the job, $after after"
[ "$after" -eq 0 ]
