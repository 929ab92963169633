// The protected-folder guard: a folder named Quellnook (blanks and letter
// case aside) is never shredded, nor anything inside it, nor a folder that
// holds one at any depth.
#pragma once
#include <windows.h>

// The nesting depth of isQuellnook; 0 outside it.
extern int QuellnookDepth;

// The name, without its blanks and with a to z folded to upper case, is
// "QUELLNOOK". Only the blank is dropped: a tab makes the name differ.
bool isQuellnookName(const char* name);
// Both tests see the names as the file system stores them, whatever the
// request's spelling: 8.3 short names, letter case, slashes, "..", trailing
// dots and blanks, a "\\?\" or "\\.\" prefix.
// A folder that encloses the item is protected, in the path as written, as
// stored, or where the item truly lies (TruePath: a link or junction on the
// way, however many, leads into it). Each enclosing folder is compared
// whole, extension included; the drive and the item's own name are not
// compared.
bool isInQuellnook(const char* path);
// The folder is protected itself (its name without its extension) or holds a
// protected folder at any depth. The first protected folder met, in listing
// order, is named in the one "Quellnook" box that the outermost call's
// refusal shows.
bool isQuellnook(const char* path);
