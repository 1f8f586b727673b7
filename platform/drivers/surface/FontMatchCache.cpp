// The match cache's file, line by line:
//
//     tonquil font cache 1
//     program tonquil
//     env LANG C.UTF-8                      one line per variable that is set, in table order
//     watch /etc/fonts/fonts.conf f:2049:131:2410:1700000000.000000000:1700000000.000000000
//     font Tahoma 16 400 96 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 0 7 19 f:...
//          face, points, weight, dpi, file, face index, average width, height, file's state
//     sum 9b1f0c2d4e5a6b7c                  FNV-1a of every byte before this line
//
// Fields are separated by one space. Strings are written with every byte outside printable
// ASCII, the space and '%' as %XX (upper-case hex), and the empty string as a lone '%',
// so any path or value fits on its line and each has exactly one spelling. The reader
// takes the file only when it is exactly what a writer in this environment writes now.
#include "platform/drivers/surface/FontMatchCache.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view MAGIC = "tonquil font cache 1\n";
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024; // far beyond any real file: a bound on reading
constexpr std::size_t MAX_MATCHES = 64;           // faces, sizes and densities kept at once
constexpr int MAX_POINT_SIZE = 1000;              // bounds on what a line may say, for strictness
constexpr int MAX_WEIGHT = 1000;
constexpr int MAX_DPI = 100000;
constexpr int MAX_MEASURE = 100000;
constexpr mode_t FOLDER_MODE = 0700;
constexpr mode_t FILE_MODE = 0600;
constexpr char CACHE_FOLDER[] = "tonquil";
constexpr char CACHE_FILE[] = "fonts";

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

bool IsPlain(unsigned char c) { return c > ' ' && c < 0x7F && c != '%'; }

std::string Escape(std::string_view text) {
    if (text.empty()) return "%";
    static constexpr char HEX[] = "0123456789ABCDEF";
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

std::string SumLine(std::string_view body) {
    char szLine[32];
    std::snprintf(szLine, sizeof szLine, "sum %016" PRIx64 "\n", Checksum(body));
    return szLine;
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

// The whole file, when it is a regular file of ours that no one else may write and of
// a sane size. Opened without blocking and without following a link, so a pipe or a
// device put in its place is refused rather than waited on.
std::optional<std::string> ReadOwnFile(const std::string& strPath) {
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && std::size_t(st.st_size) <= MAX_FILE_BYTES) {
        std::string strBytes(MAX_FILE_BYTES + 1, '\0');
        std::size_t nHave = 0;
        ssize_t nRead = 0;
        while (nHave < strBytes.size() &&
               ((nRead = read(fd, strBytes.data() + nHave, strBytes.size() - nHave)) > 0 || errno == EINTR))
            if (nRead > 0) nHave += std::size_t(nRead);
        if (nRead == 0 && nHave <= MAX_FILE_BYTES) text = strBytes.substr(0, nHave);
    }
    close(fd);
    return text;
}

bool ParseWatch(const std::vector<std::string_view>& fields, std::vector<WATCHED_PATH>& watched) {
    if (fields.size() != 3) return false;
    const std::optional<std::string> path = Unescape(fields[1]);
    if (!path || path->empty()) return false;
    // A watched path that is not as it was makes the whole file stale.
    if (WatchState(*path) != fields[2]) return false;
    watched.push_back(WATCHED_PATH{*path, std::string(fields[2])});
    return true;
}

bool ParseFont(const std::vector<std::string_view>& fields, FONT_MATCHES& matches,
               std::map<FONT_MATCH_KEY, std::string>& fileStates) {
    if (fields.size() != 10) return false;
    const std::optional<std::string> face = Unescape(fields[1]), file = Unescape(fields[5]);
    const std::optional<int> nPoints = ParseNumber(fields[2], 1, MAX_POINT_SIZE);
    const std::optional<int> nWeight = ParseNumber(fields[3], 0, MAX_WEIGHT);
    const std::optional<int> nDpi = ParseNumber(fields[4], 1, MAX_DPI);
    const std::optional<int> nIndex = ParseNumber(fields[6], 0, 999999999);
    const std::optional<int> nWidth = ParseNumber(fields[7], 0, MAX_MEASURE);
    const std::optional<int> nHeight = ParseNumber(fields[8], 0, MAX_MEASURE);
    if (!face || !file || file->empty() || !nPoints || !nWeight || !nDpi || !nIndex || !nWidth || !nHeight)
        return false;
    const FONT_MATCH_KEY key{*face, *nPoints, *nWeight, *nDpi};
    if (matches.count(key)) return false;
    matches[key] = FONT_MATCH{*file, *nIndex, FONT_METRICS{*nWidth, *nHeight}};
    fileStates[key] = std::string(fields[9]);
    return true;
}

// Creates the folder (owner only) unless it is there.
bool MakeFolder(const std::string& strPath) {
    return mkdir(strPath.c_str(), FOLDER_MODE) == 0 || errno == EEXIST;
}

std::string Parent(const std::string& strPath) { return strPath.substr(0, strPath.rfind('/')); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return false;
        bytes.remove_prefix(std::size_t(nWritten));
    }
    return true;
}

// Writes bytes to a new file beside strPath and renames it over strPath.
bool ReplaceFile(const std::string& strPath, std::string_view bytes) {
    std::string strTemp = strPath + ".XXXXXX";
    const int fd = mkstemp(strTemp.data());
    if (fd < 0) return false;
    const bool bWritten = fchmod(fd, FILE_MODE) == 0 && WriteAll(fd, bytes);
    const bool bClosed = close(fd) == 0;
    if (bWritten && bClosed && rename(strTemp.c_str(), strPath.c_str()) == 0) return true;
    unlink(strTemp.c_str());
    return false;
}

} // namespace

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
    return strFolder + "/" + CACHE_FOLDER + "/" + CACHE_FILE;
}

void CFontMatchCache::Load() {
    m_bLoaded = true;
    if (m_strPath.empty()) return;
    const std::optional<std::string> text = ReadOwnFile(m_strPath);
    if (!text || text->empty() || text->back() != '\n') return;
    const std::size_t nSumLine = text->rfind('\n', text->size() - 2);
    const std::string_view body = std::string_view(*text).substr(0, nSumLine + 1);
    if (nSumLine == std::string::npos || text->substr(nSumLine + 1) != SumLine(body)) return;
    const std::string strHeader = Header();
    if (body.substr(0, strHeader.size()) != strHeader) return;

    std::vector<WATCHED_PATH> watched;
    FONT_MATCHES matches;
    std::map<FONT_MATCH_KEY, std::string> fileStates;
    std::string_view rest = body.substr(strHeader.size());
    while (!rest.empty()) {
        const std::size_t nEnd = rest.find('\n');
        const std::vector<std::string_view> fields = Fields(rest.substr(0, nEnd));
        rest.remove_prefix(nEnd + 1);
        if (fields.empty()) return;
        // Every watched path comes before the first font.
        const bool bOk = fields[0] == "watch" && matches.empty() ? ParseWatch(fields, watched)
                         : fields[0] == "font"                   ? ParseFont(fields, matches, fileStates)
                                                                 : false;
        if (!bOk) return;
    }
    m_watched = std::move(watched);
    m_matches = std::move(matches);
    m_fileStates = std::move(fileStates);
}

std::optional<FONT_MATCH> CFontMatchCache::Find(const FONT_MATCH_KEY& key) {
    if (!m_bLoaded) Load();
    auto it = m_matches.find(key);
    if (it == m_matches.end() || WatchState(it->second.strFile) != m_fileStates[key]) return std::nullopt;
    return it->second;
}

void CFontMatchCache::Forget(const FONT_MATCH_KEY& key) {
    if (!m_bLoaded) Load();
    m_matches.erase(key);
}

const std::vector<WATCHED_PATH>& CFontMatchCache::Watched() {
    if (!m_bLoaded) Load();
    return m_watched;
}

bool CFontMatchCache::Save(const FONT_MATCHES& matches, const std::vector<WATCHED_PATH>& watched) {
    if (m_strPath.empty()) return false;
    if (!m_bLoaded) Load();
    FONT_MATCHES all = matches;
    // A kept match whose font file has changed since is dropped: written again, it would
    // carry the file's new state beside the old file's measures.
    for (const auto& [key, match] : m_matches)
        if (all.size() < MAX_MATCHES && WatchState(match.strFile) == m_fileStates[key])
            all.emplace(key, match);

    std::string strBody = Header();
    for (const WATCHED_PATH& path : watched)
        strBody += "watch " + Escape(path.strPath) + " " + path.strState + "\n";
    for (const auto& [key, match] : all)
        strBody += "font " + Escape(key.strFace) + " " + std::to_string(key.nPointSize) + " " +
                   std::to_string(key.nWeight) + " " + std::to_string(key.nDpi) + " " +
                   Escape(match.strFile) + " " + std::to_string(match.nIndex) + " " +
                   std::to_string(match.metrics.nAveCharWidth) + " " + std::to_string(match.metrics.nHeight) +
                   " " + WatchState(match.strFile) + "\n";
    strBody += SumLine(strBody);

    const std::string strFolder = Parent(m_strPath);
    if (!MakeFolder(Parent(strFolder)) || !MakeFolder(strFolder)) return false;
    return ReplaceFile(m_strPath, strBody);
}
