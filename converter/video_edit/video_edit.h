#pragma once

#include "converter/video_edit/clip_player.h"
#include "converter/video_edit/compressor_collection.h"
#include "converter/video_edit/range_writer.h"
#include "converter/video_edit/video_edit_events.h"
#include "converter/video_edit/video_player.h"
#include "converter/video_edit/write_settings.h"
#include "platform/preview/clock.h"

#include <functional>
#include <memory>
#include <string>

// The video control: reports the length of files, loads a time range of a clip and either
// writes it to an AVI or MPEG file with the chosen compressors or shows it (the player side).
// Writing advances one bounded piece per Step(), playing one picture per PlayStep(), both
// called by the owner from its event loop; progress and completion reach the listener from
// inside Step(), the clip-started event from inside Run(). The members carry the dispatch
// numbers of video_edit_dispatch.h in their comments.
class CVideoEdit : public IVideoPlayer {
public:
    CVideoEdit();
    ~CVideoEdit() override;
    CVideoEdit(const CVideoEdit&) = delete;
    CVideoEdit& operator=(const CVideoEdit&) = delete;

    void SetListener(IVideoEditEvents* listener) { listener_ = listener; }
    // Opening a file (Duration, Probe, LoadRange) may block for a while. A runner given here
    // runs that work, and may run it on another thread while its window stays alive; the work
    // touches nothing but the file it opens. Without one it runs in the caller.
    using BlockingRunner = std::function<void(const std::function<void()>& work)>;
    void SetBlockingRunner(BlockingRunner runner) { blockingRunner_ = std::move(runner); }

    // 0x20: the length of `path` in seconds; 0 when it cannot be read.
    double Duration(const std::string& path) const override;
    // 0x20 with the reason: false, with `error` set, when the media library cannot open the
    // file; `seconds` is 0 when it does not tell its length.
    bool Probe(const std::string& path, double& seconds, std::string& error) const;
    // 0x2C: stops any writing, forgets the loaded clip and sets the properties back.
    void Reset() override;
    // 0x24: loads `begin` .. `end` seconds of `path`; false (see LastError) when the file
    // cannot be read, its video not decoded or the range is empty. `forPlayback` asks for
    // playback rather than a still preview; the writer does not use it.
    bool LoadRange(const std::string& path, double begin, double end, bool forPlayback) override;
    // 0x23: readies the loaded range (loading it when another is loaded); false as LoadRange.
    bool CompleteRange(const std::string& path, double begin, double end) override;
    // 0x1E: creates `path` (".avi" or ".mpg") and starts writing the loaded range to it.
    // False, with nothing left at `path`, when nothing is loaded or the file cannot be made.
    bool Write(const std::string& path);
    // Writes the next piece. Raises event 2 after it, or events 2 and 1 when the range is
    // done and the file closed; also when writing failed (LastError says why), so an owner
    // waiting for event 1 never waits for ever. False once there is nothing more to write.
    bool Step();
    // 0x2D: ends writing where it stands (the file is closed and plays; no completion event)
    // and ends playing.
    void Stop() override;

    // Where the player shows its pictures, fitted into a box of this size.
    void SetPictureSink(IVideoPictureSink* sink, int boxWidth, int boxHeight);
    // Where a playing clip's sound goes; none plays pictures only.
    void SetSoundSink(IVideoSoundSink* sink) { soundSink_ = sink; }
    // The clock playing paces its pictures by, from the next Run; the machine's steady clock
    // until one is given. Not owned.
    void SetClock(const IClock& clock) { clock_ = &clock; }
    // 0x22: shows the loaded range's first picture in the sink and raises event 4; false (see
    // LastError) when nothing is loaded, there is no sink or the clip gives no picture.
    bool Run() override;
    // 0x30: holds the picture shown.
    void Pause() override;
    // Plays on after Run: shows the pictures whose time has come. Returns the milliseconds
    // until the next one is due, or -1 when paused, stopped or at the range's end.
    int PlayStep() override;

    bool IsWriting() const { return writer_ != nullptr; }
    const std::string& LastError() const { return error_; }

    // 0x04 and 0x07: the compressor collections.
    const CCompressorCollection& VideoCompressors() const { return videoCompressors_; }
    const CCompressorCollection& AudioCompressors() const { return audioCompressors_; }

    // Properties 0x0C, 0x0B, 0x0D, 0x10, 0x0F, 0x05, 0x03, 0x08, 0x06.
    void SetWidth(int pixels) { settings_.width = pixels; }
    void SetHeight(int pixels) { settings_.height = pixels; }
    void SetBitsPerPixel(int bits) override { settings_.bitsPerPixel = bits; }
    void SetFrameRate(double framesPerSecond) { settings_.frameRate = framesPerSecond; }
    void SetQuality(int quality) { settings_.quality = quality; }
    void SetVideoCompressionEnabled(bool enabled) { settings_.videoCompression = enabled; }
    void SetVideoCompressor(int index) { settings_.videoCompressor = index; }
    void SetAudioCompressionEnabled(bool enabled) { settings_.audioCompression = enabled; }
    void SetAudioCompressor(int index) { settings_.audioCompressor = index; }
    const WriteSettings& Settings() const { return settings_; }

private:
    bool SetRange(double begin, double end);
    EncoderChoice Encoders() const;
    void FinishWriting();
    // Opens `clip` from `path` through the blocking runner; false with `error` set.
    bool OpenThroughRunner(CClipSource& clip, const std::string& path, bool withDecoders,
                           std::string& error) const;

    CCompressorCollection videoCompressors_;
    CCompressorCollection audioCompressors_;
    WriteSettings settings_;
    IVideoEditEvents* listener_ = nullptr;
    BlockingRunner blockingRunner_;

    std::unique_ptr<CClipSource> clip_; // the loaded clip, until writing takes it
    double begin_ = 0;
    double end_ = 0;
    std::unique_ptr<CRangeWriter> writer_;
    bool raisingEvents_ = false;
    IVideoPictureSink* pictureSink_ = nullptr;
    IVideoSoundSink* soundSink_ = nullptr;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    SteadyClock steadyClock_;
    const IClock* clock_ = &steadyClock_;
    std::unique_ptr<CClipPlayer> player_;
    std::string error_;
};
