// The toolbar, its bitmap, the icon group and images and the version record, read back
// through the registry by type, number and language.
#include "platform/resource/ByteReader.h"
#include "platform/resource/IconDirectory.h"
#include "platform/resource/Resources.h"
#include "platform/resource/VersionRecord.h"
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

// The version record is a tree of blocks: length, value length, type, key, value, children.
namespace {

struct VERSION_BLOCK {
    WORD wLength{0}, wValueLength{0}, wType{0};
    std::u16string key;
    std::vector<BYTE> value;
    std::vector<VERSION_BLOCK> children;
};

VERSION_BLOCK ReadBlock(std::span<const BYTE> bytes, std::size_t nAt) {
    CByteReader r(bytes, nAt);
    VERSION_BLOCK block;
    block.wLength = r.Word();
    block.wValueLength = r.Word();
    block.wType = r.Word();
    block.key = r.Text();
    r.AlignDWord();
    const std::size_t nValueBytes = block.wType == 1 ? 2u * block.wValueLength : block.wValueLength;
    for (std::size_t i = 0; i < nValueBytes; ++i)
        block.value.push_back(r.Byte());
    const std::size_t nEnd = nAt + block.wLength;
    r.AlignDWord();
    while (r.Pos() < nEnd && !r.Failed() && nEnd <= bytes.size()) {
        block.children.push_back(ReadBlock(bytes, r.Pos()));
        if (block.children.back().wLength == 0) break;
        r.Skip(block.children.back().wLength);
        r.AlignDWord();
    }
    return block;
}

std::u16string TextValue(const VERSION_BLOCK& block) { return CByteReader(block.value).Text(); }

} // namespace

TEST(VersionRecord, UnderAmericanEnglishOnly) {
    EXPECT_FALSE(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US).empty());
    EXPECT_TRUE(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_UK).empty());
}

TEST(VersionRecord, FixedPart) {
    const std::span<const BYTE> bytes = FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US);
    const VERSION_BLOCK root = ReadBlock(bytes, 0);
    EXPECT_EQ(root.wLength, bytes.size());
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    EXPECT_EQ(root.wType, 0);
    ASSERT_EQ(root.wValueLength, 52);
    const std::vector<DWORD> expected{
        0xFEEF04BD,             // signature
        0x00010000,             // structure version
        0x00010004, 0x00000000, // file version 1.4.0.0: the about box's 1.04
        0x00010004, 0x00000000, // product version 1.4.0.0
        0x3F,                   // flags mask
        0,                      // flags
        0x4,                    // VOS__WINDOWS32
        1,                      // VFT_APP
        0,                      // subtype
        0,          0,          // date
    };
    CByteReader r(root.value);
    std::vector<DWORD> fields;
    for (std::size_t i = 0; i < 52; i += 4)
        fields.push_back(r.DWord());
    EXPECT_FALSE(r.Failed()) << "a whole fixed record";
    EXPECT_EQ(fields, expected);
}

TEST(VersionRecord, StringTableEntriesInOrder) {
    const VERSION_BLOCK root = ReadBlock(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US), 0);
    ASSERT_EQ(root.children.size(), 2u);
    const VERSION_BLOCK& stringFileInfo = root.children[0];
    EXPECT_EQ(stringFileInfo.key, u"StringFileInfo");
    ASSERT_EQ(stringFileInfo.children.size(), 1u);
    const VERSION_BLOCK& table = stringFileInfo.children[0];
    EXPECT_EQ(table.key, u"040904b0");

    const std::vector<std::pair<std::u16string, std::u16string>> expected{
        {u"Comments", u""},
        {u"CompanyName", u""},
        {u"FileDescription", u"APP_Tonquil WCE MFC Application"},
        {u"FileVersion", u"1.04"},
        {u"InternalName", u"APP_Tonquil"},
        {u"LegalCopyright", u"Copyright (C) 2002"},
        {u"LegalTrademarks", u""},
        {u"OriginalFilename", u"Tonquil.EXE"},
        {u"PrivateBuild", u""},
        {u"ProductName", u"Tonquil Application"},
        {u"ProductVersion", u"1.04"},
        {u"SpecialBuild", u""},
    };
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    for (const VERSION_BLOCK& entry : table.children) {
        EXPECT_EQ(entry.wType, 1) << "text";
        EXPECT_EQ(entry.wValueLength, TextValue(entry).size() + 1) << "units with the terminating zero";
        entries.emplace_back(entry.key, TextValue(entry));
    }
    EXPECT_EQ(entries, expected);
}

// What --version prints comes from the record, and names the version the about box does.
TEST(VersionRecord, ProductVersionIsTheAboutBoxVersion) {
    const std::u16string strVersion = FindVersionString(u"ProductVersion");
    EXPECT_EQ(strVersion, u"1.04");
    EXPECT_EQ(ABOUT_TEXT.substr(0, ABOUT_TEXT.find(u'\r')), u"Tonquil v" + strVersion);
    EXPECT_EQ(FindVersionString(u"NoSuchEntry"), u"");
}

TEST(VersionRecord, ADamagedRecordHasNoStrings) {
    const std::span<const BYTE> bytes = FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US);
    // Cut anywhere, the record no longer holds the length it gives: nothing is read.
    for (std::size_t nSize = 0; nSize < bytes.size(); ++nSize) {
        const std::u16string strValue = ReadVersionString(bytes.first(nSize), u"ProductVersion");
        EXPECT_TRUE(strValue.empty()) << "cut at " << nSize << ": " << strValue.size() << " units";
    }
    std::vector<BYTE> damaged(bytes.begin(), bytes.end());
    damaged[0] = 2; // a root shorter than its own header
    EXPECT_EQ(ReadVersionString(damaged, u"ProductVersion"), u"");
}

TEST(VersionRecord, TranslationIsUsEnglishUnicode) {
    const VERSION_BLOCK root = ReadBlock(FindResource(RT_VERSION, VERSION_RECORD, LANG_ENGLISH_US), 0);
    ASSERT_EQ(root.children.size(), 2u);
    const VERSION_BLOCK& varFileInfo = root.children[1];
    EXPECT_EQ(varFileInfo.key, u"VarFileInfo");
    ASSERT_EQ(varFileInfo.children.size(), 1u);
    const VERSION_BLOCK& translation = varFileInfo.children[0];
    EXPECT_EQ(translation.key, u"Translation");
    EXPECT_EQ(translation.wType, 0);
    EXPECT_EQ(translation.value, (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04}));
}
