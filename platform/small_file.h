// Reading a whole small file without ever waiting on something that is not a file.
#pragma once

#include <cstddef>
#include <string>

struct SmallFile {
    std::string data;
    std::string error;    // why it was not read; empty on success
    bool missing = false; // the name does not exist (error is set too)
};

// Reads the regular file at `path` when it holds at most `limit` bytes. A FIFO, device, socket
// or folder is refused before anything is read from it, and so is a larger file.
SmallFile ReadSmallFile(const std::string& path, size_t limit);
