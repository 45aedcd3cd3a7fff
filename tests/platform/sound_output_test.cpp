/*
 * Checks CSoundOutput, which opens a device at a sample rate and channel count, queues interleaved
 * 16-bit samples, and can pause, resume, clear and close. tone makes the test blocks, and drained
 * waits for the queue to empty. The last test switches SDL to its disk driver through environment
 * variables, so the played samples can be read back from a file and compared.
 */
#include "platform/sound_output.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;

// `seconds` of a 1 kHz tone in interleaved stereo, the right channel inverted.
std::vector<int16_t> tone(double seconds) {
    std::vector<int16_t> samples;
    // 0.5 s is 24000 frames, 48000 samples and 500 ms of queue.
    int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 12000 stays well inside int16_t.
        auto value =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 1000 * i / kRate)));
        samples.push_back(value);
        // The inverted right channel makes a swap of channels visible in the written samples.
        samples.push_back(static_cast<int16_t>(-value));
    }
    return samples;
}

// Polls until the device has taken everything queued; false after `limit`.
bool drained(const CSoundOutput& sound, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // Checks the queue every 5 ms.
    while (sound.QueuedMilliseconds() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(SoundOutput, QueuesWholeBlocksPausesAndClears) {
    CSoundOutput sound;
    ASSERT_TRUE(sound.Open(kRate, 2)) << sound.Error();
    // Pausing before queuing means the device takes nothing, so the queue length is exact.
    sound.Pause();
    std::vector<int16_t> block = tone(0.5);
    ASSERT_TRUE(sound.Queue(block.data(), block.size()));
    ASSERT_TRUE(sound.Queue(block.data(), block.size()));
    EXPECT_EQ(sound.QueuedMilliseconds(), 1000); // both blocks whole, nothing taken while paused

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Still 1000 ms after 100 ms, so a pause really holds the queue.
    EXPECT_EQ(sound.QueuedMilliseconds(), 1000);

    sound.Resume();
    EXPECT_TRUE(drained(sound, std::chrono::seconds(5)));
    ASSERT_TRUE(sound.Queue(block.data(), block.size()));
    // Clear drops a block queued after the drain.
    sound.Clear();
    EXPECT_EQ(sound.QueuedMilliseconds(), 0);
}

TEST(SoundOutput, RefusesPartFramesAndWorkWhenClosed) {
    CSoundOutput sound;
    int16_t samples[3] = {1, 2, 3};
    // Two samples are one whole stereo frame, refused only because nothing is open.
    EXPECT_FALSE(sound.Queue(samples, 2)); // not open
    EXPECT_EQ(sound.QueuedMilliseconds(), 0);
    sound.Pause(); // harmless when closed
    sound.Clear();

    // A rate of 0 fails and leaves an error message.
    EXPECT_FALSE(sound.Open(0, 2));
    EXPECT_FALSE(sound.Error().empty());
    ASSERT_TRUE(sound.Open(kRate, 2)) << sound.Error();
    EXPECT_FALSE(sound.Queue(samples, 3)); // half a stereo frame
    // Zero samples are accepted.
    EXPECT_TRUE(sound.Queue(samples, 0));
    sound.Close();
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_FALSE(sound.Queue(samples, 2));
}

TEST(SoundOutput, DiskDriverWritesTheQueuedSoundInOrder) {
    std::string file = testsupport::homeFile("sound.raw");
    // Set before Open so the disk driver is the one chosen, writing to the file with a 1 ms delay.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::vector<int16_t> first = tone(0.25);
    // The reversed copy differs from the first block, so their order in the output can be checked.
    std::vector<int16_t> second(first.rbegin(), first.rend());
    {
        CSoundOutput sound;
        ASSERT_TRUE(sound.Open(kRate, 2)) << sound.Error();
        ASSERT_TRUE(sound.Queue(first.data(), first.size()));
        ASSERT_TRUE(sound.Queue(second.data(), second.size()));
        EXPECT_TRUE(drained(sound, std::chrono::seconds(10)));
        // Gives the device time to write out what it has taken before the object closes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Later tests go back to the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> written(bytes.size() / 2);
    // The bytes are read back as native int16_t samples; an odd trailing byte is dropped.
    std::memcpy(written.data(), bytes.data(), written.size() * 2);

    // The device writes silence around what was queued; the two blocks come back whole and
    // one after the other.
    std::vector<int16_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    auto start = std::find_if(written.begin(), written.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(start, written.end());
    ASSERT_GE(written.end() - start, static_cast<long>(expected.size()));
    // The tone starts at a zero sample: step back to the frame before the first loud one.
    size_t at = static_cast<size_t>(start - written.begin()) & ~size_t{1};
    at -= 2;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + at));
}
