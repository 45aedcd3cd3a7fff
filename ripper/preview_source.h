// What the preview reads from a disc: pictures of one title in order, each with its sound.
// The disc library answers in the program; tests answer with made-up pictures.
#pragma once

#include <cstdint>

// The title to preview and how: indices as the disc library counts them.
struct PreviewTitle {
    int titleSet = 0;
    int title = 0;
    int audio = 0;
    int subtitle = 0;       // 0 none, n = stream n-1
    int frameRateIndex = 0; // of the settings; the preview itself keeps the disc's own pace
};

struct PreviewFormat {
    int width = 0;
    int height = 0;
    int sampleRate = 48000;
};

// One decoded picture: its time in seconds from the last positioning and the interleaved
// 16-bit stereo sound that goes with it (valid until the next picture is decoded).
struct PreviewPicture {
    double time = 0;
    const int16_t* samples = nullptr;
    int sampleCount = 0;
};

class IPreviewSource {
public:
    virtual ~IPreviewSource() = default;
    // Prepares decoding of `title`; false when it cannot be previewed.
    virtual bool Run(const PreviewTitle& title, PreviewFormat* format) = 0;
    // Positions decoding at `seconds` of the title; false when that is not possible.
    virtual bool Skip(double seconds) = 0;
    // Decodes the next picture; false at the end of the title.
    virtual bool Next(PreviewPicture* picture) = 0;
    // Writes the last decoded picture scaled to `width` x `height` into `pixels` as rows of
    // B, G, R, X bytes; false when it cannot.
    virtual bool Draw(uint8_t* pixels, int width, int height) = 0;
    // Ends decoding.
    virtual void Disconnect() = 0;
};
