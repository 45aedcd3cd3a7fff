// The preview's pictures and sound from the disc library's preview entry points.
#pragma once

#include "disc/vorbisfile.h"
#include "ripper/preview_source.h"

class CVorbisfilePreviewSource : public IPreviewSource {
public:
    bool Run(const PreviewTitle& title, PreviewFormat* format) override;
    bool Skip(double seconds) override;
    bool Next(PreviewPicture* picture) override;
    bool Draw(uint8_t* pixels, int width, int height) override;
    void Disconnect() override;

private:
    PreviewFrame m_frame{};
    bool m_decoded = false;
};
