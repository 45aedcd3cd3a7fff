// Walks the argument vector: options set settings or run their handlers, every other
// argument creates an output file at once.
#pragma once

namespace engine {

// Parses argv[1..argc-1]. Stops quietly after an unrecognised option or a missing
// argument (both print their message); fatal option errors unwind as EngineExit.
void parse_arguments(int argc, char** argv);

} // namespace engine
