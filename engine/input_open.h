// Opening an input file while parsing ("-i", "-grab").
#pragma once

namespace engine {

// Opens `filename` with the settings in force and adds it to the call's inputs. A failure
// prints its message and leaves the file out; parsing goes on.
void open_input_file(const char* filename);

// The message for a library error code from opening `filename`.
void print_open_error(const char* filename, int error, bool forced_format);

} // namespace engine
