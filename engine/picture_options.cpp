// Handlers of the options about the picture: rate, size with the aspect fix, aspect ratio,
// pixel format, crop and pad bands, pad colour.
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/option_handlers.h"
#include "engine/settings.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace engine {

namespace {

int even_down(int value) {
    return value & ~1;
}

// With -fixaspect, fits the current picture's shape into W x H with bands.
void fit_picture_with_bands(Settings& s, int width, int height) {
    int64_t w = s.frame_width, h = s.frame_height;
    int64_t old_shape = w * 1000 / h;
    int64_t new_shape = static_cast<int64_t>(width) * 1000 / height;
    if (new_shape < old_shape) {
        int picture_height = even_down(static_cast<int>(h * width / w));
        int total = height - picture_height;
        s.pad_top = even_down(total / 2);
        s.pad_bottom = total - s.pad_top;
        s.pad_left = s.pad_right = 0;
        s.frame_width = width;
        s.frame_height = picture_height;
        message("Frame width = %d , Frame height = %d ,pad top = %d ,pad bottom = %d\n", width,
                picture_height, s.pad_top, s.pad_bottom);
    } else {
        int picture_width = even_down(static_cast<int>(w * height / h));
        int total = width - picture_width;
        s.pad_left = even_down(total / 2);
        s.pad_right = total - s.pad_left;
        s.pad_top = s.pad_bottom = 0;
        s.frame_width = picture_width;
        s.frame_height = height;
        message("Frame width = %d , height = %d\n", picture_width, height);
    }
}

enum class Side { Top, Bottom, Left, Right };

const char* side_word(Side side, bool capital) {
    static const char* const lower[] = {"top", "bottom", "left", "right"};
    static const char* const upper[] = {"Top", "Bottom", "Left", "Right"};
    return (capital ? upper : lower)[static_cast<int>(side)];
}

void set_crop(Side side, const char* arg) {
    Settings& s = settings();
    int* targets[] = {&s.crop_top, &s.crop_bottom, &s.crop_left, &s.crop_right};
    int value = leading_int(arg);
    *targets[static_cast<int>(side)] = value;
    if (value < 0)
        fatal("A>Incorrect %s crop size\n", side_word(side, false));
    if (value % 2 != 0)
        fatal("A>%s crop size must be a multiple of 2\n", side_word(side, true));
    bool vertical = side == Side::Top || side == Side::Bottom;
    int& extent = vertical ? s.frame_height : s.frame_width;
    if (value >= extent)
        fatal("A>%s crop dimensions are outside the range of the original image.\n"
              "Remember to crop first and scale second.\n",
              vertical ? "Vertical" : "Horizontal");
    extent -= value;
}

void set_pad(Side side, const char* arg) {
    Settings& s = settings();
    int* targets[] = {&s.pad_top, &s.pad_bottom, &s.pad_left, &s.pad_right};
    int value = leading_int(arg);
    *targets[static_cast<int>(side)] = value;
    if (value < 0)
        fatal("A>Incorrect %s pad size\n", side_word(side, false));
    if (value % 2 != 0)
        fatal("A>%s pad size must be a multiple of 2\n", side_word(side, true));
}

} // namespace

void opt_frame_rate(const char* arg) {
    AVRational rate;
    if (av_parse_video_rate(&rate, arg) < 0 || rate.num <= 0 || rate.den <= 0) {
        message("A>Incorrect frame rate\n");
        return;
    }
    settings().frame_rate = rate;
}

void opt_frame_size(const char* arg) {
    Settings& s = settings();
    int width = 0, height = 0;
    if (av_parse_video_size(&width, &height, arg) < 0)
        fatal("A>Incorrect frame size\n");
    if (width % 2 != 0 || height % 2 != 0)
        fatal("A>Frame size must be a multiple of 2\n");
    if (s.frame_height == 0 || s.frame_width == 0 || height == 0 || !s.fix_aspect ||
        static_cast<int64_t>(width) * 1000 / height ==
            static_cast<int64_t>(s.frame_width) * 1000 / s.frame_height) {
        s.frame_width = width;
        s.frame_height = height;
        return;
    }
    fit_picture_with_bands(s, width, height);
}

void opt_frame_aspect_ratio(const char* arg) {
    double ratio = 0;
    const char* colon = strchr(arg, ':');
    if (colon) {
        char* end = nullptr;
        long x = strtol(arg, &end, 10);
        if (end == colon) {
            long y = strtol(colon + 1, nullptr, 10);
            if (x > 0 && y > 0)
                ratio = static_cast<double>(x) / static_cast<double>(y);
        }
    } else {
        ratio = strtod(arg, nullptr);
    }
    if (!(ratio > 0) && !(ratio < 0))
        fatal("A>Incorrect aspect ratio specification.\n");
    settings().frame_aspect_ratio = static_cast<float>(ratio);
}

void opt_frame_pix_fmt(const char* arg) {
    settings().frame_pix_fmt = av_get_pix_fmt(arg);
}

void opt_crop_top(const char* arg) {
    set_crop(Side::Top, arg);
}
void opt_crop_bottom(const char* arg) {
    set_crop(Side::Bottom, arg);
}
void opt_crop_left(const char* arg) {
    set_crop(Side::Left, arg);
}
void opt_crop_right(const char* arg) {
    set_crop(Side::Right, arg);
}
void opt_pad_top(const char* arg) {
    set_pad(Side::Top, arg);
}
void opt_pad_bottom(const char* arg) {
    set_pad(Side::Bottom, arg);
}
void opt_pad_left(const char* arg) {
    set_pad(Side::Left, arg);
}
void opt_pad_right(const char* arg) {
    set_pad(Side::Right, arg);
}

void opt_pad_color(const char* arg) {
    Settings& s = settings();
    unsigned long rgb = strtoul(arg, nullptr, 16);
    int r = static_cast<int>((rgb >> 16) & 0xff);
    int g = static_cast<int>((rgb >> 8) & 0xff);
    int b = static_cast<int>(rgb & 0xff);
    s.pad_color_y = (306 * r + 601 * g + 117 * b + 512) >> 10;
    s.pad_color_u = ((512 * b - 339 * g - 173 * r + 511) >> 10) + 128;
    s.pad_color_v = ((512 * r - 429 * g - 83 * b + 511) >> 10) + 128;
}

} // namespace engine
