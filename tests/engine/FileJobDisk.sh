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
write_marker_file "$work/mnt/docs/$name" "$repeat"
sync
marker_written

run_disk_case FileJobTest FileJobTest.ShredsTheFilesOfADiskImage VANTREL_DISK_FILES="docs\\$name"
[ ! -e "$work/mnt/docs/$name" ] || fail "the file is still there"
"$DISK_IMAGE" unmount "$work"

after=$(marker_count)
echo "$kind $case: marker found $marker_before times before the shred, $after after;" \
     "the file's name stands $(marker_count "$name") times in bytes and $(marker_count "$name" 16) times in UTF-16"
[ "$after" -eq 0 ] || fail "the marker is still in the image"
