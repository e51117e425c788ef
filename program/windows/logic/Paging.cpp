/*
 * Integer arithmetic for paged lists: page counts, page clamping, row heights from font points,
 * and conversions between 1-based positions and page plus index on that page.
 */
#include "windows/logic/Paging.h"

#include <cmath>

int PageCount(int ACount, int ALinesPerPage) {
    if (ACount <= 0 || ALinesPerPage <= 0)
        return 0;
    // Rounds up: 81 lines at 40 per page give 3 pages.
    return (ACount + ALinesPerPage - 1) / ALinesPerPage;
}

int ClampPage(int APage, int APages) {
    if (APage > APages)
        APage = APages;
    // With no pages, APages 0 still gives page 1.
    return APage <= 0 ? 1 : APage;
}

int RowHeightPx(int AFontHeight, int APixelsPerInch) {
    // Points to pixels plus one: a 9-point font at 96 pixels per inch gives 12 + 1 = 13.
    return static_cast<int>(std::nearbyint(AFontHeight * APixelsPerInch / 72.0)) + 1;
}

int LinesPerPageFor(int AHeight, int ARowHeight, int ACurrent) {
    if (ARowHeight <= 0)
        return ACurrent;
    const int rows = AHeight / ARowHeight;
    // Two rows are kept spare; a view of 10 rows or fewer keeps the current count.
    return rows > 10 ? rows - 2 : ACurrent;
}

int PositionOf(int APage, int ALinesPerPage, int AIndexOnPage) {
    // Page 2 at 40 lines with index 5 gives position 46; a negative index counts as 0.
    return (APage - 1) * ALinesPerPage + (AIndexOnPage < 0 ? 0 : AIndexOnPage) + 1;
}

int PageOfPosition(int APosition, int ALinesPerPage) {
    // Position 40 at 40 per page is on page 1, 41 on page 2; position 0 gives page 1.
    const int page = PageCount(APosition, ALinesPerPage);
    return page < 1 ? 1 : page;
}

int IndexOnPage(int APosition, int ALinesPerPage) {
    // Zero-based index: position 40 at 40 per page gives 39, 41 gives 0. ALinesPerPage must not be
    // 0.
    const int rest = APosition % ALinesPerPage;
    return rest == 0 ? ALinesPerPage - 1 : rest - 1;
}
