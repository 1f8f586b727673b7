// tonquil-render: writes a key sequence as DTMF tones, exactly as a replay sounds them:
// for each key its tone for the tone length, then a gap of silence. The tones come from
// the tone engine's own tables, synthesised at the rate asked (KeySynth.h); no device is
// opened, and --play hands the samples to a helper program that plays them.
//
// Everything that can be refused is refused before anything is written: the command
// line, every character of the sequence, a WAV too long for its header, a terminal as
// the output. The sequence is then rendered straight into the output in blocks, so
// memory stays the same however long it is; the output itself is made safe by
// COutputFile (OutputFile.h).
#include "platform/file/OutputFile.h"
#include "platform/process/HelperPipe.h"
#include "tools/render/AuHeader.h"
#include "tools/render/KeySequence.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/ToneStream.h"
#include "tools/render/WavHeader.h"

#include <cstdio>
#include <new>
#include <string>

namespace {
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr const char* PROGRAM = "tonquil-render";
constexpr const char* PLAY_HELPER = "tonquil-play";
constexpr std::uint64_t MS_PER_SECOND = 1000;

// What the play helper's exit statuses mean.
constexpr int PLAY_DEVICE_FAILED = 1;
constexpr int PLAY_NO_OUTPUT = 3;
constexpr int PLAY_STOPPED = 4;

int Message(int nStatus, const std::string& strMessage) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, strMessage.c_str());
    return nStatus;
}

int UsageError(const std::string& strMessage) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM, strMessage.c_str(),
                 PROGRAM);
    return EXIT_USAGE;
}

// Milliseconds to whole samples at nRate, to the nearest.
std::uint64_t Samples(int nMs, int nRate) {
    return (static_cast<std::uint64_t>(nMs) * static_cast<std::uint64_t>(nRate) + MS_PER_SECOND / 2) /
           MS_PER_SECOND;
}

TONE_TIMING TimingOf(const RENDER_OPTIONS& options) {
    return {Samples(options.nToneMs, options.nSampleRate), Samples(options.nGapMs, options.nSampleRate),
            Samples(options.nPauseMs, options.nSampleRate), Samples(options.nRampMs, options.nSampleRate)};
}

// How the output stores its samples: Sun audio is big-endian throughout.
SAMPLE_STORAGE StorageOf(const RENDER_OPTIONS& options) {
    return {options.eEncoding, options.eFormat == EOutputFormat::AU ? EByteOrder::BIG : EByteOrder::LITTLE};
}

// Says, in one line, when the timing asked for is shorter than receivers must take.
void WarnOfShortTiming(const RENDER_OPTIONS& options) {
    const bool bShortTone = options.bToneGiven && options.nToneMs < RECEIVER_MIN_TONE_MS;
    const bool bShortGap = options.bGapGiven && options.nGapMs < RECEIVER_MIN_GAP_MS;
    if (!bShortTone && !bShortGap) return;
    std::string strWhat;
    if (bShortTone) strWhat = "tones of " + std::to_string(options.nToneMs) + " ms";
    if (bShortTone && bShortGap) strWhat += " and ";
    if (bShortGap) strWhat += "gaps of " + std::to_string(options.nGapMs) + " ms";
    std::fprintf(stderr,
                 "%s: warning: %s are shorter than the 40 ms DTMF receivers must take (ITU-T Q.24); "
                 "some receivers will miss or merge keys\n",
                 PROGRAM, strWhat.c_str());
}

std::string Duration(std::uint64_t nSamples, int nRate) {
    const std::uint64_t nSeconds = nSamples / static_cast<std::uint64_t>(nRate);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%llu:%02llu:%02llu", static_cast<unsigned long long>(nSeconds / 3600),
                  static_cast<unsigned long long>(nSeconds / 60 % 60),
                  static_cast<unsigned long long>(nSeconds % 60));
    return sz;
}

// Renders the checked sequence into sink; false when a write or the second read failed.
bool RenderInto(CKeySequence& sequence, const CKeySynth& synth, const TONE_TIMING& timing,
                SAMPLE_STORAGE storage, CByteSink& sink, std::string& strError) {
    CToneStream stream(synth, timing, storage, sink);
    const bool bReplayed = sequence.Replay(
        [&](int nSymbol) { return nSymbol == KEY_SYMBOL_PAUSE ? stream.Pause() : stream.Key(nSymbol); });
    const bool bFlushed = stream.Flush();
    if (!sink.Error().empty())
        strError = sink.Error();
    else if (!bReplayed)
        strError = sequence.Error();
    return bReplayed && bFlushed;
}

int Play(CKeySequence& sequence, const CKeySynth& synth, const RENDER_OPTIONS& options) {
    CHelperPipe helper;
    if (!helper.Start(PLAY_HELPER, {std::to_string(options.nSampleRate)}))
        return Message(EXIT_FAILED, "cannot play: " + helper.Error());
    std::string strError;
    const bool bRendered = RenderInto(sequence, synth, TimingOf(options), SAMPLE_STORAGE{}, helper, strError);
    const int nStatus = helper.Finish();
    if (nStatus == PLAY_NO_OUTPUT)
        return Message(EXIT_FAILED,
                       "cannot play: no sound server answers (write the tones to a file with -o instead)");
    if (nStatus == PLAY_STOPPED)
        return Message(EXIT_FAILED,
                       "cannot play: the sound server stopped answering; not every tone was played");
    if (nStatus == PLAY_DEVICE_FAILED)
        return Message(EXIT_FAILED, "cannot play: the sound output refused " +
                                        std::to_string(options.nSampleRate) + " Hz 16-bit mono");
    if (nStatus != EXIT_OK)
        return Message(EXIT_FAILED, "cannot play: " + std::string(PLAY_HELPER) + " ended with status " +
                                        std::to_string(nStatus));
    if (!bRendered) return Message(EXIT_FAILED, "cannot play: " + strError);
    return EXIT_OK;
}

int Write(CKeySequence& sequence, const CKeySynth& synth, const RENDER_OPTIONS& options,
          std::uint64_t nSamples) {
    COutputFile output;
    const bool bOpened = options.bOutputGiven && options.strOutput != "-" ? output.Open(options.strOutput)
                                                                          : output.OpenStandardOutput();
    if (!bOpened) return Message(EXIT_FAILED, output.Error());
    const auto nRate = static_cast<std::uint32_t>(options.nSampleRate);
    if (options.eFormat == EOutputFormat::WAV) {
        const WAV_HEADER header = MakeWavHeader(nRate, options.eEncoding, nSamples);
        output.Write(header.bytes.data(), header.nBytes);
    } else if (options.eFormat == EOutputFormat::AU) {
        const auto header = MakeAuHeader(nRate, options.eEncoding, nSamples);
        output.Write(header.data(), header.size());
    }
    std::string strError;
    if (!RenderInto(sequence, synth, TimingOf(options), StorageOf(options), output, strError)) {
        output.Abandon();
        return Message(EXIT_FAILED, strError);
    }
    if (options.eFormat == EOutputFormat::WAV && WavPadBytes(options.eEncoding, nSamples)) {
        const unsigned char pad = 0;
        output.Write(&pad, 1);
    }
    if (!output.Commit()) return Message(EXIT_FAILED, output.Error());
    return EXIT_OK;
}

int Run(int argc, char** argv) {
    RENDER_OPTIONS options;
    std::string strError;
    if (!ParseRenderArgs(argc, argv, options, strError)) return UsageError(strError);
    if (options.bHelp) {
        std::fputs(g_szRenderHelp, stdout);
        return EXIT_OK;
    }
    if (options.bVersion) {
        std::printf("%s %s\n", PROGRAM, TONQUIL_VERSION);
        return EXIT_OK;
    }
    if (!options.bPlay && !options.bOutputGiven && StandardOutputIsTerminal())
        return Message(
            EXIT_USAGE,
            "will not write binary audio to a terminal: give -o FILE, or -o - to write it there anyway");

    CKeySequence sequence;
    if (options.bKeysFromGiven)
        sequence.SetFile(options.strKeysFrom);
    else
        sequence.SetText(options.strKeys);
    if (!sequence.Scan())
        return Message(sequence.ErrorIsInput() ? EXIT_USAGE : EXIT_FAILED, sequence.Error());

    const std::optional<std::uint64_t> nSamples =
        SequenceSamples(sequence.Keys(), sequence.Pauses(), TimingOf(options));
    const bool bFitsWav = nSamples && *nSamples <= WavMaxSamples(options.eEncoding);
    if (options.eFormat == EOutputFormat::WAV && !options.bPlay && !bFitsWav)
        return Message(EXIT_USAGE,
                       "the sequence lasts " +
                           (nSamples ? Duration(*nSamples, options.nSampleRate) : "too long") +
                           ", longer than a WAV file can hold (4 GiB of samples); use --format raw or au, "
                           "which have no limit");

    WarnOfShortTiming(options);
    CKeySynth synth;
    if (!synth.Build(options.nSampleRate, options.dRowPeak, options.dColumnPeak))
        return Message(EXIT_FAILED, "out of memory");
    if (options.bPlay) return Play(sequence, synth, options);
    return Write(sequence, synth, options, nSamples.value_or(0));
}
} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Message(EXIT_FAILED, "out of memory");
    }
}
