/*
 * Describes a media file's container and each stream through FFmpeg, then reads every packet to
 * count frames and find each stream's start, duration and peak bit rate. probeMedia opens and
 * probes the file and fills one StreamInfo per stream from its codec parameters. demuxToEnd then
 * builds one Extent per stream index and writes the totals back into info.streams. This relies on
 * each StreamInfo's index matching its stream's position. MediaInfo::count and MediaInfo::stream
 * select streams by kind.
 */
#include "tests/support/media_probe.h"

#include "tests/support/decoded_stream.h"

#include <algorithm>
#include <limits>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/pixdesc.h>
}

namespace testsupport {

namespace {

StreamKind kindOf(AVMediaType type) {
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return StreamKind::Video;
    case AVMEDIA_TYPE_AUDIO:
        return StreamKind::Audio;
    case AVMEDIA_TYPE_SUBTITLE:
        return StreamKind::Subtitle;
    case AVMEDIA_TYPE_DATA:
        return StreamKind::Data;
    default:
        return StreamKind::Other;
    }
}

// An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
// steps through them; with duplicate keys the later value wins.
std::map<std::string, std::string> tagsOf(const AVDictionary* dictionary) {
    std::map<std::string, std::string> tags;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        tags[entry->key] = entry->value;
    return tags;
}

// The lowest byte becomes the first character, so bytes 'a', 'b', 'c', 'd' from low to high give
// "abcd"; a zero tag gives an empty string.
std::string fourcc(uint32_t tag) {
    if (tag == 0)
        return {};
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((tag >> (8 * i)) & 0xff);
    return text;
}

StreamInfo describeStream(const AVStream* st) {
    const AVCodecParameters* par = st->codecpar;
    StreamInfo info;
    info.index = st->index;
    info.id = st->id;
    info.kind = kindOf(par->codec_type);
    info.codec = avcodec_get_name(par->codec_id);
    info.codecTag = fourcc(par->codec_tag);
    info.width = par->width;
    info.height = par->height;
    // Takes the average frame rate when it is known, otherwise the r_frame_rate; a zero
    // denominator gives 0.
    AVRational rate = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
    info.frameRate = rate.den ? av_q2d(rate) : 0;
    // The format field is named as a pixel format only for video, since other kinds store a
    // different format there.
    if (const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(par->format));
        format && par->codec_type == AVMEDIA_TYPE_VIDEO)
        info.pixelFormat = format;
    // Profile and level are set only when the codec reports them.
    if (par->profile != FF_PROFILE_UNKNOWN)
        info.profile = par->profile;
    if (par->level != FF_LEVEL_UNKNOWN)
        info.level = par->level;
    // Taken from the codec parameters when they give one, otherwise from the stream; an unknown
    // ratio is stored as 0.
    AVRational sar =
        par->sample_aspect_ratio.num ? par->sample_aspect_ratio : st->sample_aspect_ratio;
    info.sampleAspect = sar.num && sar.den ? av_q2d(sar) : 0;
    info.sampleRate = par->sample_rate;
    info.channels = par->ch_layout.nb_channels;
    info.metadata = tagsOf(st->metadata);
    if (auto language = info.metadata.find("language"); language != info.metadata.end())
        info.language = language->second;
    return info;
}

// First timestamp and end of the last packet of one stream, in its time base.
struct Extent {
    // The start values lose to any real timestamp, so end > first holds only once a timed packet
    // was seen.
    int64_t first = std::numeric_limits<int64_t>::max();
    int64_t end = std::numeric_limits<int64_t>::min();
    int64_t packets = 0;
    int64_t summed = 0; // packet durations added up, for streams with sparse timestamps
    std::vector<std::pair<double, int64_t>> sizes; // decoding time (s) and bits of each packet
};

// The most bits of packets whose decoding times lie within one second of each other.
int64_t peakBitsPerSecond(std::vector<std::pair<double, int64_t>> sizes) {
    // Sorted by time, the window drops packets from the front while they lie 1 s or more before
    // the newest one. Packets of 100 bits at 0.0, 0.5, 0.9 and 1.2 s give a window of 400 at 1.2,
    // which drops to 300 once the 0.0 packet is removed; the peak is 300.
    std::sort(sizes.begin(), sizes.end());
    int64_t peak = 0, window = 0;
    std::size_t first = 0;
    for (std::size_t last = 0; last < sizes.size(); ++last) {
        window += sizes[last].second;
        while (sizes[last].first - sizes[first].first >= 1.0 - 1e-9)
            window -= sizes[first++].second;
        peak = std::max(peak, window);
    }
    return peak;
}

void addPacket(Extent& extent, const AVPacket* packet, const AVStream* st) {
    ++extent.packets;
    // Negative durations add nothing to the sum.
    extent.summed += std::max<int64_t>(packet->duration, 0);
    // The bit-rate sample is placed at the decoding time, falling back to the presentation time;
    // packets with neither are left out of it.
    if (int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        dts != AV_NOPTS_VALUE)
        extent.sizes.emplace_back(dts * av_q2d(st->time_base), int64_t{packet->size} * 8);
    // The extent uses the presentation time first, unlike the bit-rate sample, and untimed packets
    // count only as frames.
    int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (ts == AV_NOPTS_VALUE)
        return;
    int64_t duration = packet->duration;
    // A video packet without a duration is given one frame: at 25 fps with a 1/90000 time base,
    // that is 3600 ticks.
    if (duration <= 0 && st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        st->avg_frame_rate.num > 0)
        duration = av_rescale_q(1, av_inv_q(st->avg_frame_rate), st->time_base);
    extent.first = std::min(extent.first, ts);
    extent.end = std::max(extent.end, ts + duration);
}

void demuxToEnd(AVFormatContext* input, MediaInfo& info) {
    std::vector<Extent> extents(input->nb_streams);
    AVPacket* packet = av_packet_alloc();
    // Reading ends at the end of the file or at the first read error; when the packet cannot be
    // allocated, every count stays zero.
    while (packet && av_read_frame(input, packet) >= 0) {
        // Packets of streams beyond those counted when the vector was sized are ignored.
        if (packet->stream_index < static_cast<int>(extents.size()))
            addPacket(extents[packet->stream_index], packet, input->streams[packet->stream_index]);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    for (auto& s : info.streams) {
        const Extent& e = extents[s.index];
        s.frameCount = e.packets;
        s.peakBitsPerSecond = peakBitsPerSecond(e.sizes);
        // Streams without timed packets keep their start time and duration unset.
        if (e.end > e.first) {
            AVRational tb = input->streams[s.index]->time_base;
            s.startTime = e.first * av_q2d(tb);
            // Takes the larger of the timestamp span and the summed durations: a span of 9.5 s
            // with durations adding up to 10 s gives 10 s.
            s.duration = std::max(e.end - e.first, e.summed) * av_q2d(tb);
        }
    }
}

} // namespace

int MediaInfo::count(StreamKind kind) const {
    return static_cast<int>(
        std::count_if(streams.begin(), streams.end(), [&](auto& s) { return s.kind == kind; }));
}

// n counts down only on streams of the kind, so n = 0 returns the first one; nullptr when there
// are fewer.
const StreamInfo* MediaInfo::stream(StreamKind kind, int n) const {
    for (const auto& s : streams)
        if (s.kind == kind && n-- == 0)
            return &s;
    return nullptr;
}

MediaInfo probeMedia(const std::string& path) {
    MediaInfo info;
    AVFormatContext* input = nullptr;
    int result = avformat_open_input(&input, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        info.error = path + ": " + avErrorText(result);
        return info;
    }
    if ((result = avformat_find_stream_info(input, nullptr)) < 0) {
        info.error = path + ": " + avErrorText(result);
        // avformat_open_input frees the context itself when it fails, but after a successful open
        // the context must be closed here.
        avformat_close_input(&input);
        return info;
    }
    info.container = input->iformat->name;
    // The container duration is in AV_TIME_BASE units and is converted to seconds; an unknown or
    // non-positive one becomes 0.
    info.duration = input->duration > 0 ? input->duration / double(AV_TIME_BASE) : 0;
    info.bitRate = input->bit_rate;
    info.metadata = tagsOf(input->metadata);
    for (unsigned i = 0; i < input->nb_streams; ++i)
        info.streams.push_back(describeStream(input->streams[i]));
    demuxToEnd(input, info);
    avformat_close_input(&input);
    // ok only says that opening and probing worked; a read error during demuxToEnd just ends the
    // packet pass early.
    info.ok = true;
    return info;
}

const char* kindName(StreamKind kind) {
    switch (kind) {
    case StreamKind::Video:
        return "video";
    case StreamKind::Audio:
        return "audio";
    case StreamKind::Subtitle:
        return "subtitle";
    case StreamKind::Data:
        return "data";
    default:
        return "other";
    }
}

} // namespace testsupport
