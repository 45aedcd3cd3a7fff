#pragma once

#include "converter/video_edit/compressor_collection.h"
#include "converter/video_edit/range_writer.h"
#include "converter/video_edit/video_edit_events.h"
#include "converter/video_edit/write_settings.h"

#include <memory>
#include <string>

// The video control's writer: reports the length of files, loads a time range of a clip and
// writes it to an AVI or MPEG file with the chosen compressors. Writing advances one bounded
// piece per Step(), which the owner calls from its event loop; progress and completion reach
// the listener from inside Step(). The members carry the dispatch numbers of
// video_edit_dispatch.h in their comments.
class CVideoEdit {
public:
    CVideoEdit();
    ~CVideoEdit();
    CVideoEdit(const CVideoEdit&) = delete;
    CVideoEdit& operator=(const CVideoEdit&) = delete;

    void SetListener(IVideoEditEvents* listener) { listener_ = listener; }

    // 0x20: the length of `path` in seconds; 0 when it cannot be read.
    double Duration(const std::string& path) const;
    // 0x2C: stops any writing, forgets the loaded clip and sets the properties back.
    void Reset();
    // 0x24: loads `begin` .. `end` seconds of `path`; false (see LastError) when the file
    // cannot be read, its video not decoded or the range is empty. `forPlayback` asks for
    // playback rather than a still preview; the writer does not use it.
    bool LoadRange(const std::string& path, double begin, double end, bool forPlayback);
    // 0x23: readies the loaded range (loading it when another is loaded); false as LoadRange.
    bool CompleteRange(const std::string& path, double begin, double end);
    // 0x1E: creates `path` (".avi" or ".mpg") and starts writing the loaded range to it.
    // False, with nothing left at `path`, when nothing is loaded or the file cannot be made.
    bool Write(const std::string& path);
    // Writes the next piece. Raises event 2 after it, or events 2 and 1 when the range is
    // done and the file closed; also when writing failed (LastError says why), so an owner
    // waiting for event 1 never waits for ever. False once there is nothing more to write.
    bool Step();
    // 0x2D: ends writing where it stands; the file is closed and plays. No completion event.
    void Stop();

    bool IsWriting() const { return writer_ != nullptr; }
    const std::string& LastError() const { return error_; }

    // 0x04 and 0x07: the compressor collections.
    const CCompressorCollection& VideoCompressors() const { return videoCompressors_; }
    const CCompressorCollection& AudioCompressors() const { return audioCompressors_; }

    // Properties 0x0C, 0x0B, 0x0D, 0x10, 0x0F, 0x05, 0x03, 0x08, 0x06.
    void SetWidth(int pixels) { settings_.width = pixels; }
    void SetHeight(int pixels) { settings_.height = pixels; }
    void SetBitsPerPixel(int bits) { settings_.bitsPerPixel = bits; }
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

    CCompressorCollection videoCompressors_;
    CCompressorCollection audioCompressors_;
    WriteSettings settings_;
    IVideoEditEvents* listener_ = nullptr;

    std::unique_ptr<CClipSource> clip_; // the loaded clip, until writing takes it
    double begin_ = 0;
    double end_ = 0;
    std::unique_ptr<CRangeWriter> writer_;
    bool raisingEvents_ = false;
    std::string error_;
};
