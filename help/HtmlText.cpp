// HTML to plain text: the reader's tags become the text writer's breaks, list bullets
// and table cells. The tags' meanings are a table: which ones break lines and which
// start paragraphs; a tag the table does not name changes nothing.
#include "help/HtmlText.h"

#include "help/HtmlReader.h"
#include "help/TextWriter.h"

namespace {

struct TAG_RULE {
    std::string_view svName;
    BREAK_KIND eBreak;
};

// Block tags and the break each one makes, opening or closing.
constexpr TAG_RULE TAG_RULES[] = {
    {"br", BREAK_KIND::Line},         {"tr", BREAK_KIND::Line},
    {"li", BREAK_KIND::Line},         {"dt", BREAK_KIND::Line},
    {"dd", BREAK_KIND::Line},         {"p", BREAK_KIND::Paragraph},
    {"div", BREAK_KIND::Paragraph},   {"h1", BREAK_KIND::Paragraph},
    {"h2", BREAK_KIND::Paragraph},    {"h3", BREAK_KIND::Paragraph},
    {"h4", BREAK_KIND::Paragraph},    {"ul", BREAK_KIND::Paragraph},
    {"ol", BREAK_KIND::Paragraph},    {"dl", BREAK_KIND::Paragraph},
    {"table", BREAK_KIND::Paragraph}, {"blockquote", BREAK_KIND::Paragraph},
    {"hr", BREAK_KIND::Paragraph},
};

class CTextSink final : public CHtmlSink {
public:
    explicit CTextSink(int nWidth) : m_writer(nWidth) {}

    void Tag(std::string_view svName, bool bClosing) override {
        if (svName == "li" && !bClosing) m_writer.StartListItem();
        if ((svName == "ul" || svName == "ol") && bClosing) m_writer.EndList();
        if ((svName == "td" || svName == "th") && !bClosing) m_writer.StartCell();
        for (const TAG_RULE& rule : TAG_RULES)
            if (rule.svName == svName) m_writer.Break(rule.eBreak);
    }

    void Text(std::string_view svText) override { m_writer.Text(svText); }

    std::string Finish() { return m_writer.Finish(); }

private:
    CTextWriter m_writer;
};

} // namespace

std::string HtmlToText(std::string_view svHtml, int nWidth) {
    CTextSink sink(nWidth);
    ReadHtml(svHtml, sink);
    return sink.Finish();
}
