#!/bin/bash
# Shreds a folder tree on a small file system image through the folder job,
# then reads the raw image: the marker text that its files held must be gone.
#   FolderShredDisk.sh KIND CASE    KIND ext4 or ntfs; CASE small (files of a few hundred
#                                   bytes) or blocks (files of several KB to several MB)
# Run by CTest (vantrel_disk_test), which gives the tools and folders in the
# environment. The names of the files and folders are looked for too and
# reported, not required to be gone: file systems keep names where no program
# can reach them.
set -euo pipefail
kind=$1 case=$2
. "$(dirname "$DISK_IMAGE")/disk-drive.sh"
mount_test_drive "$kind" 64

marker="VantrelTreeMarker$$x$RANDOM"
folder="VantrelSecretFolder$RANDOM"
case "$case" in
small) sizes=(10 12 14) ;;            # a few hundred bytes each
blocks) sizes=(100000 2000 200) ;;    # about 2.5 MB, 50 KB and 5 KB
*) echo "unknown case $case" >&2; exit 2 ;;
esac
tree="$work/mnt/$folder"
mkdir -p "$tree/sub/deeper" "$tree/empty"
write_marker_file "$tree/a.txt" "${sizes[0]}"
write_marker_file "$tree/sub/b.txt" "${sizes[1]}"
write_marker_file "$tree/sub/deeper/c.txt" "${sizes[2]}"
sync
marker_written

run_disk_case FolderShredTest FolderShredTest.ShredsAFolderOfADiskImage VANTREL_DISK_FOLDER="$folder"
if [ -e "$tree" ] || [ -e "$work/mnt/Shredder" ]; then
    fail "the folder or the working folder is still there"
fi
"$DISK_IMAGE" unmount "$work"

after=$(marker_count)
echo "$kind $case: marker found $marker_before times before the shred, $after after;" \
     "the folder's name stands $(marker_count "$folder") times in bytes and $(marker_count "$folder" 16) times in UTF-16"
[ "$after" -eq 0 ] || fail "the marker is still in the image"
