/*
 * Opens media files so that no file can hold the program. NotAMediaFile stats the path, and
 * OpenMediaFile refuses anything but a regular file, then opens and probes with the deadline
 * armed. The library polls Interrupt, which reads the atomic end time. The deadline is disarmed
 * after probing, so later reads on the same context are not interrupted.
 */
#include "converter/video_edit/media_opening.h"

#include "converter/video_edit/library_error.h"

#include <sys/stat.h>

namespace {

// The steady clock does not move when the wall clock is changed.
int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string NotAMediaFile(const std::string& path) {
    struct stat info {};
    // A path that cannot be stat'ed gives "", so a missing file is reported by the library itself.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
}

void MediaOpenDeadline::Arm(std::chrono::milliseconds limit) {
    // A limit of 5000 ms adds 5,000,000,000 ns to now.
    m_until = nowNanoseconds() + std::chrono::nanoseconds(limit).count();
}

bool MediaOpenDeadline::Passed() const {
    // The atomic is read once, so the zero check and the comparison use the same value.
    const int64_t until = m_until;
    return until != 0 && nowNanoseconds() > until;
}

// A nonzero return makes the library abandon the read it is blocked in.
int MediaOpenDeadline::Interrupt(void* self) {
    return static_cast<const MediaOpenDeadline*>(self)->Passed() ? 1 : 0;
}

bool OpenMediaFile(const std::string& path, AVFormatContext*& format, MediaOpenDeadline& deadline,
                   std::string& error, std::chrono::milliseconds limit) {
    const std::string refused = NotAMediaFile(path);
    if (!refused.empty()) {
        error = "cannot read " + path + ": " + refused;
        return false;
    }
    format = avformat_alloc_context();
    if (!format) {
        error = "out of memory";
        return false;
    }
    // Set before opening, so both opening and probing can be cut off.
    format->interrupt_callback = deadline.Callback();
    deadline.Arm(limit);
    int code = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (code >= 0)
        code = avformat_find_stream_info(format, nullptr);
    // Checked before disarming, so a timeout gets its own message instead of the library's error
    // text.
    const bool late = deadline.Passed();
    deadline.Disarm();
    if (code >= 0)
        return true;
    error =
        "cannot read " + path + ": " +
        (late
             ? "it took longer than " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                   " seconds to open"
             : LibraryErrorText(code));
    return false;
}
