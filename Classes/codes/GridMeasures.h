#pragma once
// The hex grid's measures that the shared state and the layout rule share with the board, so that
// they reckon with them without depending on the board.

// A row's height, in ball diameters (the board's `BoardGeometry::kRowPitch`).
constexpr float kGridRowPitch = 0.85f;
// The cells of a row (the board's `BoardProtocol::kCellColumns`, the shared `m_columns`).
constexpr int kBoardColumns = 11;
