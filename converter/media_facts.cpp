#include "converter/media_facts.h"

#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace {

constexpr double kHighestRealRate = 240;

class OpenedFile {
public:
    explicit OpenedFile(const std::string& path) {
        if (avformat_open_input(&m_context, path.c_str(), nullptr, nullptr) < 0)
            m_context = nullptr;
        else if (avformat_find_stream_info(m_context, nullptr) < 0)
            avformat_close_input(&m_context);
    }
    ~OpenedFile() { avformat_close_input(&m_context); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    AVFormatContext* get() const { return m_context; }
    // The first stream of a kind, or nullptr.
    const AVStream* First(AVMediaType type) const {
        int index = av_find_best_stream(m_context, type, -1, -1, nullptr, 0);
        return index < 0 ? nullptr : m_context->streams[index];
    }

private:
    AVFormatContext* m_context = nullptr;
};

double Rate(AVRational rate) {
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// The pictures per second of a stream: its base rate, unless that is a container's clock tick
// (1000 for ASF and FLV) or many times its average rate.
double PictureRate(const AVStream* stream) {
    double real = Rate(stream->r_frame_rate);
    double average = Rate(stream->avg_frame_rate);
    if (average > 0 && (real > 2 * average || real > kHighestRealRate))
        return average;
    return real > kHighestRealRate ? 0 : real;
}

// A still picture (the PSP's thumbnail) read as a one-picture stream.
bool IsPicture(const AVFormatContext* context) {
    std::string_view name = context->iformat->name;
    return name.find("image2") != std::string_view::npos || name.ends_with("_pipe");
}

} // namespace

SourceFacts ReadSourceFacts(const std::string& path) {
    SourceFacts facts;
    OpenedFile file(path);
    if (!file.get())
        return facts;
    facts.known = true;
    const AVStream* video = file.First(AVMEDIA_TYPE_VIDEO);
    // A cover picture beside a song is no movie.
    facts.hasVideo = video && !(video->disposition & AV_DISPOSITION_ATTACHED_PIC);
    facts.hasAudio = file.First(AVMEDIA_TYPE_AUDIO) != nullptr;
    if (facts.hasVideo)
        facts.frameRate = PictureRate(video);
    return facts;
}

std::optional<OutputFacts> ReadOutputFacts(const std::string& path) {
    OpenedFile file(path);
    if (!file.get() || IsPicture(file.get()))
        return std::nullopt;
    OutputFacts facts;
    if (const AVStream* video = file.First(AVMEDIA_TYPE_VIDEO)) {
        facts.hasVideo = true;
        facts.frameRate = PictureRate(video);
        facts.width = video->codecpar->width;
        facts.height = video->codecpar->height;
        const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(video->codecpar->format));
        facts.pixelFormat = name ? name : "";
    }
    if (const AVStream* audio = file.First(AVMEDIA_TYPE_AUDIO)) {
        facts.hasAudio = true;
        facts.audioCodec = avcodec_get_name(audio->codecpar->codec_id);
    }
    return facts;
}
