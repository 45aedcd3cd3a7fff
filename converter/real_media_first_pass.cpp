/*
 * Writes a RealMedia item's range through the video edit control into an intermediate file. Run
 * chooses the compressors, loads the range, names the file, marks the item as in its first pass
 * and starts the write. WaitForCompletion steps the write and pumps messages until OnWriteComplete
 * sets firstPassDone or a cancel arrives. OnWriteProgress updates the item's percent and remaining
 * time, and every state change redraws the item.
 */
#include "converter/real_media_first_pass.h"

#include "converter/source_items.h"
#include "platform/format_text.h"
#include "runner/delete_file.h"

#include <ctime>
#include <filesystem>

namespace {

constexpr double kRemainingFromRateAfter = 20.0; // seconds written before the rate is trusted

// The last entry whose name contains `text`, else the last containing `fallback`; -1 for none.
int LastNamed(const CCompressorCollection& collection, const char* text, const char* fallback) {
    // The text is searched first and the fallback only when no name contains it. A later match
    // replaces an earlier one, which makes the last entry win.
    for (const char* wanted : {text, fallback}) {
        int found = -1;
        for (int i = 0; i < collection.Count(); ++i)
            if (collection.Name(i).find(wanted) != std::string::npos)
                found = i;
        if (found >= 0)
            return found;
    }
    return -1;
}

} // namespace

RealMediaFirstPass::RealMediaFirstPass(ConversionSession& session) : m_session(session) {
    // This object receives the control's write callbacks. The destructor clears the listener so
    // that no callback reaches a destroyed object.
    m_edit.SetListener(this);
}

RealMediaFirstPass::~RealMediaFirstPass() {
    m_edit.SetListener(nullptr);
}

void RealMediaFirstPass::Run(int index) {
    m_index = index;
    bool compressed = ChooseCompressors();
    SourceItem& item = Item();
    m_edit.LoadRange(item.sourcePath, item.beginSeconds, item.endSeconds, false);
    m_edit.CompleteRange(item.sourcePath, item.beginSeconds, item.endSeconds);

    item.intermediatePath = IntermediatePath(compressed);
    item.status = kStatusFirstPass;
    item.firstPassDone = 0;
    // These fields are cleared so the row shows no progress left over from an earlier pass.
    item.firstPassPosition = item.firstPassPercent = item.firstPassRemaining = 0;
    m_session.RedrawCurrent();

    // Sets the start of the clock that OnWriteProgress uses to compute the writing rate.
    m_session.itemStartTick = MonotonicMilliseconds();
    if (!m_edit.Write(item.intermediatePath)) {
        DeleteFile(item.intermediatePath);
        return;
    }
    WaitForCompletion();
}

bool RealMediaFirstPass::ChooseCompressors() {
    int video = LastNamed(m_edit.VideoCompressors(), "Microsoft MPEG-4 Video Codec V3", "DivX");
    int audio = LastNamed(m_edit.AudioCompressors(), "MPEG Layer-3", "PCM");
    // Both compressors are needed. With only one found, neither is set and the output uses 23.976
    // pictures per second, quality 6 and the "mpg" extension.
    bool found = video >= 0 && audio >= 0;
    m_edit.Reset();
    m_edit.SetWidth(320);
    m_edit.SetHeight(240);
    m_edit.SetBitsPerPixel(24);
    m_edit.SetFrameRate(found ? 25.0 : 23.976);
    m_edit.SetQuality(found ? 8 : 6);
    if (found) {
        m_edit.SetVideoCompressionEnabled(true);
        m_edit.SetVideoCompressor(video);
        m_edit.SetAudioCompressionEnabled(true);
        m_edit.SetAudioCompressor(audio);
    }
    return found;
}

// "_NUMBER.avi" (or ".mpg") in the output folder, which is writable, unlike the program folder
// of an installed program. The number moves on past files already there, which stay untouched.
std::string RealMediaFirstPass::IntermediatePath(bool compressed) const {
    const char* extension = compressed ? "avi" : "mpg";
    auto path = [&](int number) {
        // For example, number 17 with compression gives outputDir followed by "_17.avi".
        return m_session.outputDir + FormatText("_%d.%s", number, extension);
    };
    auto taken = [&](int number) {
        std::error_code error;
        return std::filesystem::exists(path(number), error);
    };
    // The current time seeds DrawIntermediateNumber, and the taken test rejects any number whose
    // file already exists.
    return path(DrawIntermediateNumber(std::time(nullptr), taken));
}

// Writing advances one bounded piece per step; the window's events are handled in between.
void RealMediaFirstPass::WaitForCompletion() {
    while (!m_session.cancelRequested && !Item().firstPassDone) {
        // A step that fails before completion ends the loop without a cancel, leaving the item's
        // status as it is.
        if (!m_edit.Step() && !Item().firstPassDone)
            break;
        // Pumping messages lets the window, and with it a cancel, be handled between steps.
        m_session.host.PumpMessages();
    }
    if (m_session.cancelRequested && !Item().firstPassDone) {
        m_edit.Stop();
        DeleteFile(Item().intermediatePath);
        // The queue ends here; the row would otherwise keep its last percentage.
        Item().status = kStatusCanceled;
        m_session.RedrawCurrent();
    }
}

void RealMediaFirstPass::OnWriteProgress(double position, double duration) {
    SourceItem& item = Item();
    int64_t elapsed = MonotonicMilliseconds() - m_session.itemStartTick;
    // The rate is source seconds written per real second. For example, 30 s written in 10000 ms
    // gives 3.0.
    double rate = elapsed > 0 ? position * 1000 / static_cast<double>(elapsed) : 0;
    item.firstPassPosition = position;
    item.firstPassPercent = duration > 0 ? position * 100 / duration : 0;
    // Before 20 s are written, the remaining time is simply duration minus position. After that it
    // is divided by the rate, so duration 600, position 60 and rate 3 give 180.
    item.firstPassRemaining = rate > 0 && position > kRemainingFromRateAfter
                                  ? (duration - position) / rate
                                  : duration - position;
    m_session.RedrawCurrent();
    m_session.host.PumpMessages();
    // A cancel handled during the message pump stops the write at once and deletes the partial
    // file.
    if (m_session.cancelRequested) {
        m_edit.Stop();
        DeleteFile(Item().intermediatePath);
    }
}

void RealMediaFirstPass::OnWriteComplete() {
    m_edit.Stop();
    // Setting firstPassDone ends WaitForCompletion's loop, and the status changes to converting
    // for the pipeline that follows.
    Item().firstPassDone = 1;
    Item().status = kStatusConverting;
    m_session.RedrawCurrent();
}
