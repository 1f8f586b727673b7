// The tool-tip list: sixteen fixed text blocks, filled in order.
//
// The blocks come from operator new[] as raw storage; in C++20 that storage implicitly
// holds the char16_t array written into it, and its alignment suits char16_t, so the
// text is read and written as plain char16_t without casts between object types.
#include "dialer/TipStrings.h"

#include <algorithm>
#include <new>

CTipStrings::CTipStrings() {
    for (LPTSTR& pszTip : m_apszTips) {
        pszTip = static_cast<LPTSTR>(::operator new[](TIP_BLOCK_BYTES));
        pszTip[0] = u'\0';
    }
}

CTipStrings::~CTipStrings() {
    for (LPTSTR pszTip : m_apszTips)
        ::operator delete[](pszTip);
}

void CTipStrings::Add(const CString& strText) {
    if (m_nCount >= MAX_TIPS) return;
    const int nLength = std::min(strText.GetLength(), MAX_TIP_LENGTH);
    LPTSTR pszTip = m_apszTips[m_nCount];
    std::copy_n(strText.GetString(), nLength, pszTip);
    pszTip[nLength] = u'\0';
    ++m_nCount;
}

void CTipStrings::AddResourceString(UINT nID) {
    CString strText;
    // The fallback shows the number as a signed decimal, as an int argument would.
    if (!strText.LoadString(nID)) strText.Format(u"STR%d?", static_cast<int>(nID));
    Add(strText);
}
