// Prints where a press lands on the board, in the window's client area, for
// scripts that press at the real game (scripts/screenshot.sh): the board's
// places stay written once, in boardgeometry.h.
//
//   boardplaces entry-slot ROW SLOT    the middle of an entry slot over a row
//   boardplaces colour ROW SHAPE       the middle of the colour bar's shape
//                                      (0 to 5, left to right) above a row
//   boardplaces colour-of ROW CODE     the middle of the colour bar's shape
//                                      of a colour code (0 to 5) above a row
//   boardplaces submeter               the middle of "Submeter"
//   boardplaces help                   the middle of "Ajuda"
//
// Each prints "X Y".
//
//   boardplaces buttons                the column of push buttons, from
//                                      "Desistir" to "Submeter"
//
// prints "LEFT TOP RIGHT BOTTOM".
#include "boardgeometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::optional<int> Number(const char* text, int least, int most)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < least || value > most)
        return std::nullopt;
    return int(value);
}

std::optional<QRect> Place(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "submeter") == 0)
        return Board::SubmeterButton;
    if (argc == 2 && std::strcmp(argv[1], "help") == 0)
        return Board::HelpButton;
    if (argc != 4)
        return std::nullopt;
    const auto row = Number(argv[2], 1, Board::RowCount);
    if (!row)
        return std::nullopt;
    if (std::strcmp(argv[1], "entry-slot") == 0) {
        if (const auto slot = Number(argv[3], 1, Board::SlotCount))
            return Board::EntrySlot(*row, *slot);
    } else if (std::strcmp(argv[1], "colour") == 0) {
        if (const auto shape = Number(argv[3], 0, 5))
            return Board::ColourShapeAt(*row, *shape);
    } else if (std::strcmp(argv[1], "colour-of") == 0) {
        if (const auto code = Number(argv[3], 0, 5))
            return Board::ColourShapeOfCode(*row, *code);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "buttons") == 0) {
        const QRect column = Board::DesistirButton.united(Board::SubmeterButton);
        std::printf("%d %d %d %d\n", column.left(), column.top(), column.right(), column.bottom());
        return 0;
    }
    const auto place = Place(argc, argv);
    if (!place) {
        std::fprintf(stderr,
                     "usage: boardplaces entry-slot ROW SLOT | colour ROW SHAPE | colour-of ROW CODE | submeter | help "
                     "| buttons\n");
        return 2;
    }
    const QPoint middle = Board::Middle(*place);
    std::printf("%d %d\n", middle.x(), middle.y());
    return 0;
}
