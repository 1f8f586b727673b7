// Reading a help page's HTML: tags, entities and text, handed in order to a sink that
// gives them their meaning (a terminal's plain text, or the page a window shows).
//
// Pages are our own, so this is a reader of plain, well-formed pages, not of the web at
// large: comments and the content of <head>, <script> and <style> are dropped (the
// <title> is handed over on its own), entities are decoded, and anything it does not
// know it passes on or drops without harm.
#pragma once

#include <string_view>

class CHtmlSink {
public:
    virtual ~CHtmlSink() = default;
    // The page's <title>, entities decoded and spaces as written.
    virtual void Title(std::string_view svTitle) { (void)svTitle; }
    // A tag, its name in lower case ("p", "td"), with no attributes.
    virtual void Tag(std::string_view svName, bool bClosing) = 0;
    // Text between tags, entities decoded, white space as written (UTF-8).
    virtual void Text(std::string_view svText) = 0;
};

// UTF-8 HTML in; everything it holds goes to sink in document order.
void ReadHtml(std::string_view svHtml, CHtmlSink& sink);
