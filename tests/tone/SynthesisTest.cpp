// The key waveforms: the whole-period tables and their sums.
#include "tone/DtmfPlayer.h"
#include "tone/PeriodTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Checks the synthesis from the bottom up: first each period table against known lengths, pitches
// and opening samples, then each key's full second against a sum worked out here from freshly
// built tables. The second step relies on the first, since it takes the tables' own samples as
// correct and tests only how they are combined.
struct TONE_CASE {
    float fHz;
    int nLength;
    int nPeriods;
    double dSoundingHz;
};
// For 697 Hz, 5 periods take 5 * 44200 / 697 = 317.07 samples, rounded to 317, which sounds at
// 44200 * 5 / 317 = 697.161 Hz. At 941 Hz a single period of 47 samples is already within 0.1%.
const TONE_CASE g_tones[] = {
    {697.0f, 317, 5, 697.161},    {770.0f, 287, 5, 770.035},    {852.0f, 311, 6, 852.733},
    {941.0f, 47, 1, 940.426},     {1209.0f, 256, 7, 1208.594},  {1336.0f, 298, 9, 1334.899},
    {1477.0f, 299, 10, 1478.261}, {1633.0f, 298, 11, 1631.544},
};
constexpr float ROW_HZ[4] = {697.0f, 770.0f, 852.0f, 941.0f};
constexpr float COLUMN_HZ[4] = {1209.0f, 1336.0f, 1477.0f, 1633.0f};
} // namespace

TEST(PeriodTable, WholePeriodsWithinATenthOfAPercent) {
    int nSines = 0;
    for (const TONE_CASE& tone : g_tones) {
        SCOPED_TRACE(tone.fHz);
        CPeriodTable table;
        ASSERT_TRUE(table.Build(tone.fHz));
        EXPECT_EQ(table.Length(), tone.nLength);
        EXPECT_EQ(table.Periods(), tone.nPeriods);
        EXPECT_NEAR(table.SoundingHz(), tone.dSoundingHz, 0.0005);
        EXPECT_LE(std::abs(table.SoundingHz() - tone.fHz), 0.001 * tone.fHz);
        // The table ends on a whole period, also where the sine is a hair below zero.
        EXPECT_EQ(table.Samples()[table.Length() - 1], 0);
        const short* pEnd = table.Samples() + table.Length();
        EXPECT_LE(*std::max_element(table.Samples(), pEnd), 10000);
        EXPECT_GE(*std::min_element(table.Samples(), pEnd), -10000);
        nSines += table.Length();
    }
    // The sum of the eight lengths in g_tones, so a change to any table's length shows here too.
    EXPECT_EQ(nSines, 2113);
}

TEST(PeriodTable, SamplesStartOneStepIntoThePeriod) {
    CPeriodTable table;
    ASSERT_TRUE(table.Build(697.0f));
    // Sample 0 is 10000 * sin(2 pi * 5 / 317) = 989.4, truncated to 989. A table starting at phase
    // zero would hold 0 here.
    EXPECT_EQ(table.Samples()[0], 989);
    EXPECT_EQ(table.Samples()[1], 1969);
    EXPECT_EQ(table.Samples()[2], 2929);
    EXPECT_EQ(table.Samples()[3], 3861);
}

// Every sample of every key is row[(k + 1) mod Lrow] + column[(k + 1) mod Lcolumn]: this
// catches a run that wraps a table one sample early or late anywhere in the second.
TEST(KeyWaveforms, EachSampleIsTheSumOfItsRowAndColumnTables) {
    CDtmfPlayer player;
    player.SynthesizeKeys();
    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        SCOPED_TRACE(nKey);
        CPeriodTable row, column;
        // Key 6, for example, takes row 6 / 4 = 1 (770 Hz) and column 6 % 4 = 2 (1477 Hz).
        ASSERT_TRUE(row.Build(ROW_HZ[nKey / 4]));
        ASSERT_TRUE(column.Build(COLUMN_HZ[nKey % 4]));
        const short* pWave = player.GetKeyWave(nKey);
        ASSERT_NE(pWave, nullptr);
        int nMismatches = 0;
        for (int k = 0; k < DTMF_KEY_SAMPLES; ++k) {
            const int nExpected =
                row.Samples()[(k + 1) % row.Length()] + column.Samples()[(k + 1) % column.Length()];
            // The counter goes up on every mismatch, but only the first three are printed, so a
            // shifted waveform does not flood the log.
            if (pWave[k] != nExpected && nMismatches++ < 3)
                ADD_FAILURE() << "sample " << k << ": " << pWave[k];
        }
        EXPECT_EQ(nMismatches, 0);
    }
}

TEST(KeyWaveforms, EmptyBeforeSynthesisAndOutOfRange) {
    CDtmfPlayer player;
    EXPECT_EQ(player.GetKeyWave(0), nullptr);
    player.SynthesizeKeys();
    EXPECT_NE(player.GetKeyWave(0), nullptr);
    // DTMF_KEY_COUNT is the first index past the end, so this and -1 test both edges of the range.
    EXPECT_EQ(player.GetKeyWave(DTMF_KEY_COUNT), nullptr);
    EXPECT_EQ(player.GetKeyWave(-1), nullptr);
}
