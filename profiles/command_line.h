#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments of one command: the program first, each argument as the program receives it.
using CommandArgs = std::vector<std::string>;

// Splits a command line into words the way a Windows program splits its command line: blanks
// separate words outside double quotes; inside quotes "" is a literal quote; 2n backslashes
// before a quote give n backslashes and the quote opens or closes quoting, 2n+1 give n
// backslashes and a literal quote; other backslashes are literal. A quoted empty word ("")
// stays an empty word.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The inverse for display: joins arguments with blanks, quoting those that need it.
std::string JoinCommandLine(const CommandArgs& args);
