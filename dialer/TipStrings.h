// The command bar's tool-tip texts, in the form TB_SETTOOLTIPS takes them: a count and
// an array of pointers to zero-terminated UTF-16 texts.
//
// Every block is taken at construction, sixteen of 255 bytes each, and kept until the
// list is destroyed, so the addresses lent to the command bar never move or dangle and
// adding a text allocates nothing. A block holds 127 whole code units: at most 126
// characters and the terminating zero, its last byte unused.
#pragma once

#include "platform/base/Types.h"
#include "platform/string/CString.h"

class CTipStrings {
public:
    static constexpr int MAX_TIPS = 16;
    static constexpr std::size_t TIP_BLOCK_BYTES = 255;
    static constexpr int TIP_BLOCK_UNITS = static_cast<int>(TIP_BLOCK_BYTES / sizeof(TCHAR)); // 127
    static constexpr int MAX_TIP_LENGTH = TIP_BLOCK_UNITS - 1;                                // 126

    CTipStrings();
    virtual ~CTipStrings();
    CTipStrings(const CTipStrings&) = delete;
    CTipStrings& operator=(const CTipStrings&) = delete;

    // Copies strText into the next free slot; a seventeenth text is ignored and one
    // longer than MAX_TIP_LENGTH is cut to that length.
    void Add(const CString& strText);
    // Adds string resource nID, or "STR<nID>?" when there is none.
    void AddResourceString(UINT nID);

    int GetCount() const { return m_nCount; }
    // The 16 slots; the first GetCount() hold the added texts, the rest are empty.
    LPTSTR* GetStrings() { return m_apszTips; }

private:
    std::int32_t m_nCount{0};
    LPTSTR m_apszTips[MAX_TIPS]{};
};
