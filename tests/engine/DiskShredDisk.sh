#!/bin/bash
# Fills the free space of a small file system through the free-space job.
#   DiskShredDisk.sh tmpfs           the fill itself: a tmpfs of a few MB filled to the last
#                                    byte and given back whole
#   DiskShredDisk.sh KIND SIZE       KIND ext4 or ntfs: a file holding a marker text is written
#                                    and deleted plainly from the Linux side, the free space is
#                                    shredded, and the raw image must no longer hold the marker
#                                    where the fill could reach it; SIZE small (a few hundred
#                                    bytes) or blocks (several MB). A second deleted file of
#                                    3 MB (more than ext4 keeps back), outside NTFS's file
#                                    table too, shows that the fill reached the free space.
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
reach="VantrelReachMarker$$x$RANDOM"
if [ "$kind" != tmpfs ]; then
    case "$case" in
    small) repeat=10 ;;          # a few hundred bytes
    blocks) repeat=100000 ;;     # about 2.5 MB
    *) echo "unknown case $case" >&2; exit 2 ;;
    esac
    mkdir -p "$work/mnt/docs"
    write_marker_file "$work/mnt/docs/deleted.txt" "$repeat"
    write_marker_file "$work/mnt/docs/reach.txt" 110000 "$reach"
    sync
    rm "$work/mnt/docs/deleted.txt" "$work/mnt/docs/reach.txt"
    sync
    marker_written
    [ "$(marker_count "$reach")" -gt 0 ] || fail "the second marker never reached the image"
fi
if [ "$kind" = ext4 ]; then
    block_size=$(stat -f -c %S "$work/mnt")
    reserved=$(ext4_reserved_clusters)
fi
before_kb=$(free_kb)

run_disk_case DiskShredTest DiskShredTest.FillsTheFreeSpaceOfADiskImage
echo "$disk_case_output" | grep '^free bytes' || true
[ ! -e "$work/mnt/Vantrel X Freespace" ] || fail "the free-space folder is still there"
after_kb=$(free_kb)
echo "$kind: ${before_kb} KB free before the job, ${after_kb} KB after"
# Everything that the fill took is given back.
[ $((before_kb - after_kb)) -le 64 ] || fail "the fill kept $((before_kb - after_kb)) KB"
[ "$kind" = tmpfs ] && exit 0

"$DISK_IMAGE" unmount "$work"
after=$(marker_count)
echo "$kind $case: the deleted file's marker stood $marker_before times in the image before the job, $after after;" \
     "the second file's $(marker_count "$reach") times after"
case "$kind $case" in
"ntfs small")
    marker_only_inside_mft
    [ "$(marker_count "$reach")" -eq 0 ] || fail "the second marker is still in the image"
    ;;
ext4*)
    # ext4 keeps part of its free space out of reach of every file, root's
    # included: its reserved clusters, and the last blocks that a growing file
    # would need for its extent tree. A deleted file's blocks among them keep
    # their content however full the fill makes the drive; every other block
    # of it must have been overwritten.
    blocks=$(marker_blocks "$block_size" "$marker" "$reach")
    echo "ext4 $case: the marker is left in $blocks blocks of $block_size bytes; $reserved clusters are reserved"
    [ "$after" -le "$marker_before" ] || fail "the job left more copies of the marker than it found"
    [ "$blocks" -le "$reserved" ] || fail "the marker is left in more blocks than ext4 keeps out of reach"
    ;;
*)
    [ "$after" -eq 0 ] && [ "$(marker_count "$reach")" -eq 0 ] || fail "the marker is still in the image"
    ;;
esac
