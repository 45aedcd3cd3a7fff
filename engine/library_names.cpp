#include "engine/library_names.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using NamePair = std::pair<std::string_view, std::string_view>;

constexpr std::array kFormatNames = {
    // The single-picture JPEG writer became the raw MJPEG writer: one frame written to it is
    // one baseline JPEG file.
    NamePair{"singlejpeg", "mjpeg"},
};

constexpr std::array kCodecNames = {
    // The external MPEG-4 Part 2 encoder is gone; the library's own encoder writes the same.
    NamePair{"xvid", "mpeg4"},
    // External encoders now found through their codec: MP3, AAC, H.264, AMR.
    NamePair{"mp3lame", "mp3"},
    NamePair{"faac", "aac"},
    NamePair{"x264", "h264"},
    NamePair{"amr_nb", "amrnb"},
    // The AMR-NB encoder is the engine's own, over libopencore-amrnb.
    NamePair{"libopencore_amrnb", "amrnb"},
    NamePair{"amr_wb", "amrwb"},
};

// The image formats of the old image layer.
constexpr std::array<std::string_view, 10> kImageFormats = {
    "pgm", "pgmyuv", "ppm", "pam", "pgmpipe", "yuv", "png", "jpeg", "gif", "sgi"};

std::string mapped(std::string_view name, const auto& table) {
    for (const NamePair& pair : table) {
        if (pair.first == name)
            return std::string(pair.second);
    }
    return std::string(name);
}

} // namespace

std::string library_format_name(std::string_view name) {
    return mapped(name, kFormatNames);
}

std::string library_codec_name(std::string_view name) {
    return mapped(name, kCodecNames);
}

bool is_image_format(std::string_view name) {
    for (std::string_view format : kImageFormats) {
        if (format == name)
            return true;
    }
    return false;
}

AVCodecID default_video_codec(std::string_view format, AVCodecID library_default) {
    // The MP4 family now defaults to H.264 when an outside H.264 encoder is built in; the PSP
    // and these containers are written with MPEG-4 Part 2 unless -vcodec asks otherwise.
    for (std::string_view name : {"psp", "mp4", "mov"}) {
        if (format == name && library_default == AV_CODEC_ID_H264)
            return AV_CODEC_ID_MPEG4;
    }
    return library_default;
}

AVPixelFormat encoder_pixel_format(AVCodecID codec, AVPixelFormat requested) {
    // The players of H.264 and MPEG-4 Part 2 take 4:2:0 only: the encoders would keep a 4:2:2
    // or 4:4:4 source's chroma (and H.264 then refuses every profile a player has).
    if (codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_MPEG4)
        return AV_PIX_FMT_YUV420P;
    // The JPEG encoder takes full-range pictures under their own names now.
    if (codec == AV_CODEC_ID_MJPEG) {
        switch (requested) {
        case AV_PIX_FMT_YUV420P:
            return AV_PIX_FMT_YUVJ420P;
        case AV_PIX_FMT_YUV422P:
            return AV_PIX_FMT_YUVJ422P;
        case AV_PIX_FMT_YUV444P:
            return AV_PIX_FMT_YUVJ444P;
        default:
            break;
        }
    }
    return requested;
}

} // namespace engine
