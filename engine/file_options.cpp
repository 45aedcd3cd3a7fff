// Handlers of the options about files, formats, maps and times.
#include "engine/call_state.h"
#include "engine/engine_failure.h"
#include "engine/input_open.h"
#include "engine/library_names.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/option_handlers.h"
#include "engine/settings.h"
#include "engine/target_preset.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/parseutils.h>
}

namespace engine {

namespace {

// Reads "A<sep>B" with automatic bases, skipping one separator character.
std::pair<int, int> read_index_pair(const char* arg) {
    // For "1:2" the first read stops at ':' and leaves rest there, the one separator character is
    // skipped, and the second read gives 2.
    const char* rest = arg;
    int first = leading_int_auto_base(arg, &rest);
    if (*rest)
        ++rest;
    int second = leading_int_auto_base(rest, nullptr);
    return {first, second};
}

int64_t parse_duration(const char* arg) {
    int64_t value = 0;
    // The text is parsed as a duration in microseconds, so "90" and "1:30" both give 90000000;
    // text the library rejects gives 0 rather than an error.
    if (av_parse_time(&value, arg, 1) < 0)
        return 0;
    return value;
}

} // namespace

void opt_format(const char* arg) {
    Settings& s = settings();
    std::string name = arg;
    // "pgmyuv" is looked up as "image2" with the compatibility flag set, while forced_format_name
    // keeps the name as typed.
    if (name == "pgmyuv") {
        s.pgmyuv_compat = true;
        name = "image2";
    }
    name = library_format_name(name);
    s.forced_format_name = arg;
    // Both lookups are kept, one for the next input and one for an output. A message is printed
    // only when both fail, and parsing goes on.
    s.forced_input_format = av_find_input_format(name.c_str());
    s.forced_output_format = av_guess_format(name.c_str(), nullptr, nullptr);
    if (!s.forced_input_format && !s.forced_output_format)
        message("A>Unknown input or output format: %s\n", arg);
}

void opt_image_format(const char* arg) {
    settings().image_format = arg;
    if (!is_image_format(arg))
        message("A>Unknown image format: '%s'\n", arg);
}

void opt_input_file(const char* arg) {
    open_input_file(arg);
}

void opt_grab(const char* arg) {
    // The format is set first because opening the empty name reads forced_input_format, and
    // opening clears that choice afterwards.
    opt_format(arg);
    open_input_file("");
}

void opt_map(const char* arg) {
    CallState& state = call_state();
    // The limit is checked before adding, so at most kMaxStreamMaps entries exist; fatal ends the
    // whole call, not just this option.
    if (static_cast<int>(state.stream_maps.size()) >= kMaxStreamMaps)
        fatal("A>Too many stream maps (at most %d)\n", kMaxStreamMaps);
    auto [file, stream] = read_index_pair(arg);
    state.stream_maps.push_back({file, stream});
}

void opt_map_meta_data(const char* arg) {
    CallState& state = call_state();
    if (static_cast<int>(state.meta_data_maps.size()) >= kMaxMetaDataMaps)
        fatal("A>Too many meta data maps (at most %d)\n", kMaxMetaDataMaps);
    auto [out_file, in_file] = read_index_pair(arg);
    state.meta_data_maps.push_back({out_file, in_file});
}

void opt_recording_time(const char* arg) {
    settings().recording_time = parse_duration(arg);
}

void opt_start_time(const char* arg) {
    settings().start_time = parse_duration(arg);
}

void opt_input_ts_offset(const char* arg) {
    settings().input_ts_offset = parse_duration(arg);
}

void opt_timestamp(const char* arg) {
    int64_t value = 0;
    if (av_parse_time(&value, arg, 0) < 0)
        value = 0;
    // The text is parsed as a date in microseconds and stored in whole seconds; unparseable text
    // gives 0.
    settings().timestamp = value / 1000000;
}

void opt_verbose(const char* arg) {
    // The same number sets both the engine's verbosity and the log level.
    settings().verbose = leading_int(arg);
    set_log_level(settings().verbose);
}

void opt_target(const char* arg) {
    apply_target_preset(arg);
}

void opt_mux_audio_bitrate(const char* arg) {
    settings().mux_audio_bit_rate = scaled_int(leading_int(arg), 1000);
}

void opt_mux_video_bitrate(const char* arg) {
    settings().mux_video_bit_rate = scaled_int(leading_int(arg), 1000);
}

} // namespace engine
