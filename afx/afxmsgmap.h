// Message maps: a static table per class, chained to the base class's table.
// Each entry holds a small thunk that casts the target back to the class that
// declared the entry and calls the handler with the arguments the message carries.
#pragma once
#include <windows.h>

class CCmdTarget;

// Reflected messages arrive at the child control's own map with this offset.
const UINT WM_REFLECT_BASE = 0xBC00;

typedef LRESULT (*AFX_PMSG)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; WM_COMMAND for commands and notifications
    UINT nCode;     // notification code of a WM_COMMAND entry
    UINT nID;       // control or command id of a WM_COMMAND entry
    AFX_PMSG pfn;   // null: the message is taken and nothing is done
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Looks a message up in a map chain; null when no class in the chain names it.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                                   \
public:                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;           \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const                   \
    {                                                                   \
        return GetThisMessageMap();                                     \
    }                                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                     \
    {                                                                   \
        using ThisClass [[maybe_unused]] = theClass;                    \
        using TheBaseClass = baseClass;                                 \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                               \
            { 0, 0, 0, nullptr }                                        \
        };                                                              \
        static const AFX_MSGMAP messageMap = {                          \
            &TheBaseClass::GetThisMessageMap, &messageEntries[0] };     \
        return &messageMap;                                             \
    }

#define AFX_THUNK(body) \
    [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        ThisClass* self = static_cast<ThisClass*>(target);             \
        (void)self; (void)wParam; (void)lParam;                        \
        body                                                           \
    }

// Commands and control notifications; memberFxn takes no arguments.
#define ON_COMMAND(id, memberFxn) \
    { WM_COMMAND, 0, (UINT)(id), AFX_THUNK((self->*(memberFxn))(); return 0;) },
#define ON_CONTROL(code, id, memberFxn) \
    { WM_COMMAND, (UINT)(code), (UINT)(id), AFX_THUNK((self->*(memberFxn))(); return 0;) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// A command that is taken and does nothing.
#define ON_COMMAND_IGNORE(code, id) { WM_COMMAND, (UINT)(code), (UINT)(id), nullptr },

// Window messages, each with the handler name and signature the program uses.
#define ON_WM_TIMER() \
    { WM_TIMER, 0, 0, AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;) },
#define ON_WM_PAINT() \
    { WM_PAINT, 0, 0, AFX_THUNK(self->OnPaint(); return 0;) },
#define ON_WM_SYSCOMMAND() \
    { WM_SYSCOMMAND, 0, 0, AFX_THUNK(self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;) },
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, AFX_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());) },
// The parent's colour request for this control, answered by the control itself:
// wParam is the control's device context, the result its background brush.
#define ON_WM_CTLCOLOR_REFLECT() \
    { WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, AFX_THUNK( \
        CDC dc(reinterpret_cast<HDC>(wParam)); \
        return reinterpret_cast<LRESULT>(self->CtlColor(&dc, CTLCOLOR_STATIC));) },
