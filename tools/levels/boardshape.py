"""Neighbourhood of board cells: rows of 11, odd rows half a cell to the right."""

COLUMNS = 11


def neighbours(row, col, rows):
    out = [(row, col - 1), (row, col + 1)]
    side = -1 if row % 2 == 0 else 1
    for r in (row - 1, row + 1):
        out += [(r, col), (r, col + side)]
    return [(r, c) for r, c in out if 0 <= r < rows and 0 <= c < COLUMNS]


def hanging(filled, rows):
    """The cells of `filled` that reach row 0 through filled neighbours."""
    seen = {cell for cell in filled if cell[0] == 0}
    todo = list(seen)
    while todo:
        row, col = todo.pop()
        for cell in neighbours(row, col, rows):
            if cell in filled and cell not in seen:
                seen.add(cell)
                todo.append(cell)
    return seen
