// The match cache's file, line by line:
//
//     tonquil font cache 2
//     program tonquil
//     env LANG C.UTF-8                      one line per variable that is set, in table order
//     watch /etc/fonts/fonts.conf f:2049:131:2410:1700000000.000000000:1700000000.000000000
//     font Tahoma 16 400 96 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 0 13 25 25 f:...
//          face, points, weight, dpi, file, face index, average width, height, line
//          height, the file's state
//     run Tahoma 16 400 96 5 11 11 25 0000...
//          the font as above, the text, its width, the coverage's width and height,
//          and its bytes in hex ("-" for none)
//     sum 9b1f0c2d4e5a6b7c                  FNV-1a of every byte before this line
//
// The checksum only guards against damage (a file cut short or garbled): anyone who can
// write the file can write a fitting one. So nothing in the file chooses what is opened:
// a font is drawn from it before the check but opened only as fontconfig names it (see
// CFontCache), a font line counts only while its path is a regular file in the state the
// line records, and the file and its folder are taken only when they are the user's own,
// writable by no one else and no symbolic link.
//
// Fields are separated by one space. Strings are written with every byte outside printable
// ASCII, the space and '%' as %XX (upper-case hex), and the empty string as a lone '%',
// so any path or value fits on its line and each has exactly one spelling. The lines come
// in that order, each run after the font it is drawn in. The reader takes the file only
// when it is exactly what a writer in this environment writes now.
#include "platform/drivers/surface/FontMatchCache.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view MAGIC = "tonquil font cache 2\n";
constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024; // far beyond any real file: a bound on reading
constexpr std::size_t MAX_MATCHES = 64;             // faces, sizes and densities kept at once
constexpr std::size_t MAX_RUNS = 256;               // lines of text kept at once
constexpr int MAX_POINT_SIZE = 1000;                // bounds on what a line may say, for strictness
constexpr int MAX_WEIGHT = 1000;
constexpr int MAX_DPI = 100000;
constexpr int MAX_MEASURE = 100000;
constexpr int MAX_INDEX = 999999999;
constexpr long MAX_COVERAGE_BYTES = 1 << 19;
constexpr mode_t FOLDER_MODE = 0700;
constexpr mode_t FILE_MODE = 0600;
constexpr char CACHE_FOLDER[] = "tonquil";
constexpr char CACHE_SUFFIX[] = ".fonts";

// What fontconfig reads from the environment (its own variables, the locale for the
// language it matches for, the folders its configuration names relative to), the
// desktop it tells its rules, and what chooses the libraries loaded.
constexpr const char* ENVIRONMENT[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "FC_LANG",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_DATA_DIRS",
    "XDG_CACHE_HOME",
    "XDG_CURRENT_DESKTOP",
    "LD_LIBRARY_PATH",
    "LD_PRELOAD",
};

constexpr char HEX[] = "0123456789ABCDEF";

bool IsPlain(unsigned char c) { return c > ' ' && c < 0x7F && c != '%'; }

std::string Escape(std::string_view text) {
    if (text.empty()) return "%";
    std::string strOut;
    for (const unsigned char c : text) {
        if (IsPlain(c)) {
            strOut.push_back(char(c));
            continue;
        }
        strOut.push_back('%');
        strOut.push_back(HEX[c >> 4]);
        strOut.push_back(HEX[c & 0xF]);
    }
    return strOut;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The string a token spells; nullopt unless the token is that string's one spelling.
std::optional<std::string> Unescape(std::string_view token) {
    if (token == "%") return std::string();
    std::string strOut;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            strOut.push_back(token[i]);
            continue;
        }
        if (i + 2 >= token.size()) return std::nullopt;
        const int nHigh = HexDigit(token[i + 1]), nLow = HexDigit(token[i + 2]);
        if (nHigh < 0 || nLow < 0) return std::nullopt;
        strOut.push_back(char(nHigh * 16 + nLow));
        i += 2;
    }
    if (Escape(strOut) != token) return std::nullopt;
    return strOut;
}

std::string HexBytes(const std::vector<BYTE>& bytes) {
    if (bytes.empty()) return "-";
    std::string strHex;
    strHex.reserve(bytes.size() * 2);
    for (const BYTE b : bytes) {
        strHex.push_back(HEX[b >> 4]);
        strHex.push_back(HEX[b & 0xF]);
    }
    return strHex;
}

// nBytes bytes from their hex ("-" for none); nullopt for anything else.
std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view token, std::size_t nBytes) {
    if (nBytes == 0)
        return token == "-" ? std::optional<std::vector<BYTE>>(std::vector<BYTE>{}) : std::nullopt;
    if (token.size() != nBytes * 2) return std::nullopt;
    std::vector<BYTE> bytes(nBytes);
    for (std::size_t i = 0; i < nBytes; ++i) {
        const int nHigh = HexDigit(token[2 * i]), nLow = HexDigit(token[2 * i + 1]);
        if (nHigh < 0 || nLow < 0) return std::nullopt;
        bytes[i] = BYTE(nHigh * 16 + nLow);
    }
    return bytes;
}

// A decimal number from nMin to nMax, written without sign or leading zeros.
std::optional<int> ParseNumber(std::string_view token, int nMin, int nMax) {
    if (token.empty() || token.size() > 9 || (token.size() > 1 && token[0] == '0')) return std::nullopt;
    int n = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < nMin || n > nMax) return std::nullopt;
    return n;
}

// The fields of a line (without its line feed): one space between each, none empty.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t nStart = 0;
    for (;;) {
        const std::size_t nSpace = line.find(' ', nStart);
        fields.push_back(line.substr(nStart, nSpace - nStart));
        if (fields.back().empty()) return {};
        if (nSpace == std::string_view::npos) return fields;
        nStart = nSpace + 1;
    }
}

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        nHash ^= c;
        nHash *= 0x100000001b3ULL;
    }
    return nHash;
}

// The lines every file written by this program in this environment starts with.
std::string Header() {
    std::string strHeader(MAGIC);
    strHeader += "program " + Escape(program_invocation_short_name) + "\n";
    for (const char* pszName : ENVIRONMENT)
        if (const char* pszValue = std::getenv(pszName))
            strHeader += std::string("env ") + pszName + " " + Escape(pszValue) + "\n";
    return strHeader;
}

std::string FontFields(const FONT_MATCH_KEY& key) {
    return Escape(key.strFace) + " " + std::to_string(key.nPointSize) + " " + std::to_string(key.nWeight) +
           " " + std::to_string(key.nDpi);
}

// The four fields of a font's key, from fields[nFirst] on.
std::optional<FONT_MATCH_KEY> ParseFontKey(const std::vector<std::string_view>& fields, std::size_t nFirst) {
    const std::optional<std::string> face = Unescape(fields[nFirst]);
    const std::optional<int> nPoints = ParseNumber(fields[nFirst + 1], 1, MAX_POINT_SIZE);
    const std::optional<int> nWeight = ParseNumber(fields[nFirst + 2], 0, MAX_WEIGHT);
    const std::optional<int> nDpi = ParseNumber(fields[nFirst + 3], 1, MAX_DPI);
    if (!face || !nPoints || !nWeight || !nDpi) return std::nullopt;
    return FONT_MATCH_KEY{*face, *nPoints, *nWeight, *nDpi};
}

bool ParseWatch(const std::vector<std::string_view>& fields, FONT_MATCH_RECORD& record) {
    if (fields.size() != 3 || !record.matches.empty()) return false;
    const std::optional<std::string> path = Unescape(fields[1]);
    if (!path || path->empty()) return false;
    record.watched.push_back(WATCHED_PATH{*path, std::string(fields[2])});
    return true;
}

bool ParseFont(const std::vector<std::string_view>& fields, FONT_MATCH_RECORD& record) {
    if (fields.size() != 11 || !record.runs.empty() || record.matches.size() >= MAX_MATCHES) return false;
    const std::optional<FONT_MATCH_KEY> key = ParseFontKey(fields, 1);
    const std::optional<std::string> file = Unescape(fields[5]);
    const std::optional<int> nIndex = ParseNumber(fields[6], 0, MAX_INDEX);
    const std::optional<int> nWidth = ParseNumber(fields[7], 0, MAX_MEASURE);
    const std::optional<int> nHeight = ParseNumber(fields[8], 0, MAX_MEASURE);
    const std::optional<int> nLineHeight = ParseNumber(fields[9], 0, MAX_MEASURE);
    if (!key || !file || file->empty() || !nIndex || !nWidth || !nHeight || !nLineHeight) return false;
    if (!record.matches
             .emplace(*key, FONT_MATCH{*file, *nIndex, FONT_METRICS{*nWidth, *nHeight}, *nLineHeight})
             .second)
        return false;
    record.fileStates[*key] = std::string(fields[10]);
    return true;
}

bool ParseRun(const std::vector<std::string_view>& fields, FONT_MATCH_RECORD& record) {
    if (fields.size() != 10 || record.runs.size() >= MAX_RUNS) return false;
    const std::optional<FONT_MATCH_KEY> font = ParseFontKey(fields, 1);
    const std::optional<std::string> text = Unescape(fields[5]);
    const std::optional<int> nWidth = ParseNumber(fields[6], 0, MAX_MEASURE);
    const std::optional<int> nCoverageWidth = ParseNumber(fields[7], 0, MAX_MEASURE);
    const std::optional<int> nCoverageHeight = ParseNumber(fields[8], 0, MAX_MEASURE);
    if (!font || !record.matches.count(*font) || !text || !nWidth || !nCoverageWidth || !nCoverageHeight)
        return false;
    // A coverage has both sides or neither.
    if ((*nCoverageWidth == 0) != (*nCoverageHeight == 0) ||
        long(*nCoverageWidth) * long(*nCoverageHeight) > MAX_COVERAGE_BYTES)
        return false;
    const std::optional<std::vector<BYTE>> alpha =
        ParseHexBytes(fields[9], std::size_t(*nCoverageWidth) * std::size_t(*nCoverageHeight));
    if (!alpha) return false;
    const TEXT_RUN run{*nWidth, TEXT_COVERAGE{*nCoverageWidth, *nCoverageHeight, *alpha}};
    return record.runs.emplace(TEXT_RUN_KEY{*font, *text}, run).second;
}

// Whether what fstat gave is ours and writable by no one else.
bool IsOwnOnly(const struct stat& st) {
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder of the file, opened without following a link, when it is a folder of ours
// that no one else may write; -1 otherwise. Everything in it is then reached through
// the descriptor, so the folder looked at is the one read and written.
int OpenOwnFolder(const std::string& strFolder) {
    const int fd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && IsOwnOnly(st)) return fd;
    close(fd);
    return -1;
}

// The whole file, when it is a regular file of ours that no one else may write and of
// a sane size. Opened without blocking and without following a link, so a pipe or a
// device put in its place is refused rather than waited on.
std::optional<std::string> ReadOwnFile(int folder, const std::string& strName) {
    const int fd = openat(folder, strName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IsOwnOnly(st) &&
        std::size_t(st.st_size) <= MAX_FILE_BYTES) {
        std::string strBytes(std::size_t(st.st_size) + 1, '\0');
        std::size_t nHave = 0;
        ssize_t nRead = 0;
        while (nHave < strBytes.size() &&
               ((nRead = read(fd, strBytes.data() + nHave, strBytes.size() - nHave)) > 0 || errno == EINTR))
            if (nRead > 0) nHave += std::size_t(nRead);
        // Grown since fstat said how large it was: taken for a file being replaced.
        if (nRead == 0 && nHave < strBytes.size()) text = strBytes.substr(0, nHave);
    }
    close(fd);
    return text;
}

// Creates the folder (owner only) unless it is there.
bool MakeFolder(const std::string& strPath) {
    return mkdir(strPath.c_str(), FOLDER_MODE) == 0 || errno == EEXIST;
}

std::string Parent(const std::string& strPath) { return strPath.substr(0, strPath.rfind('/')); }
std::string NameOf(const std::string& strPath) { return strPath.substr(strPath.rfind('/') + 1); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return false;
        bytes.remove_prefix(std::size_t(nWritten));
    }
    return true;
}

// A new file beside strName in the folder, owner only, and its name; -1 when none can be made.
int MakeTemporary(int folder, const std::string& strName, std::string& strTemp) {
    static unsigned s_nCount = 0;
    for (int nTry = 0; nTry < 100; ++nTry) {
        strTemp = strName + "." + std::to_string(getpid()) + "." + std::to_string(++s_nCount);
        const int fd =
            openat(folder, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FILE_MODE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes bytes to a new file beside strName in the folder and renames it over strName.
bool ReplaceFile(int folder, const std::string& strName, std::string_view bytes) {
    std::string strTemp;
    const int fd = MakeTemporary(folder, strName, strTemp);
    if (fd < 0) return false;
    const bool bWritten = fchmod(fd, FILE_MODE) == 0 && WriteAll(fd, bytes);
    const bool bClosed = close(fd) == 0;
    if (bWritten && bClosed && renameat(folder, strTemp.c_str(), folder, strName.c_str()) == 0) return true;
    unlinkat(folder, strTemp.c_str(), 0);
    return false;
}

// Whether a font line's file is as the line recorded it, and a regular file at all: a
// font is never looked for in a pipe, a device or a folder.
bool IsFontFileAsRecorded(const std::string& strFile, const std::string& strState) {
    return strState.rfind("f:", 0) == 0 && WatchState(strFile) == strState;
}

// The program's name as a file name: letters, digits, '.', '_', '-' and '+', never
// starting with a dot.
std::string FileNameOf(std::string_view program) {
    std::string strName;
    for (const char c : program) {
        const bool bKept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '+';
        strName.push_back(bKept ? c : '_');
    }
    if (strName.empty() || strName[0] == '.') strName.insert(strName.begin(), '_');
    return strName;
}

} // namespace

std::string FontMatchSumLine(std::string_view body) {
    char szLine[32];
    std::snprintf(szLine, sizeof szLine, "sum %016" PRIx64 "\n", Checksum(body));
    return szLine;
}

std::optional<FONT_MATCH_RECORD> ParseFontMatchFile(std::string_view text, std::string_view header) {
    if (text.empty() || text.back() != '\n') return std::nullopt;
    const std::size_t nSumLine = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    const std::string_view body = text.substr(0, nSumLine == std::string_view::npos ? 0 : nSumLine + 1);
    if (text.substr(body.size()) != FontMatchSumLine(body) || body.substr(0, header.size()) != header)
        return std::nullopt;
    FONT_MATCH_RECORD record;
    std::string_view rest = body.substr(header.size());
    while (!rest.empty()) {
        const std::size_t nEnd = rest.find('\n');
        const std::vector<std::string_view> fields = Fields(rest.substr(0, nEnd));
        rest.remove_prefix(nEnd + 1);
        if (fields.empty()) return std::nullopt;
        const bool bParsed = fields[0] == "watch"  ? ParseWatch(fields, record)
                             : fields[0] == "font" ? ParseFont(fields, record)
                             : fields[0] == "run"  ? ParseRun(fields, record)
                                                   : false;
        if (!bParsed) return std::nullopt;
    }
    return record;
}

std::string WatchState(const std::string& strPath) {
    struct stat st {};
    if (stat(strPath.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? "absent" : "unreadable";
    const char cKind = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : 'o';
    char szState[160];
    std::snprintf(szState, sizeof szState, "%c:%ju:%ju:%jd:%jd.%09ld:%jd.%09ld", cKind,
                  std::uintmax_t(st.st_dev), std::uintmax_t(st.st_ino), std::intmax_t(st.st_size),
                  std::intmax_t(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec),
                  std::intmax_t(st.st_ctim.tv_sec), long(st.st_ctim.tv_nsec));
    return szState;
}

std::string CFontMatchCache::UserPath() {
    const char* pszCache = std::getenv("XDG_CACHE_HOME");
    std::string strFolder;
    if (pszCache && pszCache[0] == '/') {
        strFolder = pszCache;
    } else {
        const char* pszHome = std::getenv("HOME");
        if (!pszHome || pszHome[0] != '/') return {};
        strFolder = std::string(pszHome) + "/.cache";
    }
    while (strFolder.size() > 1 && strFolder.back() == '/')
        strFolder.pop_back();
    return strFolder + "/" + CACHE_FOLDER + "/" + FileNameOf(program_invocation_short_name) + CACHE_SUFFIX;
}

// The file's record, when the file is usable: whole, ours, and all it watches as it was.
void CFontMatchCache::Load() {
    m_bLoaded = true;
    if (m_strPath.empty()) return;
    const int folder = OpenOwnFolder(Parent(m_strPath));
    if (folder < 0) return;
    const std::optional<std::string> text = ReadOwnFile(folder, NameOf(m_strPath));
    close(folder);
    if (!text) return;
    std::optional<FONT_MATCH_RECORD> record = ParseFontMatchFile(*text, Header());
    if (!record) return;
    for (const WATCHED_PATH& watched : record->watched)
        if (WatchState(watched.strPath) != watched.strState) return;
    m_record = std::move(*record);
}

std::optional<FONT_MATCH> CFontMatchCache::Find(const FONT_MATCH_KEY& key) {
    if (!m_bLoaded) Load();
    auto it = m_record.matches.find(key);
    if (it == m_record.matches.end() || !IsFontFileAsRecorded(it->second.strFile, m_record.fileStates[key]))
        return std::nullopt;
    return it->second;
}

std::optional<TEXT_RUN> CFontMatchCache::FindRun(const TEXT_RUN_KEY& key) {
    auto it = m_record.runs.find(key);
    if (it == m_record.runs.end() || !Find(key.font)) return std::nullopt;
    return it->second;
}

void CFontMatchCache::Forget(const FONT_MATCH_KEY& key) {
    if (!m_bLoaded) Load();
    m_record.matches.erase(key);
}

const std::vector<WATCHED_PATH>& CFontMatchCache::Watched() {
    if (!m_bLoaded) Load();
    return m_record.watched;
}

bool CFontMatchCache::Save(const FONT_MATCHES& matches, const TEXT_RUNS& runs,
                           const std::vector<WATCHED_PATH>& watched) {
    if (m_strPath.empty()) return false;
    if (!m_bLoaded) Load();
    FONT_MATCHES all = matches;
    // A kept match whose font file has changed since is dropped: written again, it would
    // carry the file's new state beside the old file's measures.
    for (const auto& [key, match] : m_record.matches)
        if (all.size() < MAX_MATCHES && IsFontFileAsRecorded(match.strFile, m_record.fileStates[key]))
            all.emplace(key, match);

    std::string strBody = Header();
    for (const WATCHED_PATH& path : watched)
        strBody += "watch " + Escape(path.strPath) + " " + path.strState + "\n";
    for (const auto& [key, match] : all)
        strBody += "font " + FontFields(key) + " " + Escape(match.strFile) + " " +
                   std::to_string(match.nIndex) + " " + std::to_string(match.metrics.nAveCharWidth) + " " +
                   std::to_string(match.metrics.nHeight) + " " + std::to_string(match.nLineHeight) + " " +
                   WatchState(match.strFile) + "\n";
    std::string strRuns;
    std::size_t nRuns = 0;
    for (const auto& [key, run] : runs) {
        const bool bFits = run.nWidth <= MAX_MEASURE && run.coverage.nWidth <= MAX_MEASURE &&
                           run.coverage.nHeight <= MAX_MEASURE &&
                           long(run.coverage.alpha.size()) <= MAX_COVERAGE_BYTES;
        if (!bFits || !all.count(key.font) || ++nRuns > MAX_RUNS) continue;
        strRuns += "run " + FontFields(key.font) + " " + Escape(key.strText) + " " +
                   std::to_string(run.nWidth) + " " + std::to_string(run.coverage.nWidth) + " " +
                   std::to_string(run.coverage.nHeight) + " " + HexBytes(run.coverage.alpha) + "\n";
    }
    // Never a file the reader would refuse: without the text when it would be too large.
    if (strBody.size() + strRuns.size() + 32 <= MAX_FILE_BYTES) strBody += strRuns;
    if (strBody.size() + 32 > MAX_FILE_BYTES) return false;
    strBody += FontMatchSumLine(strBody);

    const std::string strFolder = Parent(m_strPath);
    if (!MakeFolder(Parent(strFolder)) || !MakeFolder(strFolder)) return false;
    const int folder = OpenOwnFolder(strFolder);
    if (folder < 0) return false;
    const bool bReplaced = ReplaceFile(folder, NameOf(m_strPath), strBody);
    close(folder);
    return bReplaced;
}
