#pragma once

// The video control's members by dispatch number, as the source list, the preview and the
// first pass call them.
namespace video_edit {

// Methods
constexpr int kMethodWrite = 0x1E;         // path → bool: start writing the loaded range
constexpr int kMethodDuration = 0x20;      // path → seconds
constexpr int kMethodRun = 0x22;           // → bool: start showing the clip in the window
constexpr int kMethodCompleteRange = 0x23; // path, start, end → bool
constexpr int kMethodLoadRange = 0x24;     // path, start, end, 16-bit flag → bool
constexpr int kMethodReset = 0x2C;
constexpr int kMethodStop = 0x2D;
constexpr int kMethodPause = 0x30;

// Properties
constexpr int kPropVideoCompressor = 0x03;         // 16-bit index into the video collection
constexpr int kPropVideoCompressors = 0x04;        // the video compressor collection
constexpr int kPropVideoCompressionEnabled = 0x05; // bool
constexpr int kPropAudioCompressor = 0x06;         // 16-bit index into the audio collection
constexpr int kPropAudioCompressors = 0x07;        // the audio compressor collection
constexpr int kPropAudioCompressionEnabled = 0x08; // bool
constexpr int kPropHeight = 0x0B;                  // 16-bit, pixels
constexpr int kPropWidth = 0x0C;                   // 16-bit, pixels
constexpr int kPropBitsPerPixel = 0x0D;            // 16-bit
constexpr int kPropQuality = 0x0F;                 // 32-bit, 0 (smallest) to 10 (best)
constexpr int kPropFrameRate = 0x10;               // 32-bit float, frames per second

// Members of a compressor collection
constexpr int kCollectionCount = 1; // property
constexpr int kCollectionName = 3;  // method: 16-bit index → name

// Events
constexpr int kEventComplete = 1;    // the written range is complete
constexpr int kEventProgress = 2;    // position, duration (seconds)
constexpr int kEventClipStarted = 4; // one double

} // namespace video_edit
