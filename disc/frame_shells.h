// Decoded pictures handed on as packets without copying them: a packet of the "wrapped
// frame" kind carries an AVFrame record that holds a reference to the picture. The records
// are kept and reused, so handing on a picture allocates no picture and no record.
#pragma once

#include <vector>

struct AVBufferRef;
struct AVFrame;

class CFrameShells {
public:
    CFrameShells() = default;
    ~CFrameShells();
    CFrameShells(const CFrameShells&) = delete;
    CFrameShells& operator=(const CFrameShells&) = delete;

    // A new reference to a record that holds a reference to `picture` (its time stamps
    // included), for a packet's buffer; null when memory ran out. A record is reused once
    // every packet that carried it has been released, whether or not its picture was taken
    // out of it; the picture it still held is released then.
    AVBufferRef* Wrap(const AVFrame* picture);

    // Releases the records that no packet holds any more; those still held are released by
    // their last packet.
    void Clear();

private:
    AVBufferRef* freeShell();
    AVBufferRef* newShell();

    std::vector<AVBufferRef*> m_shells; // our own reference to each record
};
