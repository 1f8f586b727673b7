// The toolbar, its bitmap, the icon group and images and the version record, read back
// through the registry by type, number and language, against the layouts as documented.
#include "platform/resource/ByteReader.h"
#include "platform/resource/IconDirectory.h"
#include "platform/resource/Resources.h"
#include "res/Dialogs.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr WORD ICON_IMAGE_1 = 1;
constexpr WORD ICON_IMAGE_2 = 2;
constexpr WORD VERSION_RECORD = 1;

// The standard 16-colour palette as red, green, blue, in table order.
constexpr std::array<std::array<BYTE, 3>, 16> STANDARD_COLORS = {{
    {0, 0, 0},       // black
    {128, 0, 0},     // dark red
    {0, 128, 0},     // dark green
    {128, 128, 0},   // olive
    {0, 0, 128},     // navy
    {128, 0, 128},   // purple
    {0, 128, 128},   // teal
    {192, 192, 192}, // silver
    {128, 128, 128}, // grey
    {255, 0, 0},     // red
    {0, 255, 0},     // lime
    {255, 255, 0},   // yellow
    {0, 0, 255},     // blue
    {255, 0, 255},   // fuchsia
    {0, 255, 255},   // aqua
    {255, 255, 255}, // white
}};

struct INFO_HEADER {
    DWORD dwSize{0};
    LONG nWidth{0}, nHeight{0};
    WORD wPlanes{0}, wBits{0};
    DWORD dwCompression{0}, dwImageSize{0};
    LONG nXPels{0}, nYPels{0};
    DWORD dwUsed{0}, dwImportant{0};
};

INFO_HEADER ReadInfoHeader(CByteReader& r) {
    INFO_HEADER h;
    h.dwSize = r.DWord();
    h.nWidth = static_cast<LONG>(r.DWord());
    h.nHeight = static_cast<LONG>(r.DWord());
    h.wPlanes = r.Word();
    h.wBits = r.Word();
    h.dwCompression = r.DWord();
    h.dwImageSize = r.DWord();
    h.nXPels = static_cast<LONG>(r.DWord());
    h.nYPels = static_cast<LONG>(r.DWord());
    h.dwUsed = r.DWord();
    h.dwImportant = r.DWord();
    return h;
}

void ExpectStandardPalette(CByteReader& r) {
    for (std::size_t i = 0; i < STANDARD_COLORS.size(); ++i) {
        const BYTE b = r.Byte(), g = r.Byte(), red = r.Byte(), reserved = r.Byte();
        EXPECT_EQ((std::array<BYTE, 3>{red, g, b}), STANDARD_COLORS[i]) << "palette entry " << i;
        EXPECT_EQ(reserved, 0);
    }
}

} // namespace

TEST(Toolbar, WordsListTheButtonsWithSeparators) {
    const std::span<const BYTE> bytes = FindResource(RT_TOOLBAR, IDR_COMMANDBAR, LANG_ENGLISH_UK);
    ASSERT_EQ(bytes.size(), 22u);
    CByteReader r(bytes);
    std::vector<WORD> words;
    while (r.Pos() < bytes.size())
        words.push_back(r.Word());
    const std::vector<WORD> expected{
        1, 16, 15, 7, ID_ABOUT, 0, IDC_CLEAR, 0, ID_SLOW_REPLAY, IDC_REPLAY, ID_FAST_REPLAY};
    EXPECT_EQ(words, expected);
}

TEST(Toolbar, BitmapHeaderAndPalette) {
    const std::span<const BYTE> bytes = FindResource(RT_BITMAP, IDR_COMMANDBAR, LANG_ENGLISH_UK);
    ASSERT_EQ(bytes.size(), 704u);
    CByteReader r(bytes);
    const INFO_HEADER h = ReadInfoHeader(r);
    EXPECT_EQ(h.dwSize, 40u);
    EXPECT_EQ(h.nWidth, 80) << "five 16-pixel images side by side";
    EXPECT_EQ(h.nHeight, 15) << "positive: bottom-up rows";
    EXPECT_EQ(h.wPlanes, 1);
    EXPECT_EQ(h.wBits, 4);
    EXPECT_EQ(h.dwCompression, 0u);
    EXPECT_EQ(h.dwImageSize, 600u);
    EXPECT_EQ(h.nXPels, 0);
    EXPECT_EQ(h.nYPels, 0);
    EXPECT_EQ(h.dwUsed, 0u);
    EXPECT_EQ(h.dwImportant, 0u);
    ExpectStandardPalette(r);
    EXPECT_EQ(bytes.size() - r.Pos(), 15u * 40u);
}

TEST(Toolbar, OnlyUnderBritishEnglish) {
    EXPECT_TRUE(FindResource(RT_TOOLBAR, IDR_COMMANDBAR, LANG_ENGLISH_US).empty());
    EXPECT_TRUE(FindResource(RT_BITMAP, IDR_COMMANDBAR, LANG_ENGLISH_US).empty());
}

TEST(Icons, GroupDirectoryNamesBothImages) {
    const std::span<const BYTE> bytes = FindResource(RT_GROUP_ICON, IDI_APPICON, LANG_ENGLISH_UK);
    ASSERT_EQ(bytes.size(), 6u + 2 * 14u);
    CByteReader r(bytes);
    EXPECT_EQ(r.Word(), 0) << "reserved";
    EXPECT_EQ(r.Word(), 1) << "icons";
    EXPECT_EQ(r.Word(), 2) << "images";
    struct ENTRY {
        BYTE nSize;
        DWORD dwBytes;
        WORD wId;
    };
    for (const ENTRY& expected : {ENTRY{32, 744, ICON_IMAGE_1}, ENTRY{16, 296, ICON_IMAGE_2}}) {
        SCOPED_TRACE(testing::Message() << "entry of icon " << expected.wId);
        EXPECT_EQ(r.Byte(), expected.nSize) << "width";
        EXPECT_EQ(r.Byte(), expected.nSize) << "height";
        EXPECT_EQ(r.Byte(), 16) << "colours";
        EXPECT_EQ(r.Byte(), 0) << "reserved";
        EXPECT_EQ(r.Word(), 1) << "planes";
        EXPECT_EQ(r.Word(), 4) << "bits per pixel";
        EXPECT_EQ(r.DWord(), expected.dwBytes);
        EXPECT_EQ(r.Word(), expected.wId);
        EXPECT_EQ(FindResource(RT_ICON, expected.wId, LANG_ENGLISH_UK).size(), expected.dwBytes);
    }
}

TEST(Icons, TheProgramsIconIsTheAppIconGroup) {
    // The window icon and the desktop icons take the lowest-numbered group: a group
    // numbered below IDI_APPICON would take its place.
    EXPECT_EQ(FindProgramIconGroup(), IDI_APPICON);
    EXPECT_EQ(FindIconImage(FindProgramIconGroup(), 32, 32).size(), 744u);
    EXPECT_EQ(FindIconImage(FindProgramIconGroup(), 16, 16).size(), 296u);
}

TEST(Icons, ImagesHaveDoubledHeightPaletteColoursAndMask) {
    struct CASE {
        WORD wId;
        LONG nSize;
        std::size_t nColorBytes, nMaskBytes;
    };
    for (const CASE& c : {CASE{ICON_IMAGE_1, 32, 512, 128}, CASE{ICON_IMAGE_2, 16, 128, 64}}) {
        SCOPED_TRACE(testing::Message() << "icon " << c.wId);
        const std::span<const BYTE> bytes = FindResource(RT_ICON, c.wId, LANG_ENGLISH_UK);
        ASSERT_EQ(bytes.size(), 40 + 64 + c.nColorBytes + c.nMaskBytes);
        CByteReader r(bytes);
        const INFO_HEADER h = ReadInfoHeader(r);
        EXPECT_EQ(h.dwSize, 40u);
        EXPECT_EQ(h.nWidth, c.nSize);
        EXPECT_EQ(h.nHeight, 2 * c.nSize) << "colour rows and mask rows";
        EXPECT_EQ(h.wPlanes, 1);
        EXPECT_EQ(h.wBits, 4);
        EXPECT_EQ(h.dwCompression, 0u);
        ExpectStandardPalette(r);
    }
}

// The version record, built again here from the platform's layout: each block is its
// length in bytes (without the padding after it), the length of its value (bytes, or
// UTF-16 units with the terminating zero for text), its type (0 binary, 1 text), its key
// and padding to a DWORD, its value, and its children, each starting on a DWORD.
namespace {

void PadToDWord(std::vector<BYTE>& bytes) {
    while (bytes.size() % 4)
        bytes.push_back(0);
}

void PutWord(std::vector<BYTE>& bytes, unsigned nValue) {
    bytes.push_back(static_cast<BYTE>(nValue & 0xFF));
    bytes.push_back(static_cast<BYTE>(nValue >> 8));
}

std::vector<BYTE> Utf16WithZero(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (char16_t ch : text)
        PutWord(bytes, ch);
    PutWord(bytes, 0);
    return bytes;
}

std::vector<BYTE> Block(std::u16string_view key, unsigned nType, unsigned nValueLength,
                        const std::vector<BYTE>& value, const std::vector<std::vector<BYTE>>& children = {}) {
    std::vector<BYTE> bytes(6, 0);
    const std::vector<BYTE> keyBytes = Utf16WithZero(key);
    bytes.insert(bytes.end(), keyBytes.begin(), keyBytes.end());
    PadToDWord(bytes);
    bytes.insert(bytes.end(), value.begin(), value.end());
    for (const std::vector<BYTE>& child : children) {
        PadToDWord(bytes);
        bytes.insert(bytes.end(), child.begin(), child.end());
    }
    bytes[0] = static_cast<BYTE>(bytes.size() & 0xFF);
    bytes[1] = static_cast<BYTE>(bytes.size() >> 8);
    bytes[2] = static_cast<BYTE>(nValueLength & 0xFF);
    bytes[3] = static_cast<BYTE>(nValueLength >> 8);
    bytes[4] = static_cast<BYTE>(nType);
    return bytes;
}

std::vector<BYTE> Text(std::u16string_view key, std::u16string_view value) {
    return Block(key, 1, static_cast<unsigned>(value.size() + 1), Utf16WithZero(value));
}

std::vector<BYTE> DWords(std::initializer_list<DWORD> values) {
    std::vector<BYTE> bytes;
    for (DWORD dw : values) {
        PutWord(bytes, dw & 0xFFFF);
        PutWord(bytes, dw >> 16);
    }
    return bytes;
}

// File and product version 1.0.0.1, flags mask 0x3F, no flags, VOS__WINDOWS32, VFT_APP.
const std::vector<BYTE> FIXED_PART = DWords({
    0xFEEF04BD,             // signature
    0x00010000,             // structure version
    0x00010000, 0x00000001, // file version 1.0.0.1
    0x00010000, 0x00000001, // product version 1.0.0.1
    0x3F,                   // flags mask
    0,                      // flags
    0x4,                    // VOS__WINDOWS32
    1,                      // VFT_APP
    0,                      // subtype
    0, 0,                   // date
});

const std::vector<BYTE> EXPECTED_RECORD =
    Block(u"VS_VERSION_INFO", 0, 52, FIXED_PART,
          {
              Block(u"StringFileInfo", 1, 0, {},
                    {Block(u"040904b0", 1, 0, {},
                           {
                               Text(u"Comments", u""),
                               Text(u"CompanyName", u""),
                               Text(u"FileDescription", u"APP_Tonquil WCE MFC Application"),
                               Text(u"FileVersion", u"1, 0, 0, 1"),
                               Text(u"InternalName", u"APP_Tonquil"),
                               Text(u"LegalCopyright", u"Copyright (C) 2002"),
                               Text(u"LegalTrademarks", u""),
                               Text(u"OriginalFilename", u"Tonquil.EXE"),
                               Text(u"PrivateBuild", u""),
                               Text(u"ProductName", u"Tonquil Application"),
                               Text(u"ProductVersion", u"1, 0, 0, 1"),
                               Text(u"SpecialBuild", u""),
                           })}),
              Block(u"VarFileInfo", 1, 0, {}, {Block(u"Translation", 0, 4, {0x09, 0x04, 0xB0, 0x04})}),
          });

} // namespace

TEST(VersionRecord, UnderAmericanEnglishOnly) {
    EXPECT_FALSE(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US).empty());
    EXPECT_TRUE(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_UK).empty());
}

TEST(VersionRecord, EveryByteAsTheLayoutGivesIt) {
    // One block worked out by hand, so the builder above is checked too: a 6-byte header,
    // "FileVersion" and its zero (24 bytes), 2 of padding, "1, 0, 0, 1" and its zero (22).
    const std::vector<BYTE> fileVersion = Text(u"FileVersion", u"1, 0, 0, 1");
    ASSERT_EQ(fileVersion.size(), 54u);
    EXPECT_EQ(std::vector<BYTE>(fileVersion.begin(), fileVersion.begin() + 6),
              (std::vector<BYTE>{54, 0, 11, 0, 1, 0}));

    const std::span<const BYTE> bytes = FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US);
    ASSERT_EQ(bytes.size(), EXPECTED_RECORD.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], EXPECTED_RECORD[i]) << "first difference at byte " << i;
}

// The version people see, the about box's, is the project's; the record keeps its own.
TEST(VersionRecord, TheAboutBoxNamesTheProjectsVersion) {
    EXPECT_EQ(ABOUT_TEXT.substr(0, ABOUT_TEXT.find(u'\r')),
              u"Tonquil v" + std::u16string(std::begin(TONQUIL_VERSION), std::end(TONQUIL_VERSION) - 1));
}

// Only the resources the program is made of: no menu, accelerator or string table.
TEST(Registry, HasNoMenuAcceleratorOrStringTable) {
    constexpr WORD RT_MENU = 4, RT_STRING_TABLE = 6, RT_ACCELERATOR_TABLE = 9;
    for (WORD wType : {RT_MENU, RT_STRING_TABLE, RT_ACCELERATOR_TABLE})
        EXPECT_EQ(LowestResourceId(wType), 0) << "a resource of type " << wType;
}
