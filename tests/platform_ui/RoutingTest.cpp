// Routing: own rows, the base's rows, each signature, and that a handler of the wrong
// type cannot be put in a row.
#include "platform/framework/Routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDC_BASE_ONLY = 7;
constexpr UINT IDC_BOTH = 8;
constexpr UINT IDT_PROBE = 165;

class CBaseProbe : public CCmdTarget {
public:
    std::vector<std::string> m_calls;

    void OnBaseOnly() { m_calls.push_back("base only"); }
    void OnBaseBoth() { m_calls.push_back("base both"); }
    void OnBaseTimer(UINT_PTR) { m_calls.push_back("base timer"); }

    DECLARE_ROUTING()
};

// IDC_BOTH and the timer are routed here and again in the derived table, IDC_BASE_ONLY only here.
// That gives the tests one identifier that must fall through to the base and two rows that the
// derived class must shadow.
BEGIN_ROUTING(CBaseProbe, CCmdTarget)
ON_COMMAND(IDC_BASE_ONLY, OnBaseOnly)
ON_COMMAND(IDC_BOTH, OnBaseBoth)
ON_TIMER(OnBaseTimer)
END_ROUTING()

class CDerivedProbe : public CBaseProbe {
public:
    BOOL m_bHelpResult{TRUE};

    void OnBoth() { m_calls.push_back("own both"); }
    void OnTimer(UINT_PTR nIDEvent) { m_calls.push_back("timer " + std::to_string(nIDEvent)); }
    BOOL OnHelp(HELPINFO* pInfo) {
        m_calls.push_back("help " + std::to_string(pInfo->iCtrlId));
        return m_bHelpResult;
    }
    void OnTap(UINT nFlags, CPoint point) {
        m_calls.push_back("tap " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                          std::to_string(point.y));
    }

    DECLARE_ROUTING()
};

BEGIN_ROUTING(CDerivedProbe, CBaseProbe)
ON_COMMAND(IDC_BOTH, OnBoth)
ON_TIMER(OnTimer)
ON_HELP(OnHelp)
ON_LBUTTONDOWN(OnTap)
END_ROUTING()

// A row only takes a handler of its signature: these checks fail to substitute, rather
// than compile, for a handler of another type. (Writing ON_COMMAND(IDC_BOTH, OnTimer)
// in a table is a compile error for the same reason.)
template <auto pmf>
concept FitsCommandRow = requires {
    &Route_vv<CDerivedProbe, pmf>;
};
template <auto pmf>
concept FitsTimerRow = requires {
    &Route_vw<CDerivedProbe, pmf>;
};
template <auto pmf>
concept FitsHelpRow = requires {
    &Route_bHELPINFO<CDerivedProbe, pmf>;
};
template <auto pmf>
concept FitsTapRow = requires {
    &Route_vwp<CDerivedProbe, pmf>;
};
// Each concept is checked with a handler that fits and one that does not, so a concept that
// accepted or refused everything would break the build here.
static_assert(FitsCommandRow<&CDerivedProbe::OnBoth>);
static_assert(!FitsCommandRow<&CDerivedProbe::OnTimer>);
static_assert(FitsTimerRow<&CDerivedProbe::OnTimer>);
static_assert(!FitsTimerRow<&CDerivedProbe::OnBoth>);
static_assert(FitsHelpRow<&CDerivedProbe::OnHelp>);
static_assert(!FitsHelpRow<&CDerivedProbe::OnTap>);
static_assert(FitsTapRow<&CDerivedProbe::OnTap>);
static_assert(!FitsTapRow<&CDerivedProbe::OnHelp>);

struct ROUTE_CASE {
    const char* pszName;
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    BOOL bHandled;
    const char* pszCall; // what the handler recorded, if handled
    LRESULT lResult;
};

// A test case holds this record's address as an LPARAM, so it needs static storage to be valid
// when the tests run. 1014 is its iCtrlId, the number that the help handler logs.
HELPINFO g_help{sizeof(HELPINFO), HELPINFO_WINDOW, 1014};

// MAKEWPARAM puts the control identifier in the low word and the notification code in the high
// word, so code 1 with IDC_BOTH must find nothing. In the tap case WORD(-3) is 65533, which has to
// come back sign-extended; otherwise y would be logged as 65533. The void handlers are expected to
// give the result 0.
const ROUTE_CASE g_cases[] = {
    {"own row shadows the base's", WM_COMMAND, MAKEWPARAM(IDC_BOTH, BN_CLICKED), 0, TRUE, "own both", 0},
    {"base row serves what the own rows do not", WM_COMMAND, MAKEWPARAM(IDC_BASE_ONLY, BN_CLICKED), 0, TRUE,
     "base only", 0},
    {"another notification code does not fit", WM_COMMAND, MAKEWPARAM(IDC_BOTH, 1), 0, FALSE, nullptr, 0},
    {"an identifier with no row", WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0, FALSE, nullptr, 0},
    {"timer gets its identifier", WM_TIMER, IDT_PROBE, 0, TRUE, "timer 165", 0},
    {"help gets the record and gives the result", WM_HELP, 0, reinterpret_cast<LPARAM>(&g_help), TRUE,
     "help 1014", TRUE},
    {"tap gets flags and a signed point", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, WORD(-3)), TRUE,
     "tap 1 12,-3", 0},
    {"a message with no row", WM_PAINT, 0, 0, FALSE, nullptr, 0},
};

class RoutingTest : public ::testing::TestWithParam<ROUTE_CASE> {};

TEST_P(RoutingTest, DispatchesToTheRowThatFits) {
    const ROUTE_CASE& c = GetParam();
    CDerivedProbe probe;
    // A value that no handler here returns: it must survive when nothing matches, and become 0
    // when a void handler runs.
    LRESULT lResult = -99;
    EXPECT_EQ(probe.RouteMessage(c.nMessage, c.wParam, c.lParam, &lResult), c.bHandled);
    if (!c.bHandled) {
        EXPECT_TRUE(probe.m_calls.empty());
        EXPECT_EQ(lResult, -99) << "an unhandled message leaves the result alone";
        return;
    }
    ASSERT_EQ(probe.m_calls.size(), 1u);
    EXPECT_EQ(probe.m_calls[0], c.pszCall);
    EXPECT_EQ(lResult, c.lResult);
}

// Test names may hold only letters, digits and underscores, so "own row shadows the base's"
// becomes own_row_shadows_the_base_s. The cast matters because isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Rows, RoutingTest, ::testing::ValuesIn(g_cases), [](const auto& info) {
    std::string name = info.param.pszName;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(RoutingTableTest, HelpHandlerResultPassesThrough) {
    CDerivedProbe probe;
    probe.m_bHelpResult = FALSE;
    LRESULT lResult = -1;
    // The return value says that a row took the message, and the handler's answer travels apart
    // from it in lResult. A FALSE from the handler must therefore turn -1 into 0 without making
    // the message look unhandled.
    EXPECT_TRUE(probe.RouteMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&g_help), &lResult));
    EXPECT_EQ(lResult, FALSE);
}

TEST(RoutingTableTest, RowsCarryTheirSignatureCodes) {
    // The probe is a temporary that is gone after this statement, so the pointer is usable below
    // only if the table does not live in the object.
    const ROUTING_TABLE* pTable = CDerivedProbe().GetRoutingTable();
    struct {
        UINT nMessage;
        WPARAM wParam;
        UINT nSig;
    } const rows[] = {
        {WM_COMMAND, IDC_BOTH, 12}, {WM_TIMER, 0, 13}, {WM_HELP, 0, 42}, {WM_LBUTTONDOWN, 0, 49}};
    for (const auto& row : rows) {
        // IDC_BOTH alone works as the WPARAM because its high word is 0, which equals BN_CLICKED.
        const ROUTING_ENTRY* pEntry = FindRoutingEntry(pTable, row.nMessage, row.wParam);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->nSig, row.nSig);
        EXPECT_EQ(pEntry->nCode, 0u);
        EXPECT_EQ(pEntry->nID, pEntry->nLastID);
    }
    // The table ends with a row of zeros and links to the base's.
    const ROUTING_ENTRY* pEnd = pTable->pEntries;
    while (pEnd->nSig != Sig_end)
        ++pEnd;
    EXPECT_EQ(pEnd->nMessage | pEnd->nCode | pEnd->nID | pEnd->nLastID, 0u);
    EXPECT_EQ(pEnd->pfnRoute, nullptr);
    ASSERT_NE(pTable->pfnGetBaseTable, nullptr);
    EXPECT_EQ(pTable->pfnGetBaseTable(), CBaseProbe().GetRoutingTable());
}

TEST(RoutingTableTest, CommandRowMatchesItsWholeIdentifierRange) {
    // Both objects are static because a constexpr table can hold only the address of something
    // with static storage. The table has no base, so only this one row can match, and its range
    // includes both ends: 100 and 110 match, 99 and 111 do not.
    static constexpr ROUTING_ENTRY entries[] = {
        {WM_COMMAND, BN_CLICKED, 100, 110, Sig_vv, &Route_vv<CDerivedProbe, &CDerivedProbe::OnBoth>},
        {0, 0, 0, 0, Sig_end, nullptr}};
    static constexpr ROUTING_TABLE table{nullptr, entries};
    for (UINT nID : {100u, 105u, 110u})
        EXPECT_NE(FindRoutingEntry(&table, WM_COMMAND, MAKEWPARAM(WORD(nID), BN_CLICKED)), nullptr) << nID;
    for (UINT nID : {99u, 111u})
        EXPECT_EQ(FindRoutingEntry(&table, WM_COMMAND, MAKEWPARAM(WORD(nID), BN_CLICKED)), nullptr) << nID;
    EXPECT_EQ(FindRoutingEntry(&table, WM_TIMER, 105), nullptr) << "a command row is not a timer row";
}

} // namespace
