/*
 * Resolves a message to an entry of a class's message map by walking from the class's own table up
 * through its base classes' tables. Each table ends with an entry whose message is 0, and the root
 * table has no entries and no base.
 */
#include "afxmsgmap.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY noEntries[] = { { 0, 0, 0, nullptr } };
    static const AFX_MSGMAP map = { nullptr, &noEntries[0] };
    return &map;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    // The derived class's table is searched first, so an entry there shadows one for the same
    // message in a base class; a null base-map function ends the chain.
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nMessage != 0; ++entry) {
            if (entry->nMessage != message)
                continue;
            // Commands must match code and id too; ON_COMMAND entries carry code 0, so they match
            // only a notification code of 0.
            if (message == WM_COMMAND && (entry->nCode != code || entry->nID != id))
                continue;
            return entry;
        }
    }
    return nullptr;
}
