#pragma once

// What the control's properties say about the file it writes.
struct WriteSettings {
    int width = 320;
    int height = 240;
    int bitsPerPixel = 24;
    double frameRate = 25.0;
    int quality = 8; // 0 (smallest file) to 10 (best picture)
    bool videoCompression = false;
    int videoCompressor = 0;
    bool audioCompression = false;
    int audioCompressor = 0;
};

// The library encoders a write uses; nullptr means the output container's own choice.
struct EncoderChoice {
    const char* video = nullptr;
    const char* audio = nullptr;
};
