// The disc library's title queries as the catalogue uses them; tests put a made-up disc in
// their place.
#pragma once

#include <string>

class IDiscLibrary {
public:
    virtual ~IDiscLibrary() = default;
    // Opens the disc in `folder`; false when it holds no readable DVD-Video.
    virtual bool Open(const std::string& folder) = 0;
    // The disc's ID from its navigation files as hex text; empty when it cannot be read.
    virtual std::string DiscId(const std::string& folder) = 0;
    // True when the disc's video is scrambled and cannot be read without the CSS library.
    virtual bool IsScrambled() = 0;
    virtual int TitleSetCount() = 0;
    virtual void ConnectTitleSet(int titleSet) = 0;
    virtual int TitleCount() = 0;
    virtual int ChapterCount(int title) = 0;
    virtual void ChapterRange(int title, int chapter, double* start, double* end) = 0;
    virtual double Length(int title) = 0;
    virtual int AudioCount(int title) = 0;
    virtual std::string AudioName(int title, int track) = 0;
    virtual int SubtitleCount(int title) = 0;
    virtual std::string SubtitleName(int title, int stream) = 0;
};
