// tonquil-render's command line: options, their values and ranges, and its help text.
#pragma once

#include <string>

enum class EOutputFormat { WAV, RAW };

struct RENDER_OPTIONS {
    int nSampleRate{44200};
    int nToneMs{300}; // the normal speed's
    int nGapMs{25};
    int nPauseMs{2000};
    EOutputFormat eFormat{EOutputFormat::WAV};
    bool bOutputGiven{false};
    std::string strOutput; // "-" is standard output, asked for
    bool bPlay{false};
    bool bKeysGiven{false};
    std::string strKeys;
    bool bKeysFromGiven{false};
    std::string strKeysFrom; // "-" is standard input
    bool bHelp{false};
    bool bVersion{false};
};

// Fills options from argv. False with strError set when the command line is wrong.
bool ParseRenderArgs(int argc, char** argv, RENDER_OPTIONS& options, std::string& strError);

// The text --help shows.
extern const char g_szRenderHelp[];
