// The page builder: a sink of the HTML reader that opens a block for each block tag and
// pours text into the open one. The tags are tables: which open which block, which set
// a style for the text inside them.
#include "help/HelpPage.h"

#include "help/HtmlReader.h"
#include "platform/string/Utf8.h"

#include <algorithm>

namespace {

struct BLOCK_TAG {
    std::string_view svName;
    BLOCK_KIND eKind;
};

// Names are compared exactly, in lower case. h4 shares the third heading level.
constexpr BLOCK_TAG BLOCK_TAGS[] = {
    {"h1", BLOCK_KIND::Heading1},  {"h2", BLOCK_KIND::Heading2},  {"h3", BLOCK_KIND::Heading3},
    {"h4", BLOCK_KIND::Heading3},  {"p", BLOCK_KIND::Paragraph},  {"div", BLOCK_KIND::Paragraph},
    {"dt", BLOCK_KIND::Paragraph}, {"dd", BLOCK_KIND::Paragraph}, {"blockquote", BLOCK_KIND::Paragraph},
    {"li", BLOCK_KIND::ListItem},  {"table", BLOCK_KIND::Table},
};

// Tags that only end the open block: the lists around list items.
constexpr std::string_view ENDING_TAGS[] = {"ul", "ol", "dl"};

struct STYLE_TAG {
    std::string_view svName;
    RUN_STYLE eStyle;
};

constexpr STYLE_TAG STYLE_TAGS[] = {
    {"b", RUN_STYLE::Strong}, {"strong", RUN_STYLE::Strong}, {"code", RUN_STYLE::Code},
    {"tt", RUN_STYLE::Code},  {"samp", RUN_STYLE::Code},     {"kbd", RUN_STYLE::Key},
};

// The size of m_anStyleDepth, which is indexed by the style's value; a new style must raise it or
// its depth would lie outside the array.
constexpr int STYLE_COUNT = 4; // RUN_STYLE's values

// The no-break space is not among these, so text made of it alone is not blank and Collapse keeps
// it.
bool IsSpace(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f'; }

bool IsBlank(std::u16string_view sv) { return std::all_of(sv.begin(), sv.end(), IsSpace); }

// Runs of spaces as one space, none at either end.
std::u16string Collapse(std::u16string_view sv) {
    std::u16string strOut;
    bool bSpace = false;
    for (char16_t ch : sv) {
        if (IsSpace(ch)) {
            // The space is only noted here and written when another character follows, which drops
            // it at the end; at the start there is no output yet, so none is noted. " a \n b "
            // gives "a b".
            bSpace = !strOut.empty();
            continue;
        }
        if (bSpace) strOut += u' ';
        bSpace = false;
        strOut += ch;
    }
    return strOut;
}

// Gives a pointer to the row in the table, or null when no row has the name, so callers can look
// up and test in one condition.
template <typename TABLE> auto FindTag(const TABLE& table, std::string_view svName) {
    using ROW = std::remove_cvref_t<decltype(table[0])>;
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [svName](const ROW& row) { return row.svName == svName; });
    return it == std::end(table) ? nullptr : &*it;
}

// While m_bOpen is set, the last block of the page is the open one, and text and cells go into it.
// Start sets the flag and End clears it; code that reaches for the last block relies on that.
class CPageBuilder final : public CHtmlSink {
public:
    void Title(std::string_view svTitle) override { m_page.strTitle = Collapse(Utf8ToUtf16(svTitle)); }

    void Tag(std::string_view svName, bool bClosing) override {
        // Styles come first so that their depths stay balanced inside tables too. An open table
        // then takes every other tag, so a paragraph or list item in a cell does not end the
        // table.
        if (const STYLE_TAG* pStyle = FindTag(STYLE_TAGS, svName)) return Style(pStyle->eStyle, bClosing);
        if (InTable()) return TableTag(svName, bClosing);
        if (svName == "br") return LineBreak();
        if (svName == "hr") return Rule();
        if (const BLOCK_TAG* pBlock = FindTag(BLOCK_TAGS, svName)) return BlockTag(pBlock->eKind, bClosing);
        const bool bEnds =
            std::find(std::begin(ENDING_TAGS), std::end(ENDING_TAGS), svName) != std::end(ENDING_TAGS);
        // Any other tag is passed over and the open block goes on, so text around an unknown tag
        // stays together.
        if (bEnds || svName == "body") End();
    }

    void Text(std::string_view svText) override {
        const std::u16string text = Utf8ToUtf16(svText);
        if (InTable()) {
            // Cell text is gathered as it comes and collapsed when the table ends. Text between
            // cells has nowhere to go and is dropped.
            if (m_bCellOpen) m_page.blocks.back().rows.back().back().text += text;
            return;
        }
        // White space between blocks must not open a paragraph; other loose text does.
        if (!m_bOpen && IsBlank(text)) return;
        if (!m_bOpen) Start(BLOCK_KIND::Paragraph);
        Append(PAGE_RUN{text, CurrentStyle(), m_bBreakPending});
        m_bBreakPending = false;
    }

    HELP_PAGE Finish() {
        End();
        return std::move(m_page);
    }

private:
    bool InTable() const { return m_bOpen && m_page.blocks.back().eKind == BLOCK_KIND::Table; }

    void BlockTag(BLOCK_KIND eKind, bool bClosing) {
        // A paragraph inside a list item is part of the item.
        const bool bInItem = m_bOpen && m_page.blocks.back().eKind == BLOCK_KIND::ListItem;
        // Without this, <li><p>x</p></li> would end the item at <p>, and x would become a
        // paragraph of its own.
        if (bInItem && eKind == BLOCK_KIND::Paragraph) return;
        End();
        // A closing tag ends whatever block is open, matching or not.
        if (!bClosing) Start(eKind);
    }

    void TableTag(std::string_view svName, bool bClosing) {
        PAGE_BLOCK& table = m_page.blocks.back();
        if (svName == "table" && bClosing) return End();
        if (svName == "br" && m_bCellOpen) table.rows.back().back().text += u' ';
        if (svName == "tr" && !bClosing) {
            table.rows.emplace_back();
            // The new row has no cell yet, so text or a br before its first cell must not reach
            // for one.
            m_bCellOpen = false;
        }
        if (svName != "td" && svName != "th") return;
        m_bCellOpen = !bClosing;
        if (bClosing) return;
        // A cell without a tr before it gets a row of its own.
        if (table.rows.empty()) table.rows.emplace_back();
        table.rows.back().push_back(PAGE_CELL{u"", svName == "th"});
    }

    void Style(RUN_STYLE eStyle, bool bClosing) {
        int& nDepth = m_anStyleDepth[static_cast<int>(eStyle)];
        // Counted, not switched, so in <b><strong>x</strong>y</b> the y is still strong. A stray
        // closing tag stops at zero and cannot cancel a later opening one.
        nDepth = bClosing ? std::max(nDepth - 1, 0) : nDepth + 1;
    }

    // The strongest style open: a key over code over strong text.
    RUN_STYLE CurrentStyle() const {
        for (RUN_STYLE eStyle : {RUN_STYLE::Key, RUN_STYLE::Code, RUN_STYLE::Strong})
            if (m_anStyleDepth[static_cast<int>(eStyle)] > 0) return eStyle;
        return RUN_STYLE::Plain;
    }

    void LineBreak() {
        // Only noted; the next run of text carries it. Several breaks in a row therefore count as
        // one, and one at the end of a block is lost.
        if (m_bOpen) m_bBreakPending = true;
    }

    void Rule() {
        End();
        // Added without being opened: a rule takes no text, and End, which returns when nothing is
        // open, cannot drop it as empty.
        m_page.blocks.push_back(PAGE_BLOCK{BLOCK_KIND::Rule, {}, {}});
    }

    void Start(BLOCK_KIND eKind) {
        m_page.blocks.push_back(PAGE_BLOCK{eKind, {}, {}});
        m_bOpen = true;
        m_bBreakPending = false;
        m_bCellOpen = false;
    }

    void Append(PAGE_RUN run) {
        std::vector<PAGE_RUN>& runs = m_page.blocks.back().runs;
        // Neighbouring text of one style becomes one run. A run after a line break stays apart,
        // since joining it would lose the break.
        if (!runs.empty() && !run.bLineBreak && runs.back().eStyle == run.eStyle) {
            runs.back().text += run.text;
            return;
        }
        runs.push_back(std::move(run));
    }

    // Closes the open block, dropping it when it holds nothing to show.
    void End() {
        // Lets callers end a block without asking whether there is one; on a page with no blocks,
        // the last block below would not exist.
        if (!m_bOpen) return;
        m_bOpen = false;
        PAGE_BLOCK& block = m_page.blocks.back();
        if (block.eKind == BLOCK_KIND::Table) {
            for (std::vector<PAGE_CELL>& row : block.rows)
                for (PAGE_CELL& cell : row)
                    cell.text = Collapse(cell.text);
            // Only rows without cells go; a row of empty cells stays. A table left with no rows is
            // dropped whole.
            std::erase_if(block.rows, [](const std::vector<PAGE_CELL>& row) { return row.empty(); });
            if (block.rows.empty()) m_page.blocks.pop_back();
            return;
        }
        // A block with no runs counts as empty too.
        const bool bEmpty = std::all_of(block.runs.begin(), block.runs.end(),
                                        [](const PAGE_RUN& run) { return IsBlank(run.text); });
        if (bEmpty) m_page.blocks.pop_back();
    }

    HELP_PAGE m_page;
    bool m_bOpen{false};
    bool m_bBreakPending{false};
    bool m_bCellOpen{false};
    int m_anStyleDepth[STYLE_COUNT]{};
};

} // namespace

HELP_PAGE BuildHelpPage(std::string_view svHtml) {
    CPageBuilder builder;
    ReadHtml(svHtml, builder);
    // Finish comes last: it closes a block the HTML left open and moves the page out of the
    // builder.
    return builder.Finish();
}
