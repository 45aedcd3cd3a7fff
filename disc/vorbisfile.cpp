/*
 * Exposes a C interface over one process-wide state held in a function-local static: an open disc,
 * a chosen title set and one title decoder used as a preview. Callers open a path, pick a title
 * set, query titles, chapters and track names, then start a preview. After that, each picture
 * request returns the next decoded picture with its time since the last positioning, plus the
 * stereo sound that belongs to it. The picture can be scaled into a caller's 32- or 16-bit pixel
 * buffer until the next picture replaces it.
 */
#include "disc/vorbisfile.h"

#include "disc/dvd_disc.h"
#include "disc/picture_sound_span.h"
#include "disc/title_decoder.h"

#include <cmath>
#include <cstring>
#include <dvdread/dvd_reader.h>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// The build stops if PreviewFrame's size or the offset of time_seconds differs from these values.
static_assert(sizeof(PreviewFrame) == 48);
static_assert(offsetof(PreviewFrame, time_seconds) == 24);

namespace {

// The library's state: one open disc, its current title set, and one preview.
struct DiscLibraryState {
    CDvdDisc disc;
    int titleSet = 0;
    CTitleDecoder preview;
    bool previewOpen = false;
    AVFrame* picture = nullptr;
    double position = 0; // of the last positioning
    CPictureSoundSpan soundSpan{CAudioTimeline::kSampleRate};
    std::vector<int16_t> sound; // the sound block of the last picture
    SwsContext* scaler = nullptr;
    std::string name;
};

DiscLibraryState& state() {
    static DiscLibraryState instance;
    return instance;
}

const DvdTitle* currentTitle(int title) {
    return state().disc.Title(state().titleSet, title);
}

const char* nameOf(const std::vector<DvdStream>& streams, int index) {
    if (index < 0 || index >= static_cast<int>(streams.size()))
        return "";
    // The returned text lives in the shared state and stays valid only until the next name lookup.
    // An index out of range gives an empty string.
    state().name = streams[static_cast<size_t>(index)].name;
    return state().name.c_str();
}

} // namespace

int v_vorbisfile_open_func(const char* path, int, int) {
    // Opening a disc first closes any preview and resets the title set to 0.
    v_vorbisfile_disconnect_func();
    state().titleSet = 0;
    return path && state().disc.Open(path) ? 1 : 0;
}

int v_vorbisfile_get_pin_func(void) {
    return state().disc.TitleSetCount();
}

int v_vorbisfile_connect_pin_func(int title_set) {
    // Only title sets from 0 to one below the disc's count are accepted.
    if (title_set < 0 || title_set >= state().disc.TitleSetCount())
        return 0;
    state().titleSet = title_set;
    return 1;
}

int v_vorbisfile_tell_instance_reference_func(void) {
    return static_cast<int>(state().disc.Titles(state().titleSet).size());
}

int v_vorbisfile_encode_setup_vbr_func(int title) {
    const DvdTitle* found = currentTitle(title);
    return found ? static_cast<int>(found->chapters.size()) : 0;
}

int v_vorbisfile_add_comment_func(int title, int chapter, double* start, double* end) {
    const DvdTitle* found = currentTitle(title);
    if (!found || chapter < 0 || chapter >= static_cast<int>(found->chapters.size()))
        return 0;
    *start = found->chapters[static_cast<size_t>(chapter)].start;
    *end = found->chapters[static_cast<size_t>(chapter)].end;
    return 1;
}

double v_vorbisfile_tell_stream_len_func(int title) {
    const DvdTitle* found = currentTitle(title);
    return found ? found->length : 0;
}

int v_vorbisfile_bitrate_addblock_func(int title) {
    const DvdTitle* found = currentTitle(title);
    return found ? static_cast<int>(found->audio.size()) : 0;
}

const char* v_vorbisfile_query_func(int title, int track) {
    const DvdTitle* found = currentTitle(title);
    return found ? nameOf(found->audio, track) : "";
}

int v_vorbisfile_tell_stream_uid_func(int title) {
    const DvdTitle* found = currentTitle(title);
    return found ? static_cast<int>(found->subtitles.size()) : 0;
}

const char* v_vorbisfile_packet_blocksize_func(int title, int stream) {
    const DvdTitle* found = currentTitle(title);
    return found ? nameOf(found->subtitles, stream) : "";
}

int v_vorbisfile_disc_id_func(const char* path, char id[33]) {
    id[0] = '\0';
    if (!path)
        return 0;
    std::string text = CDvdDisc::ReadDiscId(path);
    // At most 32 characters are copied, and the 33rd byte is always set to a terminator. An empty
    // id reports failure.
    std::strncpy(id, text.c_str(), 32);
    id[32] = '\0';
    return text.empty() ? 0 : 1;
}

int v_vorbisfile_scrambled_func(void) {
    return state().disc.IsScrambled() ? 1 : 0;
}

int v_vorbisfile_run_func(int title_set, int title, int audio, int subtitle, int* width,
                          int* height, int, int* sample_rate) {
    DiscLibraryState& s = state();
    // Disconnecting frees the picture, so a new one is allocated below.
    v_vorbisfile_disconnect_func();
    s.previewOpen = s.preview.Open(s.disc, title_set, title, audio, subtitle);
    if (!s.previewOpen)
        return 0;
    if (!s.picture)
        s.picture = av_frame_alloc();
    // The picture size is known once the first picture is decoded.
    double time = 0;
    // Reading a picture is the way to learn the picture size. If it fails, the decoder's values
    // are used instead, which are its defaults until a picture has been decoded.
    if (s.picture && s.preview.NextPicture(s.picture, &time)) {
        *width = s.picture->width;
        *height = s.picture->height;
    } else {
        *width = s.preview.Width();
        *height = s.preview.Height();
    }
    *sample_rate = CAudioTimeline::kSampleRate;
    // This seeks back to 0, so the picture read above is delivered again by the first picture
    // request.
    return v_vorbisfile_skip_func(0);
}

int v_vorbisfile_skip_func(double position) {
    DiscLibraryState& s = state();
    if (!s.previewOpen || !s.preview.Seek(position))
        return 0;
    // Picture times and sound spans are measured from this position.
    s.position = position;
    s.soundSpan.Reset(position);
    return 1;
}

int v_vorbisfile_transform_func(PreviewFrame* frame, int* width, int* height, int16_t** samples,
                                int* count) {
    DiscLibraryState& s = state();
    *count = 0;
    *samples = nullptr;
    double time = 0;
    if (!s.previewOpen || !s.preview.NextPicture(s.picture, &time))
        return 0;
    std::memset(frame, 0, sizeof *frame);
    frame->picture = s.picture;
    // The time is relative to the last positioning.
    frame->time_seconds = time - s.position;
    *width = s.picture->width;
    *height = s.picture->height;

    // The span says which 48 kHz timeline frames go with this picture. Its sound is decoded ahead
    // and copied into `sound`, which holds two samples per frame, so a span of 1920 frames gives a
    // count of 3840. The pointer handed out stays valid until the next call.
    const CPictureSoundSpan::Span span = s.soundSpan.Next(time, s.preview.FrameDuration());
    s.preview.DecodeAudioUntil(span.from + span.frames);
    s.sound.resize(static_cast<size_t>(span.frames) * 2);
    s.preview.Audio().Take(span.from, span.frames, s.sound.data());
    *samples = s.sound.data();
    *count = span.frames * 2;
    return 1;
}

int v_vorbisfile_wrote_func(PreviewFrame frame, void* pixels, int width, int height,
                            int bits_per_pixel) {
    DiscLibraryState& s = state();
    const auto* picture = static_cast<const AVFrame*>(frame.picture);
    // Only the picture most recently handed out is accepted.
    if (!picture || picture != s.picture || !picture->data[0] || !pixels || width <= 0 ||
        height <= 0 || (bits_per_pixel != 32 && bits_per_pixel != 16))
        return 0;
    AVPixelFormat target = bits_per_pixel == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_RGB565;
    // The cached context is reused while the sizes and formats stay the same.
    s.scaler = sws_getCachedContext(s.scaler, picture->width, picture->height,
                                    static_cast<AVPixelFormat>(picture->format), width, height,
                                    target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return 0;
    uint8_t* rows[4] = {static_cast<uint8_t*>(pixels)};
    // The output is a single packed plane. For example, 640 pixels at 32 bits gives a row stride
    // of 2560 bytes.
    int strides[4] = {width * bits_per_pixel / 8};
    sws_scale(s.scaler, picture->data, picture->linesize, 0, picture->height, rows, strides);
    return 1;
}

void v_vorbisfile_disconnect_func(void) {
    DiscLibraryState& s = state();
    // This leaves the disc and title set open; only the preview is released.
    s.preview.Close();
    s.previewOpen = false;
    av_frame_free(&s.picture);
    sws_freeContext(s.scaler);
    s.scaler = nullptr;
}
