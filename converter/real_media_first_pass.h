#pragma once

#include "converter/video_edit/video_edit.h"
#include "runner/conversion_session.h"

#include <string>

// The first pass of a RealMedia item: the video control writes the item's range to an
// intermediate AVI (MPEG-4 V3 + MP3) or, without those compressors, an MPEG file, which the
// device's pipeline then reads as "$INPUT_FILE". The queue deletes the file after the item.
class RealMediaFirstPass : public IVideoEditEvents {
public:
    explicit RealMediaFirstPass(ConversionSession& session);
    ~RealMediaFirstPass() override;
    RealMediaFirstPass(const RealMediaFirstPass&) = delete;
    RealMediaFirstPass& operator=(const RealMediaFirstPass&) = delete;

    // Writes item `index`'s intermediate file; returns when it is written, when writing
    // failed (the pipeline then finds no input) or on a cancel (the file is deleted).
    void Run(int index);

    void OnWriteProgress(double position, double duration) override;
    void OnWriteComplete() override;

private:
    bool ChooseCompressors(); // true when MPEG-4 V3 (or DivX) and MP3 (or PCM) were found
    std::string IntermediatePath(bool compressed) const;
    void WaitForCompletion();
    SourceItem& Item() { return m_session.items.at(m_index); }

    ConversionSession& m_session;
    CVideoEdit m_edit;
    int m_index = -1;
};
