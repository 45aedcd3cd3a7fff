// A small RGB picture: what a thumbnail decodes to, before any window shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom, 3 bytes a pixel, no padding

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
    uint8_t* Row(int y) { return rgb.data() + static_cast<size_t>(y) * width * 3; }
    const uint8_t* Row(int y) const { return rgb.data() + static_cast<size_t>(y) * width * 3; }
};
