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
write() { tr "\n" " " < <(yes "$marker" | head -n "$2") >"$1"; }
write "$tree/a.txt" "${sizes[0]}"
write "$tree/sub/b.txt" "${sizes[1]}"
write "$tree/sub/deeper/c.txt" "${sizes[2]}"
sync

before=$("$DISK_IMAGE" count "$work" "$marker")
if [ "$before" -eq 0 ]; then
    echo "the marker never reached the image" >&2
    exit 1
fi

run_disk_case FolderShredTest FolderShredTest.ShredsAFolderOfADiskImage VANTREL_DISK_FOLDER="$folder"
if [ -e "$tree" ] || [ -e "$work/mnt/Shredder" ]; then
    echo "the folder or the working folder is still there" >&2
    exit 1
fi
"$DISK_IMAGE" unmount "$work"

after=$("$DISK_IMAGE" count "$work" "$marker")
names=$("$DISK_IMAGE" count "$work" "$folder")
names16=$("$DISK_IMAGE" count16 "$work" "$folder")
echo "$kind $case: marker found $before times before the shred, $after after;" \
     "the folder's name stands $names times in bytes and $names16 times in UTF-16"
[ "$after" -eq 0 ]
