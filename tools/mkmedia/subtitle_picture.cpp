/*
 * Writes one RGBA picture as a PNG file. drawCells clears the frame to transparent and paints the
 * white cells of the frame pattern opaque in a band across the lower part. writeSubtitlePicture
 * then encodes that single frame with libavcodec's PNG encoder and writes the one packet straight
 * to the output file. The unique_ptr deleters free each library object on every path, including
 * when check or a MediaError throws midway.
 */
#include "tools/mkmedia/subtitle_picture.h"

#include "tools/mkmedia/encoded_stream.h"
#include "tools/mkmedia/frame_pattern.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Zeroing all four bytes of every pixel makes the whole picture fully transparent, so only the
// cells painted below show over the video.
void drawCells(AVFrame* frame, int index) {
    for (int y = 0; y < frame->height; ++y)
        std::memset(frame->data[0] + static_cast<long>(y) * frame->linesize[0], 0,
                    static_cast<size_t>(frame->width) * 4);
    // The strip spans 20% to 80% of the width and 78% to 88% of the height; on a 720x576 picture
    // that is columns 144..576 and rows 449..506.
    int left = frame->width / 5, right = frame->width * 4 / 5;
    int top = frame->height * 78 / 100, bottom = frame->height * 88 / 100;
    for (int cell = 0; cell < framepattern::kCells; ++cell) {
        // Only white cells are painted, and black cells stay transparent, so the picture beneath
        // shows through them and the overlay never darkens it.
        if (!framepattern::cellIsWhite(index, cell))
            continue;
        // Both cell edges come from the whole span by integer division, so neighbouring cells
        // share an edge and widths differ by at most a pixel; a 432-pixel span gives 16 cells of
        // 27 pixels.
        int x0 = left + (right - left) * cell / framepattern::kCells;
        int x1 = left + (right - left) * (cell + 1) / framepattern::kCells;
        for (int y = top; y < bottom; ++y) {
            uint8_t* pixel = frame->data[0] + static_cast<long>(y) * frame->linesize[0] + x0 * 4;
            for (int x = x0; x < x1; ++x, pixel += 4) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
    }
}

} // namespace

void writeSubtitlePicture(const ClipOptions& options) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec)
        throw MediaError("no PNG encoder");
    std::unique_ptr<AVCodecContext, ContextDeleter> context(avcodec_alloc_context3(codec));
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!context || !frame || !packet)
        throw MediaError("out of memory");
    context->width = options.width;
    context->height = options.height;
    context->pix_fmt = AV_PIX_FMT_RGBA;
    // A single still picture needs no real timing; the encoder is only given a valid time base.
    context->time_base = AVRational{1, 1};
    check(avcodec_open2(context.get(), codec, nullptr), "opening the PNG encoder");

    frame->format = AV_PIX_FMT_RGBA;
    frame->width = options.width;
    frame->height = options.height;
    check(av_frame_get_buffer(frame.get(), 0), "picture buffer");
    drawCells(frame.get(), options.firstIndex);
    check(avcodec_send_frame(context.get(), frame.get()), "encoding the PNG");
    // PNG turns each frame straight into one packet, so one send and one receive give the whole
    // image without a flush.
    check(avcodec_receive_packet(context.get(), packet.get()), "encoding the PNG");

    // The file is opened only after encoding succeeded, and a short fwrite counts as a failure
    // like a failed open.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(options.output.c_str(), "wb"));
    if (!file ||
        std::fwrite(packet->data, 1, packet->size, file.get()) != static_cast<size_t>(packet->size))
        throw MediaError("cannot write " + options.output);
}
