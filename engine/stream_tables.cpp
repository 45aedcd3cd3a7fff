/*
 * Builds flat tables of input and output streams from the call's opened inputs and created
 * outputs, then picks a source for each output stream. Input streams of all files sit in one
 * vector, and each file records where its streams begin, so a file and stream pair becomes a
 * single index. choose_sources needs both tables built first; it either follows the stream maps,
 * one per output stream in order, or matches by media kind.
 */
#include "engine/stream_tables.h"

#include "engine/messages.h"

#include <memory>

extern "C" {
#include <libavutil/time.h>
}

namespace engine {

namespace {

int input_stream_index(const Conversion& c, int file, int stream) {
    // ist_index is the position of the file's first stream in the flat table, so stream 2 of a
    // file starting at 3 is entry 5.
    return c.input_files[file].ist_index + stream;
}

bool valid_map(const Conversion& c, const StreamMap& map) {
    // Rejects negative indexes and streams beyond the file's count before any table lookup.
    return map.file_index >= 0 && map.file_index < static_cast<int>(c.input_files.size()) &&
           map.stream_index >= 0 && map.stream_index < c.input_files[map.file_index].nb_streams;
}

} // namespace

void build_input_tables(Conversion& c) {
    const CallState& state = call_state();
    for (size_t f = 0; f < state.inputs.size(); f++) {
        OpenedInput& opened = *state.inputs[f];
        InputFile file;
        // Taken before this file's streams are appended, so it is the position where they start.
        file.ist_index = static_cast<int>(c.input_streams.size());
        file.nb_streams = static_cast<int>(opened.context->nb_streams);
        file.opened = &opened;
        c.input_files.push_back(file);
        for (int i = 0; i < file.nb_streams; i++) {
            auto ist = std::make_unique<InputStream>();
            ist->file_index = static_cast<int>(f);
            ist->index = i;
            ist->stream = opened.context->streams[i];
            ist->decoder = opened.decoders[i];
            // Rate-emulating inputs record the wall-clock start and reset their frame count.
            if (opened.rate_emulate) {
                ist->rate_emulate = 1;
                ist->start = av_gettime();
                ist->frame = 0;
            }
            c.input_streams.push_back(std::move(ist));
        }
    }
}

void build_output_table(Conversion& c) {
    const CallState& state = call_state();
    for (size_t f = 0; f < state.outputs.size(); f++) {
        const CreatedOutput& output = *state.outputs[f];
        for (size_t i = 0; i < output.streams.size(); i++) {
            auto ost = std::make_unique<OutputStream>();
            ost->file_index = static_cast<int>(f);
            ost->index = static_cast<int>(i);
            ost->setup = &output.streams[i];
            ost->stream = output.streams[i].stream;
            ost->encoder = output.streams[i].codec;
            c.output_streams.push_back(std::move(ost));
        }
    }
}

int choose_sources(Conversion& c) {
    const auto& maps = call_state().stream_maps;
    // Maps are all or nothing: once any map is given, there must be exactly one per output stream.
    if (!maps.empty() && maps.size() != c.output_streams.size()) {
        message("A>Number of stream maps must match number of output streams\n");
        return -1;
    }
    for (const StreamMap& map : maps) {
        if (!valid_map(c, map)) {
            message("A>Could not find input stream #%d.%d\n", map.file_index, map.stream_index);
            return -1;
        }
    }
    for (size_t n = 0; n < c.output_streams.size(); n++) {
        OutputStream& ost = *c.output_streams[n];
        if (!maps.empty()) {
            ost.source_index = input_stream_index(c, maps[n].file_index, maps[n].stream_index);
            if (kind_of(*c.input_streams[ost.source_index]) != kind_of(ost)) {
                message("A>Codec type mismatch for mapping #%d.%d -> #%d.%d\n", maps[n].file_index,
                        maps[n].stream_index, ost.file_index, ost.index);
                return -1;
            }
        } else {
            // Prefers the first same-kind input stream that is still discarded, else the last
            // stream of that kind. Because each choice clears discard, outputs of one kind take
            // distinct inputs while any remain and then reuse the last. Two audio inputs at 2 and
            // 3 feeding three audio outputs give 2, 3, 3.
            int found = -1, last = -1;
            for (size_t j = 0; j < c.input_streams.size(); j++) {
                InputStream& ist = *c.input_streams[j];
                if (kind_of(ist) != kind_of(ost))
                    continue;
                last = static_cast<int>(j);
                if (ist.discard && found < 0)
                    found = static_cast<int>(j);
            }
            if (found < 0)
                found = last;
            if (found < 0) {
                message("A>Could not find input stream matching output stream #%d.%d\n",
                        ost.file_index, ost.index);
                return -1;
            }
            ost.source_index = found;
        }
        // Done for mapped and matched sources alike, so later outputs see this stream as taken.
        c.input_streams[ost.source_index]->discard = 0;
    }
    return 0;
}

} // namespace engine
