#pragma once

#include "converter/video_edit/audio_track_writer.h"
#include "converter/video_edit/clip_source.h"
#include "converter/video_edit/video_track_writer.h"
#include "converter/video_edit/write_settings.h"

#include <memory>
#include <string>

// Writes a time range of a clip to a new AVI or MPEG file a bounded piece at a time, so the
// caller can handle window events between the pieces.
class CRangeWriter : private IClipFrameSink {
public:
    CRangeWriter(std::unique_ptr<CClipSource> source, double begin, double end);
    ~CRangeWriter();
    CRangeWriter(const CRangeWriter&) = delete;
    CRangeWriter& operator=(const CRangeWriter&) = delete;

    // Creates `path` (its extension chooses the container) with its header written.
    bool Open(const std::string& path, const WriteSettings& settings, EncoderChoice encoders,
              std::string& error);

    enum class StepResult { Running, Finished, Failed };
    // Decodes and codes about `kPicturesPerStep` output pictures. Finished or Failed once the
    // file is closed; Failed leaves the reason in Error().
    StepResult Step();
    // Ends the file where it stands: drains the encoders and writes the trailer, so what is
    // written plays. False when that fails.
    bool Close();

    double Position() const; // seconds of the range written
    double Length() const { return end_ - begin_; }
    const std::string& Error() const { return error_; }

    static constexpr int kPicturesPerStep = 8;

private:
    bool OnVideoFrame(const AVFrame* frame, double seconds) override;
    bool OnAudioFrame(const AVFrame* frame, double seconds) override;
    bool TracksDone() const;

    std::unique_ptr<CClipSource> source_;
    double begin_;
    double end_;
    AVFormatContext* output_ = nullptr;
    CVideoTrackWriter video_;
    std::unique_ptr<CAudioTrackWriter> audio_;
    bool headerWritten_ = false;
    bool closed_ = false;
    std::string error_;
};
