// Names that changed in the media libraries since this command line was laid down. Every
// mapping from an old name or field to what the library offers now lives in
// library_names.cpp, with a note on each.
#pragma once

#include <string>
#include <string_view>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/pixfmt.h>
}

namespace engine {

// The library's name of a container format given on the command line ("-f").
std::string library_format_name(std::string_view name);

// The library's name of a codec given with -vcodec or -acodec.
std::string library_codec_name(std::string_view name);

// True for the image formats that -img accepts. The library has no separate image formats
// any more; the name is checked against the old list and kept.
bool is_image_format(std::string_view name);

// The default video codec of an output format: the library's, except where it now prefers
// an outside encoder over the one these formats were made for.
AVCodecID default_video_codec(std::string_view format, AVCodecID library_default);

// The pixel format an encoder is given for `requested`: the library's name for the same picture
// where it changed, 4:2:0 for the codecs whose players take nothing else.
AVPixelFormat encoder_pixel_format(AVCodecID codec, AVPixelFormat requested);

} // namespace engine
