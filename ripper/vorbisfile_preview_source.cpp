#include "ripper/vorbisfile_preview_source.h"

bool CVorbisfilePreviewSource::Run(const PreviewTitle& title, PreviewFormat* format) {
    m_decoded = false;
    return v_vorbisfile_run_func(title.titleSet, title.title, title.audio, title.subtitle,
                                 &format->width, &format->height, title.frameRateIndex,
                                 &format->sampleRate) != 0;
}

bool CVorbisfilePreviewSource::Skip(double seconds) {
    m_decoded = false;
    return v_vorbisfile_skip_func(seconds) != 0;
}

bool CVorbisfilePreviewSource::Next(PreviewPicture* picture) {
    int width = 0;
    int height = 0;
    int16_t* samples = nullptr;
    int count = 0;
    m_decoded = v_vorbisfile_transform_func(&m_frame, &width, &height, &samples, &count) != 0;
    if (!m_decoded)
        return false;
    *picture = {m_frame.time_seconds, samples, count};
    return true;
}

bool CVorbisfilePreviewSource::Draw(uint8_t* pixels, int width, int height) {
    return m_decoded && v_vorbisfile_wrote_func(m_frame, pixels, width, height, 32) != 0;
}

void CVorbisfilePreviewSource::Disconnect() {
    m_decoded = false;
    v_vorbisfile_disconnect_func();
}
