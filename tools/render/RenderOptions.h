// tonquil-render's command line: options, their values and ranges, and its help text.
#pragma once

#include "tools/render/SampleCoder.h"

#include <string>

enum class EOutputFormat { WAV, RAW, AU };

// 0 dBm0 as 16-bit samples: a sine of this peak, 3.14 dB below full scale, as G.711 puts
// its reference level.
constexpr double DBM0_PEAK = 22902.0;
// Without --level and --twist each tone is the keypad's own: a sine of peak 10000.
constexpr double DEFAULT_TONE_PEAK = 10000.0;
// Below these a DTMF receiver need not take a tone or the gap after it (ITU-T Q.24).
constexpr int RECEIVER_MIN_TONE_MS = 40;
constexpr int RECEIVER_MIN_GAP_MS = 40;

struct RENDER_OPTIONS {
    int nSampleRate{44200};
    int nToneMs{300}; // the normal speed's
    int nGapMs{25};
    int nPauseMs{2000};
    int nRampMs{0};
    bool bToneGiven{false}; // by --tone or --gap, not by a speed
    bool bGapGiven{false};
    double dRowPeak{DEFAULT_TONE_PEAK};    // the low group's sine, from --level
    double dColumnPeak{DEFAULT_TONE_PEAK}; // the high group's, --twist dB above it
    EOutputFormat eFormat{EOutputFormat::WAV};
    ESampleEncoding eEncoding{ESampleEncoding::S16};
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
