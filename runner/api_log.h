#pragma once

#include <string>

// Appends a three-line entry for a failed system call to "log.txt" in the tool folder (ending
// in "/"): the call's name, the error number and its text. Failures to write are ignored.
void LogApiError(const std::string& toolDir, const char* name, int error);

// The text of an entry, as LogApiError writes it.
std::string ApiErrorEntry(const char* name, int error);
