// A picture that comes with a label is shown as its label in the terminal's cells: the
// symbol where the terminal has Unicode, else the ASCII form; without a label it is
// sampled like any bitmap. Whatever the strip it comes from: the sixth of six pictures
// is labelled as the first is.
#include "platform/drivers/terminal/CellPainter.h"
#include "tests/support/DibBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int PICTURE_WIDTH = 16;
constexpr int PICTURE_HEIGHT = 15;
constexpr int PICTURES = 6;

// A strip of six pictures, each its own colour.
std::vector<BYTE> Strip() {
    std::vector<std::vector<int>> rows(PICTURE_HEIGHT, std::vector<int>(PICTURE_WIDTH * PICTURES));
    for (auto& row : rows)
        for (int x = 0; x < int(row.size()); ++x)
            row[x] = x / PICTURE_WIDTH == 0 ? BLACK : RED;
    return MakeDib(rows, true);
}

// Every character of the grid, row after row.
std::u32string Text(const CCellGrid& grid) {
    std::u32string text;
    for (int nRow = 0; nRow < grid.Rows(); ++nRow)
        for (int nCol = 0; nCol < grid.Cols(); ++nCol)
            text += grid.At(nCol, nRow).ch;
    return text;
}

struct LABEL_CASE {
    const char* pszName;
    bool bUnicode;
    PICTURE_LABEL label;
    std::u32string expected; // empty: sampled, no label
};

TEST(PictureLabelTest, ShowsTheLabelTheTerminalCanShowOrSamplesThePicture) {
    const LABEL_CASE cases[] = {
        {"symbol on Unicode", true, {u"\u25B6\u25B6", u">>", {}}, U"\u25B6\u25B6"},
        {"ASCII without Unicode", false, {u"\u25B6\u25B6", u">>", {}}, U">>"},
        {"ASCII only", true, {u"", u"CLR", {}}, U"CLR"},
        {"no label", true, {}, U""},
    };
    const std::vector<BYTE> strip = Strip();
    for (const LABEL_CASE& c : cases) {
        for (int nPicture : {0, PICTURES - 1}) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", picture " << nPicture);
            CCellGrid grid(12, 4);
            CCellPainter painter(TERMINAL_CAPS{c.bUnicode, true});
            painter.Begin(&grid);
            const LONG nLeft = nPicture * PICTURE_WIDTH;
            painter.LabelledBitmap(8, 8, strip, RECT{nLeft, 0, nLeft + PICTURE_WIDTH, PICTURE_HEIGHT},
                                   c.label);
            const std::u32string text = Text(grid);
            if (!c.expected.empty()) {
                EXPECT_NE(text.find(c.expected), std::u32string::npos);
                continue;
            }
            EXPECT_NE(text.find_first_of(U"\u2580\u2584\u2588"), std::u32string::npos) << "half blocks";
        }
    }
}

} // namespace
