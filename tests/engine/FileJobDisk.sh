#!/bin/bash
# Shreds files on a small file system image through the file job, then reads
# the raw image: the marker text that the files held must be gone from it.
#   FileJobDisk.sh KIND CASE    KIND ext4 or ntfs; CASE small (one block) or blocks (several)
# Run by CTest (vantrel_disk_test), which gives the tools and folders in the
# environment. The file's name is looked for too and reported, not required
# to be gone: file systems keep names where no program can reach them.
set -euo pipefail
kind=$1 case=$2
. "$(dirname "$DISK_IMAGE")/disk-drive.sh"
mount_test_drive "$kind" 64

marker="VantrelMarker$$x$RANDOM"
name="VantrelSecretName$RANDOM-$case.txt"
case "$case" in
small) repeat=10 ;;          # a few hundred bytes
blocks) repeat=100000 ;;     # about 2.5 MB: three blocks
*) echo "unknown case $case" >&2; exit 2 ;;
esac
mkdir -p "$work/mnt/docs"
tr "\n" " " < <(yes "$marker" | head -n "$repeat") >"$work/mnt/docs/$name"
sync

count() {  # how often the text stands in the raw image (bytes, and UTF-16 for NTFS names)
    if [ "${2:-}" = 16 ]; then "$DISK_IMAGE" count16 "$work" "$1"; else "$DISK_IMAGE" count "$work" "$1"; fi
}
before=$(count "$marker")
if [ "$before" -eq 0 ]; then
    echo "the marker never reached the image" >&2
    exit 1
fi

run_disk_case FileJobTest FileJobTest.ShredsTheFilesOfADiskImage VANTREL_DISK_FILES="docs\\$name"
if [ -e "$work/mnt/docs/$name" ]; then
    echo "the file is still there" >&2
    exit 1
fi
"$DISK_IMAGE" unmount "$work"

after=$(count "$marker")
names=$(count "$name")
names16=$(count "$name" 16)
echo "$kind $case: marker found $before times before the shred, $after after;" \
     "the file's name stands $names times in bytes and $names16 times in UTF-16"
[ "$after" -eq 0 ]
