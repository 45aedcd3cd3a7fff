// Handlers of the options about the picture: rate, size with the aspect fix, aspect ratio,
// pixel format, crop and pad bands, pad colour.
#include "engine/engine_failure.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/option_handlers.h"
#include "engine/settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

extern "C" {
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/rational.h>
}

namespace engine {

namespace {

// Clears the lowest bit: 7 becomes 6, and -3 becomes -4.
int even_down(int value) {
    return value & ~1;
}

// The display shape of the current picture: its stored size times its pixel shape (square
// when unknown).
AVRational picture_shape(const Settings& s) {
    // For example, 720×576 with a sample aspect of 16/15 gives 11520/8640, which reduces to 4/3.
    AVRational sar = s.picture_sample_aspect;
    if (sar.num <= 0 || sar.den <= 0)
        sar = {1, 1};
    AVRational shape;
    av_reduce(&shape.num, &shape.den, static_cast<int64_t>(s.frame_width) * sar.num,
              static_cast<int64_t>(s.frame_height) * sar.den, INT_MAX);
    return shape;
}

// The display shape of the whole output frame: the "-aspect" ratio when one is in force,
// else the frame's stored size.
AVRational frame_shape(const Settings& s, int width, int height) {
    // The float ratio is turned back into a fraction with terms up to 255; for example, 1.7778
    // becomes 16/9.
    if (s.aspect_given && s.frame_aspect_ratio > 0)
        return av_d2q(s.frame_aspect_ratio, 255);
    return {width, height};
}

// Truncated thousandths, so 4/3 gives 1333 and 16/9 gives 1777; shapes equal to three places count
// as equal.
int64_t shape_per_mille(AVRational shape) {
    return static_cast<int64_t>(shape.num) * 1000 / shape.den;
}

enum class Report { Always, IfChanged };

// Fits the picture, as it is displayed, inside the requested frame as it is displayed; the
// bands fill the rest.
void apply_fit(Settings& s, Report report) {
    // fit holds the requested size, the picture shape and the bands in force when the size was
    // given. Each application starts from these, so repeated fits do not compound.
    const PictureFit& fit = s.fit;
    const int before[] = {s.frame_width, s.frame_height, s.pad_top,
                          s.pad_bottom,  s.pad_left,     s.pad_right};
    s.frame_width = fit.width;
    s.frame_height = fit.height;
    s.pad_top = fit.pad_top;
    s.pad_bottom = fit.pad_bottom;
    s.pad_left = fit.pad_left;
    s.pad_right = fit.pad_right;
    AVRational picture = fit.shape, frame = frame_shape(s, fit.width, fit.height);
    int64_t old_shape = shape_per_mille(picture), new_shape = shape_per_mille(frame);
    if (new_shape == old_shape)
        return;
    // A frame narrower than the picture keeps the full width and puts bands above and below. For
    // example, a 720×576 fit with picture 16/9 and frame 4/3 gives a height of 576×4×9/(3×16) =
    // 432 and 72-pixel bands at top and bottom.
    bool narrower = new_shape < old_shape;
    if (narrower) {
        // Full width; the height in the frame's own pixels is H x frame shape / picture shape.
        int64_t height = static_cast<int64_t>(fit.height) * frame.num * picture.den /
                         (static_cast<int64_t>(frame.den) * picture.num);
        // At least 2 rows, even.
        s.frame_height = std::max(even_down(static_cast<int>(height)), 2);
        int total = fit.height - s.frame_height;
        s.pad_top = even_down(total / 2);
        // The bottom band takes the remainder, so top + height + bottom equals the requested
        // height; bands given earlier are replaced.
        s.pad_bottom = total - s.pad_top;
        s.pad_left = s.pad_right = 0;
    } else {
        // A wider frame keeps the full height and puts bands at the sides. For example, 1024×576
        // with picture 4/3 and frame 16/9 gives 1024×4×9/(3×16) = 768 and 128-pixel side bands.
        int64_t width = static_cast<int64_t>(fit.width) * picture.num * frame.den /
                        (static_cast<int64_t>(picture.den) * frame.num);
        s.frame_width = std::max(even_down(static_cast<int>(width)), 2);
        int total = fit.width - s.frame_width;
        s.pad_left = even_down(total / 2);
        s.pad_right = total - s.pad_left;
        s.pad_top = s.pad_bottom = 0;
    }
    const int after[] = {s.frame_width, s.frame_height, s.pad_top,
                         s.pad_bottom,  s.pad_left,     s.pad_right};
    // In IfChanged mode, a refit that lands on the same size and bands prints nothing.
    if (report == Report::IfChanged && std::equal(std::begin(before), std::end(before), after))
        return;
    if (narrower)
        message("Frame width = %d , Frame height = %d ,pad top = %d ,pad bottom = %d\n",
                s.frame_width, s.frame_height, s.pad_top, s.pad_bottom);
    else
        message("Frame width = %d , height = %d\n", s.frame_width, s.frame_height);
}

enum class Side { Top, Bottom, Left, Right };

// The word is picked by the enum's order: top, bottom, left, right.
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
    s.fit.width = 0;
}

// Pads must be even and non-negative but are not checked against the frame size; like crops, they
// cancel any pending fit.
void set_pad(Side side, const char* arg) {
    Settings& s = settings();
    int* targets[] = {&s.pad_top, &s.pad_bottom, &s.pad_left, &s.pad_right};
    int value = leading_int(arg);
    *targets[static_cast<int>(side)] = value;
    if (value < 0)
        fatal("A>Incorrect %s pad size\n", side_word(side, false));
    if (value % 2 != 0)
        fatal("A>%s pad size must be a multiple of 2\n", side_word(side, true));
    s.fit.width = 0;
}

} // namespace

// A bad rate only warns, and the previous rate stays in force.
void opt_frame_rate(const char* arg) {
    AVRational rate;
    if (av_parse_video_rate(&rate, arg) < 0 || rate.num <= 0 || rate.den <= 0) {
        message("A>Incorrect frame rate\n");
        return;
    }
    settings().frame_rate = rate;
}

// Both sides must be even. Without a previous size, with a zero height, or with fix_aspect off,
// the size is taken as given. Otherwise the current picture shape is fitted inside it with bands.
void opt_frame_size(const char* arg) {
    Settings& s = settings();
    int width = 0, height = 0;
    if (av_parse_video_size(&width, &height, arg) < 0)
        fatal("A>Incorrect frame size\n");
    if (width % 2 != 0 || height % 2 != 0)
        fatal("A>Frame size must be a multiple of 2\n");
    if (s.frame_height == 0 || s.frame_width == 0 || height == 0 || !s.fix_aspect) {
        s.frame_width = width;
        s.frame_height = height;
        s.picture_sample_aspect = {0, 1};
        s.fit.width = 0;
        return;
    }
    // picture_shape is read before the sample aspect is cleared, because it uses that sample
    // aspect.
    s.fit = {width, height, picture_shape(s), s.pad_top, s.pad_bottom, s.pad_left, s.pad_right};
    s.picture_sample_aspect = {0, 1};
    apply_fit(s, Report::Always);
}

// Accepts "x:y" with positive integers (for example, 16:9 gives 1.7778) or a plain number. Only a
// result of zero or NaN is rejected, and an invalid "x:y" leaves zero.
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
    Settings& s = settings();
    s.frame_aspect_ratio = static_cast<float>(ratio);
    s.aspect_given = 1;
    // A fitted size given before the ratio is fitted again to the frame's new shape.
    if (s.fit.width > 0)
        apply_fit(s, Report::IfChanged);
}

// An unknown name yields AV_PIX_FMT_NONE, which is stored as is.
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
    // Hex RRGGBB is turned into 8-bit YUV in fixed point with weights over 1024. The Y weights sum
    // to 1024, so white gives 255. For example, FF0000 gives Y 76, U 85, V 255, with an arithmetic
    // shift on the negative U sum.
    unsigned long rgb = strtoul(arg, nullptr, 16);
    int r = static_cast<int>((rgb >> 16) & 0xff);
    int g = static_cast<int>((rgb >> 8) & 0xff);
    int b = static_cast<int>(rgb & 0xff);
    s.pad_color_y = (306 * r + 601 * g + 117 * b + 512) >> 10;
    s.pad_color_u = ((512 * b - 339 * g - 173 * r + 511) >> 10) + 128;
    s.pad_color_v = ((512 * r - 429 * g - 83 * b + 511) >> 10) + 128;
}

} // namespace engine
