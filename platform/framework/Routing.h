// Routing tables: how a message reaches a handler.
//
// Every class that handles messages has one static table, declared top to bottom like
// a list:
//
//     BEGIN_ROUTING(CMyDialog, CDialog)
//         ON_COMMAND(IDC_KEY_0, OnKey0)
//         ON_TIMER(OnStartTimer)
//         ON_HELP(OnHelpRequest)
//         ON_LBUTTONDOWN(OnSurfaceTap)
//     END_ROUTING()
//
// Each macro makes one row: message, notification code, first and last identifier,
// signature code and handler. The handler is reached through a small function made for
// that row from the member's exact type, so a handler whose signature does not fit its
// row does not compile. A row of zeros ends the table, which links to the base class's
// table; the base serves what the own rows do not.
#pragma once

#include "platform/base/Messages.h"
#include "platform/base/Types.h"

class CCmdTarget;

// Handler signatures.
enum ROUTING_SIG : UINT {
    Sig_end = 0,
    Sig_vv = 12,        // void (), WM_COMMAND
    Sig_vw = 13,        // void (UINT_PTR nIDEvent), WM_TIMER
    Sig_bHELPINFO = 42, // BOOL (HELPINFO*), WM_HELP
    Sig_vwp = 49,       // void (UINT nFlags, CPoint point), WM_LBUTTONDOWN
};

using PROUTE = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct ROUTING_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT nSig;
    PROUTE pfnRoute;
};

struct ROUTING_TABLE {
    const ROUTING_TABLE* (*pfnGetBaseTable)(); // nullptr for the root
    const ROUTING_ENTRY* pEntries;
};

// The calls, one per signature, that turn a message's parameters into the handler's.
template <typename T, void (T::*pmf)()> LRESULT Route_vv(CCmdTarget* p, WPARAM, LPARAM) {
    (static_cast<T*>(p)->*pmf)();
    return 0;
}
template <typename T, void (T::*pmf)(UINT_PTR)> LRESULT Route_vw(CCmdTarget* p, WPARAM wParam, LPARAM) {
    (static_cast<T*>(p)->*pmf)(static_cast<UINT_PTR>(wParam));
    return 0;
}
template <typename T, BOOL (T::*pmf)(HELPINFO*)>
LRESULT Route_bHELPINFO(CCmdTarget* p, WPARAM, LPARAM lParam) {
    return (static_cast<T*>(p)->*pmf)(reinterpret_cast<HELPINFO*>(lParam));
}
template <typename T, void (T::*pmf)(UINT, CPoint)>
LRESULT Route_vwp(CCmdTarget* p, WPARAM wParam, LPARAM lParam) {
    const CPoint point(static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
    (static_cast<T*>(p)->*pmf)(static_cast<UINT>(wParam), point);
    return 0;
}

// In the class body.
#define DECLARE_ROUTING()                                                                                    \
public:                                                                                                      \
    const ROUTING_TABLE* GetRoutingTable() const override;                                                   \
                                                                                                             \
protected:                                                                                                   \
    static const ROUTING_TABLE* GetThisRoutingTable();

// In the class's source file.
#define BEGIN_ROUTING(theClass, baseClass)                                                                   \
    const ROUTING_TABLE* theClass::GetRoutingTable() const { return GetThisRoutingTable(); }                 \
    const ROUTING_TABLE* theClass::GetThisRoutingTable() {                                                   \
        using ThisClass [[maybe_unused]] = theClass; /* unused by a table with no rows */                    \
        using TheBaseClass = baseClass;                                                                      \
        static constexpr ROUTING_ENTRY entries[] = {

#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND, BN_CLICKED, (id), (id), Sig_vv, &Route_vv<ThisClass, &ThisClass::memberFxn>},
#define ON_TIMER(memberFxn) {WM_TIMER, 0, 0, 0, Sig_vw, &Route_vw<ThisClass, &ThisClass::memberFxn>},
#define ON_HELP(memberFxn)                                                                                   \
    {WM_HELP, 0, 0, 0, Sig_bHELPINFO, &Route_bHELPINFO<ThisClass, &ThisClass::memberFxn>},
#define ON_LBUTTONDOWN(memberFxn)                                                                            \
    {WM_LBUTTONDOWN, 0, 0, 0, Sig_vwp, &Route_vwp<ThisClass, &ThisClass::memberFxn>},

#define END_ROUTING()                                                                                        \
    { 0, 0, 0, 0, Sig_end, nullptr }                                                                         \
    }                                                                                                        \
    ;                                                                                                        \
    static constexpr ROUTING_TABLE table{&TheBaseClass::GetThisRoutingTable, entries};                       \
    return &table;                                                                                           \
    }

// The root of every routing chain: anything that can receive messages.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // This class's table; every class with DECLARE_ROUTING overrides it.
    virtual const ROUTING_TABLE* GetRoutingTable() const;

    // Walks the table chain for a row that fits the message and calls its handler.
    // FALSE when no row fits; *pResult then is untouched.
    BOOL RouteMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    static const ROUTING_TABLE* GetThisRoutingTable();
};

// The row of pTable's chain that fits the message, or nullptr.
const ROUTING_ENTRY* FindRoutingEntry(const ROUTING_TABLE* pTable, UINT nMessage, WPARAM wParam);
