"""Neighbourhood of board cells: rows of 11, odd rows half a cell to the right."""

# The board's columns: the tools' one home for the number, which is the game's kBoardColumns
# (Classes/codes/GridMeasures.h; a test holds the two together).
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


# Cells no shot passes and nothing pops: dark and diamond.
HARD = (7, 9)


def walls(layout):
    """Rows of a layout (rows of codes, None for a random colour) that shut colour cells away from
    the cannon: every cell dark or a diamond but at most the two edge cells, which the first shots
    plug, with a colour cell (a slot or a random one) in a row above."""
    out = []
    coloured_above = False
    for r, row in enumerate(layout):
        inner_hard = all(v in HARD for v in row[1:COLUMNS - 1])
        if inner_hard and coloured_above:
            out.append(r)
        coloured_above = coloured_above or any(v is None or 1 <= v <= 6 for v in row)
    return out


def mirror_image(row, col):
    """The cell a left-right mirror image puts (row, col) on: column 10 - col of an even row,
    9 - col of an odd one, whose column 10 stands alone (it mirrors onto itself)."""
    if row % 2 == 0:
        return (row, COLUMNS - 1 - col)
    return (row, col) if col == COLUMNS - 1 else (row, COLUMNS - 2 - col)
