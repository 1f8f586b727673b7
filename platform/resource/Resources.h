// The program's resources, looked up by type, number and language.
//
// A module's resources are a constant table compiled into the executable; a static
// CResourceModule object links that table into the registry when the program loads,
// so finding a resource is a walk over a few constant rows and nothing is assembled
// at start-up.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <span>
#include <vector>

// Resource types.
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_GROUP_ICON = 14;
constexpr WORD RT_VERSION = 16;
constexpr WORD RT_TOOLBAR = 241;

// Languages.
constexpr WORD LANG_ANY = 0;
constexpr WORD LANG_ENGLISH_US = 0x0409; // 1033
constexpr WORD LANG_ENGLISH_UK = 0x0809; // 2057

struct RESOURCE_ENTRY {
    WORD wType{0};
    WORD wId{0};
    WORD wLanguage{0};
    const BYTE* pData{nullptr};
    std::size_t nSize{0};
};

// Links a table of resources into the registry for the life of the object.
// Declare one as a static object beside the table.
class CResourceModule {
public:
    explicit CResourceModule(std::span<const RESOURCE_ENTRY> entries);
    ~CResourceModule();
    CResourceModule(const CResourceModule&) = delete;
    CResourceModule& operator=(const CResourceModule&) = delete;

    std::span<const RESOURCE_ENTRY> Entries() const { return m_entries; }
    CResourceModule* Next() const { return m_pNext; }

private:
    std::span<const RESOURCE_ENTRY> m_entries;
    CResourceModule* m_pNext{nullptr};
};

// The bytes of resource (wType, wId) in wLanguage; with LANG_ANY, the first language
// registered. An empty span when there is no such resource.
std::span<const BYTE> FindResource(WORD wType, WORD wId, WORD wLanguage = LANG_ANY);

// The bytes of every resource of type wType, whatever its number and language.
std::vector<std::span<const BYTE>> FindResources(WORD wType);

// The lowest number of any resource of type wType, or 0 when there is none.
WORD LowestResourceId(WORD wType);
