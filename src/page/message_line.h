// The roster screen's message line: a question that waits for one key, a
// result held for a second, and the blanks that clear the line again.
#pragma once

#include <cstdint>
#include <string_view>

// Column 1 of the message line.
void toMessageLine();

// Writes blank from column 1 of the message line and goes back there.
void blankMessageLine(std::string_view blank);

// Blanks the message line in front of the page indicator and goes to column
// 1 of it: a message that stays there (an undo's, a find's) leaves nothing
// behind a shorter question written after it.
void clearMessageLine();

// Writes the question where the cursor stands and waits for one key byte (a
// key without a character gives its 0 alone); then blanks the line with
// blank, when given, and goes to column 1 of it. Returns the key.
std::uint8_t askOnMessageLine(std::string_view question, std::string_view blank = {});

// The answer to a "[y/n]" question: "y" or "Y" is yes, any other key no.
inline bool isYesAnswer(std::uint8_t key) { return key == 'y' || key == 'Y'; }
// "n" or "N", where a question tells no from backing out (any other key).
inline bool isNoAnswer(std::uint8_t key) { return key == 'n' || key == 'N'; }

// Leaves what the message line shows for one second.
void holdMessage();
// Writes the result where the cursor stands and holds it.
void showResult(std::string_view result);
