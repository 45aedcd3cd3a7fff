// What one engine_run call has opened and collected while parsing: input files, output
// files and the two kinds of maps. Released at the end of every call.
#pragma once

#include "engine/input_file.h"
#include "engine/output_file.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kMaxFiles = 20;
inline constexpr int kMaxStreamMaps = 20;
inline constexpr int kMaxMetaDataMaps = 20;

struct StreamMap {
    int file_index;
    int stream_index;
};

struct MetaDataMap {
    int out_file;
    int in_file;
};

struct CallState {
    std::string program_name;
    std::vector<std::unique_ptr<OpenedInput>> inputs;
    std::vector<std::unique_ptr<CreatedOutput>> outputs;
    std::vector<StreamMap> stream_maps;
    std::vector<MetaDataMap> meta_data_maps;
    bool using_stdin = false;
};

CallState& call_state();

// Closes every file of the call and empties the lists.
void release_call_state();

} // namespace engine
