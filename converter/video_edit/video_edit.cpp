/*
 * Implements the video control by holding at most one loaded clip and range, then handing that
 * clip to a CRangeWriter (Write, then Step until it returns false) or to a CClipPlayer (Run, then
 * PlayStep). The clip is moved into whichever takes it, so a second write or run needs LoadRange
 * or CompleteRange again. Failures from loading, writing and playing all land in error_.
 */
#include "converter/video_edit/video_edit.h"

#include <algorithm>
#include <cstdio>

CVideoEdit::CVideoEdit()
    : videoCompressors_(CCompressorCollection::Video()),
      audioCompressors_(CCompressorCollection::Audio()) {}

CVideoEdit::~CVideoEdit() = default; // an unfinished file is closed by its writer

bool CVideoEdit::OpenThroughRunner(CClipSource& clip, const std::string& path, bool withDecoders,
                                   std::string& error) const {
    bool opened = false;
    // opened is read once the runner returns, so the runner must have run the work by then; if it
    // never runs it, the open counts as failed.
    const auto open = [&] {
        opened = withDecoders ? clip.Open(path, error) : clip.OpenFile(path, error);
    };
    if (blockingRunner_)
        blockingRunner_(open);
    else
        open();
    return opened;
}

double CVideoEdit::Duration(const std::string& path) const {
    double seconds = 0;
    std::string error;
    // Probe sets seconds to 0 before trying, so a file that cannot be opened yields 0 and its
    // reason is dropped.
    Probe(path, seconds, error);
    return seconds;
}

bool CVideoEdit::Probe(const std::string& path, double& seconds, std::string& error) const {
    // Opened without decoders and destroyed on return; only the length is kept.
    CClipSource clip;
    seconds = 0;
    if (!OpenThroughRunner(clip, path, false, error))
        return false;
    seconds = clip.Duration();
    return true;
}

void CVideoEdit::Reset() {
    Stop();
    clip_.reset();
    settings_ = WriteSettings();
    error_.clear();
}

bool CVideoEdit::LoadRange(const std::string& path, double begin, double end, bool) {
    // The old clip is dropped first, so a failed load leaves nothing loaded and error_ holds the
    // reason.
    clip_.reset();
    error_.clear();
    auto clip = std::make_unique<CClipSource>();
    std::string error;
    const bool opened = OpenThroughRunner(*clip, path, true, error);
    error_ = error;
    if (!opened)
        return false;
    clip_ = std::move(clip);
    return SetRange(begin, end);
}

bool CVideoEdit::CompleteRange(const std::string& path, double begin, double end) {
    // Reuses the loaded clip only when the path string matches exactly; any other path reopens the
    // file.
    if (clip_ && clip_->Path() == path)
        return SetRange(begin, end);
    return LoadRange(path, begin, end, true);
}

// Takes begin .. end of the loaded clip, cut to its length; an empty range unloads it.
bool CVideoEdit::SetRange(double begin, double end) {
    // Example: duration 10, begin -2, end 15 gives 0 .. 10. A duration of 0 leaves end as given.
    // Begin 5 with end 5 is empty.
    double length = clip_->Duration();
    begin_ = std::max(begin, 0.0);
    end_ = length > 0 ? std::min(end, length) : end;
    if (end_ > begin_)
        return true;
    error_ = "the range of " + clip_->Path() + " holds nothing to write";
    clip_.reset();
    return false;
}

bool CVideoEdit::Write(const std::string& path) {
    // Stop closes any write in progress and ends playing before a new write starts.
    Stop();
    if (!clip_) {
        if (error_.empty())
            error_ = "no clip is loaded";
        return false;
    }
    // The writer takes the clip: a second write needs the range loaded again.
    auto writer = std::make_unique<CRangeWriter>(std::move(clip_), begin_, end_);
    // Cleared only here, so a load failure still explains a missing clip above. If Open fails, the
    // writer is destroyed along with the clip.
    error_.clear();
    if (!writer->Open(path, settings_, Encoders(), error_))
        return false;
    writer_ = std::move(writer);
    return true;
}

bool CVideoEdit::Step() {
    // A handler calling Step back during its event only learns whether writing goes on; nothing is
    // stepped.
    if (!writer_ || raisingEvents_)
        return writer_ != nullptr;
    CRangeWriter::StepResult result = writer_->Step();
    // Read before FinishWriting, which destroys the writer.
    double position = writer_->Position();
    double length = writer_->Length();
    if (result != CRangeWriter::StepResult::Running)
        FinishWriting();
    // A handler may call Stop or Reset; nothing below touches the writer.
    raisingEvents_ = true;
    if (listener_) {
        // A finished or failed write reports the full length, so progress ends at 100%.
        listener_->OnWriteProgress(result == CRangeWriter::StepResult::Running ? position : length,
                                   length);
        if (result != CRangeWriter::StepResult::Running)
            listener_->OnWriteComplete();
    }
    raisingEvents_ = false;
    // A handler may have called Stop or Reset, so this reflects the state after the events.
    return writer_ != nullptr;
}

void CVideoEdit::Stop() {
    player_.reset();
    if (writer_) {
        // Close's result is ignored; FinishWriting takes any reason from the writer's Error.
        writer_->Close();
        FinishWriting();
    }
}

void CVideoEdit::FinishWriting() {
    if (!writer_->Error().empty())
        error_ = writer_->Error();
    writer_.reset();
}

EncoderChoice CVideoEdit::Encoders() const {
    EncoderChoice choice;
    // A disabled choice stays nullptr, leaving the encoder to the container.
    if (settings_.videoCompression)
        choice.video = videoCompressors_.Encoder(settings_.videoCompressor);
    if (settings_.audioCompression)
        choice.audio = audioCompressors_.Encoder(settings_.audioCompressor);
    return choice;
}

void CVideoEdit::SetPictureSink(IVideoPictureSink* sink, int boxWidth, int boxHeight) {
    pictureSink_ = sink;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
}

bool CVideoEdit::Run() {
    player_.reset();
    if (!clip_ || !pictureSink_) {
        if (error_.empty())
            error_ = clip_ ? "there is no picture to show in" : "no clip is loaded";
        return false;
    }
    // Saved because clip_ is null once the player takes it.
    const std::string path = clip_->Path();
    auto player = std::make_unique<CClipPlayer>(std::move(clip_), begin_, end_, *pictureSink_,
                                                boxWidth_, boxHeight_, *clock_, soundSink_);
    if (!player->ShowFirstPicture()) {
        error_ = path + " gives no picture in the range";
        return false;
    }
    player_ = std::move(player);
    if (listener_)
        listener_->OnClipStarted(player_->Position());
    return true;
}

void CVideoEdit::Pause() {
    if (player_)
        player_->Pause();
}

int CVideoEdit::PlayStep() {
    // With no player, -1, as for a paused or finished one.
    return player_ ? player_->Advance() : -1;
}
