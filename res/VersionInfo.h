// The version record in the platform's VS_VERSIONINFO layout.
//
// The record is a tree of blocks. Each block is its length in bytes, the length of its
// value (bytes for binary values, UTF-16 units with the terminating zero for text), its
// type (0 binary, 1 text) and its key, then padding to a DWORD, its value, and its
// children, each starting on a DWORD boundary. The root's value is the fixed part; then a
// StringFileInfo with one string table in US English, Unicode, and a VarFileInfo naming
// that language and code page.
#pragma once

#include "res/ByteWriter.h"

#include <string_view>

constexpr UINT VERSION_INFO_ID = 1; // the record's RT_VERSION number

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;
constexpr DWORD VOS__WINDOWS32 = 0x00000004;
constexpr DWORD VFT_APP = 0x00000001;
constexpr DWORD VS_FIXEDFILEINFO_SIZE = 52;

constexpr WORD VERSION_BLOCK_BINARY = 0;
constexpr WORD VERSION_BLOCK_TEXT = 1;

constexpr WORD VERSION_LANGUAGE = 0x0409;  // English (United States)
constexpr WORD VERSION_CODE_PAGE = 0x04B0; // 1200, Unicode

// File and product version 1.0.0.1, as the fixed part's two DWORDs: major and minor, then
// build and revision. The text entries write it "1, 0, 0, 1". The version people see
// (the about box's, --version's) is the project's own, 1.04, and is not read from here.
constexpr DWORD FILE_VERSION_MS = 0x00010000;
constexpr DWORD FILE_VERSION_LS = 0x00000001;

struct VERSION_STRING {
    std::u16string_view key;
    std::u16string_view value;
};

constexpr VERSION_STRING VERSION_STRINGS[] = {
    {u"Comments", u""},
    {u"CompanyName", u""},
    {u"FileDescription", u"APP_Tonquil WCE MFC Application"},
    {u"FileVersion", u"1, 0, 0, 1"},
    {u"InternalName", u"APP_Tonquil"},
    {u"LegalCopyright", u"Copyright (C) 2002"},
    {u"LegalTrademarks", u""},
    {u"OriginalFilename", u"Tonquil.EXE"},
    {u"PrivateBuild", u""},
    {u"ProductName", u"Tonquil Application"},
    {u"ProductVersion", u"1, 0, 0, 1"},
    {u"SpecialBuild", u""},
};

// Writes a block's header and key; returns where the block starts, for EndVersionBlock.
template <typename TWriter>
constexpr std::size_t BeginVersionBlock(TWriter& w, std::u16string_view key, WORD wValueLength, WORD wType) {
    w.AlignDWord();
    const std::size_t nStart = w.Pos();
    w.Word(0); // the length, known when the block ends
    w.Word(wValueLength);
    w.Word(wType);
    w.Text(key);
    w.AlignDWord();
    return nStart;
}

template <typename TWriter> constexpr void EndVersionBlock(TWriter& w, std::size_t nStart) {
    w.PatchWord(nStart, static_cast<WORD>(w.Pos() - nStart));
}

template <typename TWriter> constexpr void WriteFixedFileInfo(TWriter& w) {
    w.DWord(VS_FFI_SIGNATURE);
    w.DWord(VS_FFI_STRUCVERSION);
    w.DWord(FILE_VERSION_MS); // file version
    w.DWord(FILE_VERSION_LS);
    w.DWord(FILE_VERSION_MS); // product version
    w.DWord(FILE_VERSION_LS);
    w.DWord(VS_FFI_FILEFLAGSMASK);
    w.DWord(0); // flags: a release build
    w.DWord(VOS__WINDOWS32);
    w.DWord(VFT_APP);
    w.DWord(0); // subtype
    w.DWord(0); // date, high
    w.DWord(0); // date, low
}

template <typename TWriter> constexpr void WriteVersionInfo(TWriter& w) {
    const std::size_t nRoot =
        BeginVersionBlock(w, u"VS_VERSION_INFO", VS_FIXEDFILEINFO_SIZE, VERSION_BLOCK_BINARY);
    WriteFixedFileInfo(w);

    const std::size_t nStringFileInfo = BeginVersionBlock(w, u"StringFileInfo", 0, VERSION_BLOCK_TEXT);
    const std::size_t nTable = BeginVersionBlock(w, u"040904b0", 0, VERSION_BLOCK_TEXT);
    for (const VERSION_STRING& entry : VERSION_STRINGS) {
        const WORD wUnits = static_cast<WORD>(entry.value.size() + 1);
        const std::size_t nString = BeginVersionBlock(w, entry.key, wUnits, VERSION_BLOCK_TEXT);
        w.Text(entry.value);
        EndVersionBlock(w, nString);
    }
    EndVersionBlock(w, nTable);
    EndVersionBlock(w, nStringFileInfo);

    const std::size_t nVarFileInfo = BeginVersionBlock(w, u"VarFileInfo", 0, VERSION_BLOCK_TEXT);
    const std::size_t nTranslation = BeginVersionBlock(w, u"Translation", 4, VERSION_BLOCK_BINARY);
    w.Word(VERSION_LANGUAGE);
    w.Word(VERSION_CODE_PAGE);
    EndVersionBlock(w, nTranslation);
    EndVersionBlock(w, nVarFileInfo);

    EndVersionBlock(w, nRoot);
}

inline constexpr auto WRITE_VERSION_INFO = [](auto& w) { WriteVersionInfo(w); };

alignas(4) inline constexpr auto g_versionInfo =
    MakeBytes<MeasureBytes(WRITE_VERSION_INFO)>(WRITE_VERSION_INFO);
