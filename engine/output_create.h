// Creating an output file while parsing (every bare argument).
#pragma once

namespace engine {

// Creates `filename` with the settings in force and adds it to the call's outputs.
// Problems end the call (EngineExit).
void create_output_file(const char* filename);

} // namespace engine
