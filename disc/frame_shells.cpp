#include "disc/frame_shells.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

namespace {

void releaseShellFrame(void*, uint8_t* data) {
    auto* frame = reinterpret_cast<AVFrame*>(data);
    av_frame_free(&frame);
}

} // namespace

CFrameShells::~CFrameShells() {
    Clear();
}

void CFrameShells::Clear() {
    for (AVBufferRef*& shell : m_shells)
        av_buffer_unref(&shell);
    m_shells.clear();
}

AVBufferRef* CFrameShells::Wrap(const AVFrame* picture) {
    AVBufferRef* shell = freeShell();
    if (!shell)
        shell = newShell();
    if (!shell)
        return nullptr;
    auto* frame = reinterpret_cast<AVFrame*>(shell->data);
    if (av_frame_ref(frame, picture) < 0)
        return nullptr;
    AVBufferRef* reference = av_buffer_ref(shell);
    if (!reference)
        av_frame_unref(frame);
    return reference;
}

// A record no packet holds: only our own reference is left. A packet released on another
// thread drops its reference atomically, so a count of 1 means the record is ours alone.
AVBufferRef* CFrameShells::freeShell() {
    for (AVBufferRef* shell : m_shells) {
        if (av_buffer_get_ref_count(shell) == 1) {
            av_frame_unref(reinterpret_cast<AVFrame*>(shell->data));
            return shell;
        }
    }
    return nullptr;
}

AVBufferRef* CFrameShells::newShell() {
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    AVBufferRef* shell = av_buffer_create(reinterpret_cast<uint8_t*>(frame), sizeof(*frame),
                                          releaseShellFrame, nullptr, 0);
    if (!shell) {
        av_frame_free(&frame);
        return nullptr;
    }
    m_shells.push_back(shell);
    return shell;
}
