// The stream tables of a conversion and the choice of each output stream's source.
#pragma once

#include "engine/conversion_state.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {

inline AVMediaType kind_of(const InputStream& ist) {
    return ist.stream->codecpar->codec_type;
}
inline AVMediaType kind_of(const OutputStream& ost) {
    return ost.encoder->codec_type;
}

// One InputFile per open input and one InputStream per stream, all discarded for now.
void build_input_tables(Conversion& c);

// One OutputStream per stream of every output file.
void build_output_table(Conversion& c);

// Gives every output stream its source, from the stream maps or by kind; the chosen input
// streams are no longer discarded. Returns 0, or -1 after printing why.
int choose_sources(Conversion& c);

} // namespace engine
