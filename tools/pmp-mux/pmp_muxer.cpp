/*
 * Writes a PMP file in two passes. PmpWriteJob::scan reads both inputs in full to learn the header
 * fields, every frame's size and key flag, and how many audio frames each packet takes. write then
 * reopens the inputs, writes the header and the index of packet sizes, and copies the frames
 * packet by packet, checking each against the sizes from the first pass. muxPmp writes to a
 * temporary file beside the output, renames it over the output only when every step succeeded, and
 * removes it otherwise.
 */
#include "tools/pmp-mux/pmp_muxer.h"

#include "tools/pmp-mux/elementary_frames.h"
#include "tools/pmp-mux/pmp_layout.h"
#include "tools/pmp-mux/silent_audio_frame.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sizes and key flags of the frames, from a first reading of both streams.
struct FrameSizes {
    std::vector<uint32_t> video;
    std::vector<bool> videoKey;
    std::vector<uint32_t> audio;
};

bool describeVideo(const ElementaryFrames& video, const std::string& path, PmpHeader& header,
                   std::string& error) {
    const AVCodecParameters* codec = video.parameters();
    if (codec->codec_id == AV_CODEC_ID_MPEG4)
        header.videoFormat = kPmpVideoMpeg4;
    else if (codec->codec_id == AV_CODEC_ID_H264)
        header.videoFormat = kPmpVideoH264;
    else {
        error = path + ": the video is " + avcodec_get_name(codec->codec_id) +
                ", not MPEG-4 Part 2 or H.264";
        return false;
    }
    AVRational rate = video.guessedFrameRate();
    if (rate.num <= 0 || rate.den <= 0 || codec->width <= 0 || codec->height <= 0) {
        error = path + ": the video has no frame rate or picture size";
        return false;
    }
    header.width = codec->width;
    header.height = codec->height;
    // The time base is the inverse of the frame rate: 30000/1001 frames per second gives
    // 1001/30000 seconds per picture.
    header.timeBaseNum = rate.den;
    header.timeBaseDen = rate.num;
    return true;
}

bool describeAudio(const ElementaryFrames& audio, const std::string& path, PmpHeader& header,
                   std::string& error) {
    const AVCodecParameters* codec = audio.parameters();
    int channels = codec->ch_layout.nb_channels;
    if (codec->codec_id != AV_CODEC_ID_MP3 && codec->codec_id != AV_CODEC_ID_AAC) {
        error = path + ": the audio is " + avcodec_get_name(codec->codec_id) + ", not MP3 or AAC";
        return false;
    }
    if (channels < 1 || channels > 2 || codec->sample_rate <= 0) {
        error = path + ": the audio must be mono or stereo with a known sample rate";
        return false;
    }
    bool mp3 = codec->codec_id == AV_CODEC_ID_MP3;
    header.audioFormat = mp3 ? kPmpAudioMp3 : kPmpAudioAac;
    header.sampleRate = codec->sample_rate;
    header.stereo = channels == 2;
    if (codec->frame_size > 0)
        header.samplesPerAudioFrame = codec->frame_size;
    else
        header.samplesPerAudioFrame = !mp3 ? 1024 : codec->sample_rate >= 32000 ? 1152 : 576;
    return true;
}

// Reads the sizes (and key flags) of all frames; `data` ends holding the last frame.
bool readSizes(ElementaryFrames& frames, std::vector<uint32_t>& sizes, std::vector<bool>* keys,
               std::vector<uint8_t>& data, std::string& error) {
    bool key = false;
    // next() returns false both at the end and on a read error, so only an empty error tells the
    // end apart.
    while (frames.next(data, key, error)) {
        sizes.push_back(static_cast<uint32_t>(data.size()));
        if (keys)
            keys->push_back(key);
    }
    return error.empty();
}

std::vector<uint32_t> packetSizes(const FrameSizes& sizes, const std::vector<int>& counts,
                                  uint32_t silenceSize) {
    // Each packet totals its head, its picture and its audio frames, taking real sizes in order
    // and the silent frame's size once they run out. This matches what writePacket writes, so the
    // index agrees with the data.
    std::vector<uint32_t> packets(counts.size());
    size_t audio = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        packets[i] = packetHeadSize(counts[i]) + sizes.video[i];
        for (int k = 0; k < counts[i]; ++k)
            packets[i] += audio < sizes.audio.size() ? sizes.audio[audio++] : silenceSize;
    }
    return packets;
}

// Milliseconds from the start of picture `picture` to the start of audio frame `frame`.
uint32_t audioOffsetMs(const PmpHeader& header, size_t picture, size_t frame) {
    // Picture 1 at 25 fps starts at 40 ms, and audio frame 2 of 1152 samples at 44100 Hz at 52.24
    // ms, giving 12. A negative difference is stored as its 32-bit two's complement.
    double pictureMs = 1000.0 * picture * header.timeBaseNum / header.timeBaseDen;
    double frameMs = 1000.0 * frame * header.samplesPerAudioFrame / header.sampleRate;
    return static_cast<uint32_t>(static_cast<int32_t>(frameMs - pictureMs));
}

class PmpWriteJob {
public:
    PmpWriteJob(const std::string& videoPath, const std::string& audioPath)
        : videoPath_(videoPath), audioPath_(audioPath) {}

    bool scan(std::string& error);
    bool write(std::FILE* file, std::string& error);

private:
    bool writePacket(PmpFileWriter& out, size_t picture, int audioCount, std::string& error);

    std::string videoPath_;
    std::string audioPath_;
    PmpHeader header_;
    FrameSizes sizes_;
    std::vector<int> counts_;
    ElementaryFrames video_;
    ElementaryFrames audio_;
    size_t audioSent_ = 0;
    std::vector<uint8_t> videoData_;
    std::vector<std::vector<uint8_t>> audioData_;
    std::vector<uint8_t> silence_; // fills the packets past the end of the audio
};

// scan uses readers of its own, so write starts again from the beginning of both files with fresh
// readers.
bool PmpWriteJob::scan(std::string& error) {
    ElementaryFrames video;
    ElementaryFrames audio;
    std::vector<uint8_t> lastAudio;
    if (!video.open(videoPath_, AVMEDIA_TYPE_VIDEO, error) ||
        !describeVideo(video, videoPath_, header_, error) ||
        !audio.open(audioPath_, AVMEDIA_TYPE_AUDIO, error) ||
        !describeAudio(audio, audioPath_, header_, error) ||
        !readSizes(video, sizes_.video, &sizes_.videoKey, videoData_, error) ||
        !readSizes(audio, sizes_.audio, nullptr, lastAudio, error))
        return false;
    if (sizes_.video.empty() || sizes_.audio.empty()) {
        error = (sizes_.video.empty() ? videoPath_ : audioPath_) + ": the stream holds no frames";
        return false;
    }
    header_.videoFrames = static_cast<uint32_t>(sizes_.video.size());
    counts_ = audioFramesPerPacket(header_, static_cast<uint32_t>(sizes_.audio.size()));
    header_.mostAudioFramesPerPacket = *std::max_element(counts_.begin(), counts_.end());
    // Silence is needed only when the counts place more frames than the audio holds; the last real
    // frame, lastAudio, goes to makeSilentAudioFrame.
    size_t placed = std::accumulate(counts_.begin(), counts_.end(), size_t(0));
    return placed <= sizes_.audio.size() ||
           makeSilentAudioFrame(*audio.parameters(), lastAudio, silence_, error);
}

bool PmpWriteJob::write(std::FILE* file, std::string& error) {
    if (!video_.open(videoPath_, AVMEDIA_TYPE_VIDEO, error) ||
        !audio_.open(audioPath_, AVMEDIA_TYPE_AUDIO, error))
        return false;
    PmpFileWriter out(file);
    out.putHeader(header_);
    std::vector<uint32_t> packets =
        packetSizes(sizes_, counts_, static_cast<uint32_t>(silence_.size()));
    // Each index entry is the packet size doubled with the key flag in the low bit; a 5000-byte
    // key packet gives 10001. The index precedes all packets, which is why scan must know every
    // size first.
    for (size_t i = 0; i < packets.size(); ++i)
        out.put32(packets[i] * 2 + (sizes_.videoKey[i] ? 1 : 0));
    // Stops at the first failed write; the errno check below reports it.
    for (size_t i = 0; i < packets.size() && !out.failed(); ++i)
        if (!writePacket(out, i, counts_[i], error))
            return false;
    if (out.failed()) {
        error = std::string("cannot write the file: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PmpWriteJob::writePacket(PmpFileWriter& out, size_t picture, int audioCount,
                              std::string& error) {
    bool key = false;
    // The index already holds the first pass's sizes, so a frame of another size means the file
    // changed between the passes.
    if (!video_.next(videoData_, key, error) || videoData_.size() != sizes_.video[picture]) {
        error = videoPath_ + " changed while it was read" + (error.empty() ? "" : ": " + error);
        return false;
    }
    // audioData_ only grows, so the buffers of earlier packets are reused.
    audioData_.resize(std::max<size_t>(audioData_.size(), audioCount));
    for (int k = 0; k < audioCount; ++k) {
        auto& frame = audioData_[k];
        // Places past the end of the real audio get the silent frame, matching silenceSize in
        // packetSizes.
        if (audioSent_ + k >= sizes_.audio.size())
            frame = silence_;
        else if (!audio_.next(frame, key, error) || frame.size() != sizes_.audio[audioSent_ + k]) {
            error = audioPath_ + " changed while it was read" + (error.empty() ? "" : ": " + error);
            return false;
        }
    }
    out.put8(static_cast<uint8_t>(audioCount));
    // The offsets of this packet's first and last audio frame, measured from the start of its
    // picture.
    out.put32(audioOffsetMs(header_, picture, audioSent_));
    out.put32(audioOffsetMs(header_, picture, audioSent_ + audioCount - 1));
    out.put32(static_cast<uint32_t>(videoData_.size()));
    for (int k = 0; k < audioCount; ++k)
        out.put32(static_cast<uint32_t>(audioData_[k].size()));
    out.putBytes(videoData_.data(), videoData_.size());
    for (int k = 0; k < audioCount; ++k)
        out.putBytes(audioData_[k].data(), audioData_[k].size());
    // Counts silent frames as well, keeping the offsets and the end-of-audio test in step with
    // counts_.
    audioSent_ += audioCount;
    return true;
}

// The rename at the end replaces whatever has the output's name: only a missing name or a
// regular file may be replaced, never a device, a folder or a symbolic link.
bool outputReplaceable(const std::string& output, std::string& error) {
    // lstat does not follow links, so a symbolic link shows as a link and is refused; when lstat
    // fails, as for a missing name, the output is accepted.
    struct stat info;
    if (lstat(output.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    error = "cannot create " + output + ": it exists and is not a regular file";
    return false;
}

// A new file beside `output` with the permissions a plain new file would get. Its name is
// short and hidden, so that an output name as long as the system allows still has room.
std::FILE* createTemporary(const std::string& output, std::string& temporary) {
    const size_t slash = output.rfind('/');
    // "out/movie.pmp" gives "out/.pmp-XXXXXX"; mkstemp replaces the X's and creates the file.
    temporary = (slash == std::string::npos ? "" : output.substr(0, slash + 1)) + ".pmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return nullptr;
    // The umask can only be read by setting it, so it is set to 0 and restored at once. The file
    // mkstemp made is then given 0666 minus the mask, e.g. 0644 under umask 022.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    // When fdopen fails, the descriptor is closed and the empty file removed, and the caller
    // reports errno.
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
    }
    return file;
}

} // namespace

bool muxPmp(const std::string& videoPath, const std::string& audioPath, const std::string& output,
            std::string& error) {
    // Cleared because readSizes tells the end of a stream from a failure only by an empty error.
    error.clear();
    if (!outputReplaceable(output, error))
        return false;
    PmpWriteJob job(videoPath, audioPath);
    if (!job.scan(error))
        return false;
    std::string temporary;
    std::FILE* file = createTemporary(output, temporary);
    if (!file) {
        error = "cannot create " + output + ": " + std::strerror(errno);
        return false;
    }
    bool written = job.write(file, error);
    // fclose flushes buffered data, so its failure is a write failure too; it is reported only
    // when write succeeded, keeping the first error.
    if (std::fclose(file) != 0 && written) {
        error = "cannot write " + output + ": " + std::strerror(errno);
        written = false;
    }
    // The temporary sits in the output's folder, so the rename replaces the output in one step
    // rather than leaving a half-written file under its name.
    if (written && std::rename(temporary.c_str(), output.c_str()) != 0) {
        error = "cannot create " + output + ": " + std::strerror(errno);
        written = false;
    }
    if (!written)
        unlink(temporary.c_str());
    return written;
}
