// Decoding one title of a disc from any position: its pictures in presentation order with
// their title times, the chosen subtitle drawn into them, and the chosen audio track laid on
// a 48 kHz stereo timeline. Shared by the DVD source and the preview.
#pragma once

#include "disc/audio_timeline.h"
#include "disc/dvd_disc.h"
#include "disc/subtitle_queue.h"
#include "disc/time_continuity.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

struct AVFormatContext;
struct AVStream;
struct AVFrame;
struct SwrContext;
class CTitleStream;

class CTitleDecoder {
public:
    CTitleDecoder();
    ~CTitleDecoder();
    CTitleDecoder(const CTitleDecoder&) = delete;
    CTitleDecoder& operator=(const CTitleDecoder&) = delete;

    // Prepares title `titleIndex` of title set `titleSetIndex` (0-based) with audio track
    // `audioTrack` (0-based; none when the title has no such track) and `subtitle` (0 none,
    // n = stream n-1). False when the title does not exist or has no cells.
    bool Open(const CDvdDisc& disc, int titleSetIndex, int titleIndex, int audioTrack,
              int subtitle);
    void Close();

    // Positions decoding so that the next picture is the one showing at `seconds`; false when
    // that is outside the title.
    bool Seek(double seconds);

    // The next picture (YUV 4:2:0) and its title time; false at the end of the title.
    bool NextPicture(AVFrame* picture, double* time);

    // Reads ahead until the sound up to timeline frame `frame` is decoded (or the title ends),
    // so that pictures and their sound can be taken together.
    void DecodeAudioUntil(int64_t frame);

    // True when the title's stream broke off at a sector that could not be read: what
    // NextPicture and the sound delivered then ended early.
    bool ReadFailed() const;

    CAudioTimeline& Audio() { return m_audio; }
    const DvdTitle& Title() const { return *m_title; }
    bool HasAudio() const { return m_audioId != 0; }
    // Picture size and pixel aspect of the title's video, known after the first picture. The
    // pixel aspect stretches the whole stored picture to the title's display aspect: 4:3 or
    // 16:9 from the title set's tables, or from the pictures' own headers where the tables'
    // code is reserved. A 16:9 title is the whole anamorphic picture, whatever its tables
    // allow a player to show on a 4:3 screen.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    AVRational SampleAspect() const;
    double FrameDuration() const { return m_frameDuration; }

private:
    struct PendingPicture {
        AVFrame* frame;
        double time;
    };

    uint32_t vobuBefore(size_t cell, double seconds);
    bool openDemuxer(size_t cell, uint32_t sector);
    bool readPacket();
    void readOrEnd();
    void queueVideoPacket();
    void decodeQueuedVideo();
    AVCodecContext* decoderFor(AVCodecContext*& context, const AVStream& stream);
    void decodeVideo(const AVPacket* packet);
    void decodeAudio(const AVPacket* packet);
    void decodeSubtitle(const AVPacket* packet);
    void putAudio(const AVFrame& frame);
    void clearPending();
    bool subtitleMayBeUnread() const;
    bool readAheadFull() const;

    dvd_reader_s* m_reader = nullptr;
    const DvdTitle* m_title = nullptr;
    std::unique_ptr<CTitleStream> m_stream;
    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audioDecoder = nullptr;
    AVCodecContext* m_subtitleDecoder = nullptr;
    AVFrame* m_decoded = nullptr;
    SwrContext* m_resampler = nullptr;
    std::vector<int16_t> m_resampled;
    int m_audioId = 0;
    int m_subtitleId = 0;
    bool m_ended = false;   // the stream has no more packets
    bool m_drained = false; // and the video decoder has given its last picture
    double m_skipBefore = 0;
    int64_t m_picturesFrom = 0; // stream offset where pictures and sound are read from
    double m_frameDuration = 1.0 / 25;
    CTimeContinuity m_videoTimes;
    CTimeContinuity m_audioTimes;
    int64_t m_lastPosition = 0; // of the last packet read
    double m_readTime = 0;      // title time of the last packet read
    int m_width = 720;
    int m_height = 576;
    AVRational m_streamAspect{0, 1}; // the pixel aspect the pictures' headers give
    // Video is read ahead compressed and decoded only when its pictures are due, so that a
    // picture is used while it is still in the processor's cache.
    std::deque<AVPacket*> m_videoPackets;
    std::vector<AVPacket*> m_sparePackets;
    std::deque<PendingPicture> m_pending;
    std::vector<AVFrame*> m_spareFrames;
    CAudioTimeline m_audio;
    CSubtitleQueue m_subtitles;
};
