#include "platform/window/DialogTemplate.h"

#include "platform/window/Window.h"

namespace {

constexpr WORD FIELD_NONE = 0x0000;
constexpr WORD FIELD_ORDINAL = 0xFFFF;
constexpr DWORD EXTENDED_SIGNATURE = 0xFFFF0001; // dlgVer 1, signature 0xFFFF

// Reads little-endian fields; any read past the end sets the failure flag and gives 0.
class CTemplateReader {
public:
    explicit CTemplateReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_bFailed; }

    WORD Word() {
        if (m_nPos + 2 > m_bytes.size()) return Fail();
        const WORD w = static_cast<WORD>(m_bytes[m_nPos] | (m_bytes[m_nPos + 1] << 8));
        m_nPos += 2;
        return w;
    }
    DWORD Dword() {
        const DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }

    std::u16string String() {
        std::u16string str;
        for (WORD w = Word(); w != 0 && !m_bFailed; w = Word())
            str.push_back(static_cast<char16_t>(w));
        return str;
    }
    NAME_OR_ORDINAL NameOrOrdinal() {
        NAME_OR_ORDINAL field;
        const WORD wFirst = Word();
        if (wFirst == FIELD_NONE) return field;
        if (wFirst == FIELD_ORDINAL) {
            field.bOrdinal = true;
            field.wOrdinal = Word();
            return field;
        }
        field.strName.push_back(static_cast<char16_t>(wFirst));
        field.strName += String();
        return field;
    }
    void AlignToDword() { m_nPos = (m_nPos + 3) & ~std::size_t{3}; }
    void Skip(std::size_t nBytes) {
        if (m_nPos + nBytes > m_bytes.size()) Fail();
        m_nPos += nBytes;
    }

private:
    WORD Fail() {
        m_bFailed = true;
        m_nPos = m_bytes.size();
        return 0;
    }

    std::span<const BYTE> m_bytes;
    std::size_t m_nPos{0};
    bool m_bFailed{false};
};

DIALOG_ITEM ReadItem(CTemplateReader& reader) {
    reader.AlignToDword();
    DIALOG_ITEM item;
    item.dwStyle = reader.Dword();
    item.dwExStyle = reader.Dword();
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.wID = reader.Word();
    item.windowClass = reader.NameOrOrdinal();
    item.title = reader.NameOrOrdinal();
    reader.Skip(reader.Word()); // creation data
    return item;
}

} // namespace

std::optional<DIALOG_TEMPLATE> ParseDialogTemplate(std::span<const BYTE> bytes) {
    CTemplateReader reader(bytes);
    DIALOG_TEMPLATE dialog;
    dialog.dwStyle = reader.Dword();
    if (dialog.dwStyle == EXTENDED_SIGNATURE) return std::nullopt;
    dialog.dwExStyle = reader.Dword();
    const WORD wItems = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    dialog.menu = reader.NameOrOrdinal();
    dialog.windowClass = reader.NameOrOrdinal();
    dialog.strCaption = reader.String();
    if (dialog.dwStyle & DS_SETFONT) {
        dialog.wPointSize = reader.Word();
        dialog.strFace = reader.String();
    }
    for (WORD i = 0; i < wItems && !reader.Failed(); ++i)
        dialog.items.push_back(ReadItem(reader));
    if (reader.Failed()) return std::nullopt;
    return dialog;
}
