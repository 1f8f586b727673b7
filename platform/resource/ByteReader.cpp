/*
 * Reads little-endian fields from a byte span, with each access checked by Has, which latches the
 * failed flag. WordAt and DWordAt do the decoding; Word and DWord call them and then advance the
 * position.
 */
#include "platform/resource/ByteReader.h"

CByteReader::CByteReader(std::span<const BYTE> bytes, std::size_t nPos) : m_bytes(bytes), m_nPos(nPos) {}

bool CByteReader::Has(std::size_t nAt, std::size_t nCount) {
    // Subtracting from the size, rather than adding nCount to nAt, keeps a huge count from
    // wrapping round and passing.
    if (nAt <= m_bytes.size() && nCount <= m_bytes.size() - nAt) return true;
    m_bFailed = true;
    return false;
}

WORD CByteReader::WordAt(std::size_t nAt) {
    if (!Has(nAt, 2)) return 0;
    return static_cast<WORD>(m_bytes[nAt] | (m_bytes[nAt + 1] << 8));
}

DWORD CByteReader::DWordAt(std::size_t nAt) {
    if (!Has(nAt, 4)) return 0;
    return static_cast<DWORD>(WordAt(nAt)) | (static_cast<DWORD>(WordAt(nAt + 2)) << 16);
}

BYTE CByteReader::Byte() {
    if (!Has(m_nPos, 1)) return 0;
    return m_bytes[m_nPos++];
}

WORD CByteReader::Word() {
    const WORD w = WordAt(m_nPos);
    m_nPos += 2;
    return w;
}

DWORD CByteReader::DWord() {
    const DWORD d = DWordAt(m_nPos);
    m_nPos += 4;
    return d;
}

std::u16string CByteReader::Text() {
    std::u16string text;
    for (WORD w = Word(); w != 0 && !m_bFailed; w = Word())
        text.push_back(static_cast<char16_t>(w));
    return text;
}

// Position 5 becomes 8; 8 stays 8.
void CByteReader::AlignDWord() { m_nPos = (m_nPos + 3) / 4 * 4; }

void CByteReader::Skip(std::size_t nBytes) {
    if (Has(m_nPos, nBytes)) m_nPos += nBytes;
}
