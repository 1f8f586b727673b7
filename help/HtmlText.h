// A help page as plain text for a terminal: tags removed, entities decoded, headings,
// paragraphs, list items and table rows kept on lines of their own.
#pragma once

#include <string>
#include <string_view>

// UTF-8 HTML in, UTF-8 text out, wrapped at nWidth columns.
std::string HtmlToText(std::string_view svHtml, int nWidth = 78);
