/*
 * Reads a dialog template front to back through one CByteReader. Each field's place depends on the
 * lengths of those before it, so the order of the reads is the format and must not change. Read
 * failures are checked on the reader, not field by field.
 */
#include "platform/window/DialogTemplate.h"

#include "platform/resource/ByteReader.h"
#include "platform/window/Window.h"

namespace {

constexpr WORD FIELD_NONE = 0x0000;
constexpr WORD FIELD_ORDINAL = 0xFFFF;
constexpr DWORD EXTENDED_SIGNATURE = 0xFFFF0001; // dlgVer 1, signature 0xFFFF

NAME_OR_ORDINAL ReadNameOrOrdinal(CByteReader& reader) {
    NAME_OR_ORDINAL field;
    const WORD wFirst = reader.Word();
    if (wFirst == FIELD_NONE) return field;
    if (wFirst == FIELD_ORDINAL) {
        field.bOrdinal = true;
        field.wOrdinal = reader.Word();
        return field;
    }
    // The word already read is the first character: for "OK" it is 'O', and Text() supplies "K".
    field.strName.push_back(static_cast<char16_t>(wFirst));
    field.strName += reader.Text();
    return field;
}

DIALOG_ITEM ReadItem(CByteReader& reader) {
    reader.AlignDWord();
    DIALOG_ITEM item;
    item.dwStyle = reader.DWord();
    item.dwExStyle = reader.DWord();
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.wID = reader.Word();
    item.windowClass = ReadNameOrOrdinal(reader);
    item.title = ReadNameOrOrdinal(reader);
    // The inner read takes the size, the skip passes that many bytes.
    reader.Skip(reader.Word()); // creation data
    return item;
}

} // namespace

std::optional<DIALOG_TEMPLATE> ParseDialogTemplate(std::span<const BYTE> bytes) {
    CByteReader reader(bytes);
    DIALOG_TEMPLATE dialog;
    dialog.dwStyle = reader.DWord();
    if (dialog.dwStyle == EXTENDED_SIGNATURE) return std::nullopt;
    dialog.dwExStyle = reader.DWord();
    const WORD wItems = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    dialog.menu = ReadNameOrOrdinal(reader);
    dialog.windowClass = ReadNameOrOrdinal(reader);
    dialog.strCaption = reader.Text();
    // Without this style the two fields are absent, and the defaults of DIALOG_TEMPLATE stand.
    if (dialog.dwStyle & DS_SETFONT) {
        dialog.wPointSize = reader.Word();
        dialog.strFace = reader.Text();
    }
    // Stopping at a failed read keeps a large item count in short data from filling the list with
    // empty items.
    for (WORD i = 0; i < wItems && !reader.Failed(); ++i)
        dialog.items.push_back(ReadItem(reader));
    if (reader.Failed()) return std::nullopt;
    return dialog;
}
