#include "platform/drivers/terminal/CellGrid.h"

#include <algorithm>

void CCellGrid::Resize(int nCols, int nRows, const CELL& fill) {
    m_nCols = std::max(0, nCols);
    m_nRows = std::max(0, nRows);
    m_cells.assign(static_cast<std::size_t>(m_nCols) * static_cast<std::size_t>(m_nRows), fill);
}
