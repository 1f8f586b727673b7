// A help page as its window shows it: a title and a column of blocks (headings,
// paragraphs, list items, rules and tables), each holding runs of styled text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class RUN_STYLE { Plain, Strong, Code, Key };

struct PAGE_RUN {
    std::u16string text; // as written: the layout breaks it into words
    RUN_STYLE eStyle{RUN_STYLE::Plain};
    bool bLineBreak{false}; // a forced break before the text (<br>)
};

enum class BLOCK_KIND { Heading1, Heading2, Heading3, Paragraph, ListItem, Rule, Table };

struct PAGE_CELL {
    std::u16string text; // one line, spaces collapsed
    bool bHeader{false};
};

struct PAGE_BLOCK {
    BLOCK_KIND eKind{BLOCK_KIND::Paragraph};
    std::vector<PAGE_RUN> runs;               // all blocks but rules and tables
    std::vector<std::vector<PAGE_CELL>> rows; // tables
};

struct HELP_PAGE {
    std::u16string strTitle;
    std::vector<PAGE_BLOCK> blocks;
};

// The page an HTML help page describes. Text outside every block becomes a paragraph of
// its own; blocks that hold nothing to show are dropped.
HELP_PAGE BuildHelpPage(std::string_view svHtml);
