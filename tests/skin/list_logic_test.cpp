/*
 * Table-driven checks of the list's pure helpers, none of them needing a widget. They cover how
 * much of a text EllipsisKeep keeps before "...", which choice CChoiceEditSession opens on and
 * what it hands back, which colours CellColours picks, and where CellLayout puts a cell's check
 * box, image, text and bar.
 */
#include "skin/cell_layout.h"
#include "skin/choice_edit_session.h"
#include "skin/text_ellipsis.h"

#include <gtest/gtest.h>

namespace {

// Every character 5 pixels wide; "..." 9.
int Keep(int length, int margin, int available) {
    // The width callback also checks that it is only asked about prefixes of 0 to length
    // characters.
    return EllipsisKeep(length, margin, available, 9, [length](int n) {
        EXPECT_GE(n, 0);
        EXPECT_LE(n, length);
        return 5 * n;
    });
}

TEST(EllipsisKeep, KeepsTheLongestBeginningThatFitsAndStopsAtTheEmptyText) {
    struct Case {
        int length, margin, available, kept;
    } const cases[] = {
        {10, 4, 55, 10}, // 50 + 4 < 55: whole
        {10, 4, 54, 8},  // 40 + 4 + 9 < 54
        {10, 12, 30, 1}, // 5 + 12 + 9 < 30
        {10, 12, 20, 0}, // narrower than "..." plus its margin: only "..."
        {10, 12, 0, 0},  {10, 12, -5, 0}, {0, 4, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keep(c.length, c.margin, c.available), c.kept)
            << c.length << " " << c.margin << " " << c.available;
}

TEST(ChoiceEditSession, OpensOnTheEqualChoiceBeforeAnyThatMerelyBeginsLikeIt) {
    struct Case {
        std::vector<std::string> choices;
        std::string cell;
        int selected;
    } const cases[] = {
        {{"English AC3", "English"}, "English", 1}, {{"English", "English"}, "English", 0},
        {{"Deutsch", "english ac3"}, "English", 1}, // no equal one: the first that begins so
        {{"Deutsch", "Francais"}, "English", -1},   {{"Deutsch"}, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChoiceEditSession(c.choices, c.cell).Selected(), c.selected) << c.cell;
}

TEST(ChoiceEditSession, HandsBackOnlyWhatTheUserPickedAndNothingAfterEscape) {
    const std::vector<std::string> tracks = {"English AC3", "English", "Deutsch"};
    CChoiceEditSession untouched(tracks, "English A"); // opens on a choice it begins
    EXPECT_EQ(untouched.Selected(), 0);
    // Opening on a choice is not a pick, so there is no result yet.
    EXPECT_EQ(untouched.Result(), std::nullopt);

    CChoiceEditSession picked(tracks, "English");
    picked.Pick(2);
    EXPECT_EQ(picked.Result(), "Deutsch");
    picked.Pick(7); // not a choice: keeps the pick
    EXPECT_EQ(picked.Result(), "Deutsch");
    picked.Cancel();
    // Cancel drops the earlier pick as well.
    EXPECT_EQ(picked.Result(), std::nullopt);
}

// Default-constructed system colours, compared only with themselves.
const CellSystemColours kSystem;

TEST(CellColours, RecordColoursWinAndDefaultsFallBackToTheSystem) {
    CellInfo cell;
    EXPECT_EQ(CellColours(cell, true, kSystem).Text(false), kSystem.windowText);
    EXPECT_EQ(CellColours(cell, true, kSystem).Background(false), kSystem.window);
    cell.selected = true;
    // Drawn on the light selection grey: never white by default, focused or not.
    EXPECT_EQ(CellColours(cell, true, kSystem).Text(false), kSystem.windowText);
    EXPECT_EQ(CellColours(cell, true, kSystem).Background(false), kSystem.highlight);
    // Selected, but with the second argument false, the background is buttonFace instead of
    // highlight.
    EXPECT_EQ(CellColours(cell, false, kSystem).Background(false), kSystem.buttonFace);
    // The five slots fill textColour, backColour, selectedBackFocused and two more, while
    // barColour stays kDefaultColour. Selected text is the fourth slot unless Text gets true,
    // which gives the first; a hot cell uses the third.
    cell.SetColourSlots(
        {RGB(10, 5, 20), RGB(220, 220, 220), RGB(20, 20, 120), RGB(30, 0, 96), RGB(49, 66, 97)});
    EXPECT_EQ(cell.textColour, RGB(10, 5, 20));
    EXPECT_EQ(cell.backColour, RGB(220, 220, 220));
    EXPECT_EQ(cell.selectedBackFocused, RGB(49, 66, 97));
    EXPECT_EQ(cell.barColour, kDefaultColour);
    EXPECT_EQ(CellColours(cell, true, kSystem).Text(false), RGB(30, 0, 96));
    EXPECT_EQ(CellColours(cell, true, kSystem).Text(true), RGB(10, 5, 20));
    cell.selected = false;
    cell.hot = true;
    EXPECT_EQ(CellColours(cell, true, kSystem).Text(false), RGB(20, 20, 120));
}

TEST(CellLayout, BarFillFollowsThePositionClampedToItsRange) {
    CellInfo cell;
    cell.barMaximum = 100;
    const CellRect rect{0, 0, 109, 20};
    // The text area less 1 at the left and 2 at the right, then 2 more on every side.
    const CellLayout base = CellLayout::Of(rect, cell, 16, 16);
    // The bar runs from x 3 to 105, which is 102 pixels, and from y 5 to 15.
    ASSERT_EQ(base.bar, (CellRect{3, 5, 105, 15}));
    struct Case {
        int position, fill;
    } const cases[] = {{0, 0}, {50, 51}, {100, 102}, {150, 102}, {-20, 0}};
    for (const Case& c : cases) {
        cell.barPosition = c.position;
        EXPECT_EQ(CellLayout::Of(rect, cell, 16, 16).barFill, c.fill) << c.position;
    }
    cell.barMaximum = 0;
    // With no maximum there is no bar.
    EXPECT_TRUE(CellLayout::Of(rect, cell, 16, 16).bar.IsEmpty());
}

TEST(CellLayout, CheckBoxAndImageComeBeforeTheText) {
    CellInfo cell;
    cell.hasCheckBox = true;
    cell.image = 0;
    const CellLayout layout = CellLayout::Of({100, 10, 300, 26}, cell, 16, 16);
    // The 16-pixel check box comes first, then the 16-pixel image, and the text starts at 132.
    EXPECT_EQ(layout.checkBox, (CellRect{100, 10, 116, 26}));
    EXPECT_EQ(layout.image, (CellRect{116, 10, 132, 26}));
    EXPECT_EQ(layout.text.left, 132);
    cell.centreCheckBox = true;
    cell.image = -1;
    // Centred in a 20-pixel cell, the box has (20 - 16) / 2 = 2 on each side.
    EXPECT_EQ(CellLayout::Of({0, 0, 20, 16}, cell, 16, 16).checkBox, (CellRect{2, 0, 18, 16}));
}

} // namespace
