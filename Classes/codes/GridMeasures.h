#pragma once
// The hex grid's measure that the layout rule shares with the board: a row's height, in ball
// diameters. The board names it `BoardGeometry::kRowPitch`; the layout rule reckons with it
// without depending on the board.
constexpr float kGridRowPitch = 0.85f;
