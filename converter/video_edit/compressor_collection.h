#pragma once

#include <string>
#include <vector>

// The compressors the control offers, by the names users know them by, each backed by an
// encoder of the media library. Only those the library has are listed.
class CCompressorCollection {
public:
    struct Entry {
        std::string name;    // shown to the user, e.g. "MPEG Layer-3"
        std::string encoder; // the library's encoder, e.g. "libmp3lame"
    };

    static CCompressorCollection Video();
    static CCompressorCollection Audio();

    int Count() const { return static_cast<int>(entries_.size()); }
    // The name at `index`; empty when out of range.
    std::string Name(int index) const;
    // The library's encoder at `index`, or nullptr when out of range.
    const char* Encoder(int index) const;

private:
    std::vector<Entry> entries_;
};
