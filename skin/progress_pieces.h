#pragma once

#include <vector>

// Which of the nine pieces of the progress bar's picture go where, for a client `width`
// pixels wide, pieces `pieceWidth` wide and a position in [minimum, maximum]. Pieces: 0 start
// cap, 1 before the bar, 2 bar start, 3 bar centre, 4 bar fill, 5 bar end, 6 after the bar,
// 7 empty track, 8 end cap. A range of no width counts as position 0; pieces of no width, or
// a bar narrower than two pieces, draw nothing.
struct ProgressPieces {
    struct Piece {
        int index;
        int x;
        bool operator==(const Piece&) const = default;
    };
    int end = 0;  // where the bar's end piece stands
    int last = 0; // where the end cap stands
    std::vector<Piece> pieces;

    static ProgressPieces Compute(int width, int pieceWidth, int position, int minimum,
                                  int maximum);
};
