/*
 * Stores cells row by row in one array and keeps links in a separate list; resizing refills every
 * cell, forgets all links and treats negative sizes as zero.
 */
#include "platform/drivers/terminal/CellGrid.h"

#include <algorithm>

void CCellGrid::Resize(int nCols, int nRows, const CELL& fill) {
    m_nCols = std::max(0, nCols);
    m_nRows = std::max(0, nRows);
    m_cells.assign(static_cast<std::size_t>(m_nCols) * static_cast<std::size_t>(m_nRows), fill);
    m_links.clear();
}

void CCellGrid::Link(int nRow, int nFirstCol, int nEndCol, POINT target) {
    std::erase_if(m_links, [&](const LINK& link) {
        // End columns are exclusive: links over 2 to 5 and 5 to 8 only touch, so both stay.
        return link.nRow == nRow && link.nFirstCol < nEndCol && nFirstCol < link.nEndCol;
    });
    m_links.push_back(LINK{nRow, nFirstCol, nEndCol, target});
}

std::optional<POINT> CCellGrid::LinkAt(int nCol, int nRow) const {
    for (const LINK& link : m_links)
        if (link.nRow == nRow && nCol >= link.nFirstCol && nCol < link.nEndCol) return link.target;
    return std::nullopt;
}
