/*
 * Splits a command line into words and joins words back into one line, quoting with double quotes
 * and backslashes. Backslashes are literal unless they come before a quote, and inside quotes a
 * doubled quote stands for one quote.
 */
#include "profiles/command_line.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (IsBlank(c) && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        // Quotes alone still make a word, so "" yields an empty argument.
        inWord = true;
        if (c == '\\') {
            std::size_t count = 0;
            while (i < line.size() && line[i] == '\\') {
                ++count;
                ++i;
            }
            // Before a quote, each pair of backslashes gives one backslash and an odd one left
            // over makes the quote literal: three and a quote give \", while two leave the quote
            // to toggle quoting.
            if (i < line.size() && line[i] == '"') {
                word.append(count / 2, '\\');
                if (count % 2 == 1) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(count, '\\');
            }
        } else if (c == '"') {
            // Inside quotes, "" yields one literal quote and the text stays quoted.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            word += c;
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string JoinCommandLine(const CommandArgs& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        // Empty arguments and those with a space, tab or quote are quoted; all others are copied
        // as they are.
        bool plain = !arg.empty() && arg.find_first_of(" \t\"") == std::string::npos;
        if (plain) {
            line += arg;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
            } else {
                // The backslashes before a quote are doubled and one more escapes the quote, so
                // a\"b becomes "a\\\"b".
                if (c == '"')
                    line.append(backslashes + 1, '\\');
                backslashes = 0;
            }
            line += c;
        }
        line.append(backslashes, '\\');
        line += '"';
    }
    return line;
}
