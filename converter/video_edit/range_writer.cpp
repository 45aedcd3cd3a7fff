/*
 * Writes the begin–end range of a clip to a new file. Open creates the container, the video writer
 * and, when the source has sound, an audio writer, writes the header and seeks to the beginning.
 * Step then reads a bounded batch of packets with the writer as the frame sink, so the caller can
 * call it over and over, and Close drains both tracks and writes the trailer. closed_ and error_
 * hold the outcome: once closed, Step and Close only report it.
 */
#include "converter/video_edit/range_writer.h"

#include "converter/video_edit/library_error.h"

#include <algorithm>
#include <cstdio>

CRangeWriter::CRangeWriter(std::unique_ptr<CClipSource> source, double begin, double end)
    : source_(std::move(source)), begin_(begin), end_(end) {}

CRangeWriter::~CRangeWriter() {
    // Finishes the file when it was opened but not closed; after a failed Open, Close returns at
    // once.
    Close();
    avformat_free_context(output_);
}

bool CRangeWriter::Open(const std::string& path, const WriteSettings& settings,
                        EncoderChoice encoders, std::string& error) {
    int code = avformat_alloc_output_context2(&output_, nullptr, nullptr, path.c_str());
    if (code < 0) {
        error = "cannot write " + path + ": " + LibraryErrorText(code);
        closed_ = true;
        return false;
    }
    if (!video_.Open(output_, encoders.video, settings, source_->VideoFrameRate(), error))
        return closed_ = true, false;
    if (source_->AudioDecoder()) {
        audio_ = std::make_unique<CAudioTrackWriter>();
        if (!audio_->Open(output_, encoders.audio, source_->AudioDecoder(), error))
            return closed_ = true, false;
    }
    // The file is opened only after all streams exist, since the header records them.
    code = avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (code >= 0)
        code = avformat_write_header(output_, nullptr);
    if (code < 0) {
        error = "cannot write " + path + ": " + LibraryErrorText(code);
        closed_ = true;
        // A file that was created but got no header is closed and deleted.
        if (output_->pb) {
            avio_closep(&output_->pb);
            std::remove(path.c_str());
        }
        return false;
    }
    headerWritten_ = true;
    // Seeks only after the header, so reading starts at the range's beginning.
    source_->SeekTo(begin_);
    return true;
}

CRangeWriter::StepResult CRangeWriter::Step() {
    if (closed_)
        return error_.empty() ? StepResult::Finished : StepResult::Failed;
    // Bounded by packets too, for stretches that hold only sound.
    int64_t until = video_.Pictures() + kPicturesPerStep;
    // Stops after kPicturesPerStep more pictures, or after four times that many packets.
    for (int packets = 0; packets < 4 * kPicturesPerStep && video_.Pictures() < until; ++packets) {
        CClipSource::ReadResult read = source_->ReadNext(*this);
        if (read == CClipSource::ReadResult::Failed) {
            Close();
            return StepResult::Failed;
        }
        // Once both tracks have reached the range's end, the rest of the file is not read.
        if (read == CClipSource::ReadResult::End || TracksDone())
            return Close() ? StepResult::Finished : StepResult::Failed;
    }
    return StepResult::Running;
}

bool CRangeWriter::Close() {
    if (closed_)
        return error_.empty();
    closed_ = true;
    std::string error;
    // Audio is finished only when the video finished without error; error_ keeps the first error.
    bool drained = video_.Finish(Length(), error) && (!audio_ || audio_->Finish(error));
    if (!drained && error_.empty())
        error_ = error;
    int code = av_write_trailer(output_);
    if (code < 0 && error_.empty())
        error_ = "cannot finish " + std::string(output_->url) + ": " + LibraryErrorText(code);
    // The file is closed even after an earlier error.
    code = avio_closep(&output_->pb);
    if (code < 0 && error_.empty())
        error_ = "cannot finish " + std::string(output_->url) + ": " + LibraryErrorText(code);
    return error_.empty();
}

double CRangeWriter::Position() const {
    // Clamped so progress never goes past the range's length.
    return std::min(video_.Position(), Length());
}

bool CRangeWriter::OnVideoFrame(const AVFrame* frame, double seconds) {
    // Times become relative to the range's beginning, as the writers expect.
    return video_.Push(frame, seconds - begin_, Length(), error_);
}

bool CRangeWriter::OnAudioFrame(const AVFrame* frame, double seconds) {
    return audio_->Push(frame, seconds - begin_, Length(), error_);
}

bool CRangeWriter::TracksDone() const {
    return video_.Done() && (!audio_ || audio_->Done());
}
