// dravik's main window previewing a title of the generated disc through the disc library,
// offscreen, with its sound written by SDL's disk driver.
#include "platform/ui/control_messages.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "ripper/preview_surface.h"
#include "ripper/ripper_dlg.h"
#include "skin/bitmap_slider.h"
#include "skin/range_slider.h"
#include "skin/skin_table.h"
#include "skin/title_check_list.h"
#include "tests/ripper/ripper_window_fakes.h"
#include "tests/support/test_environment.h"
#include "tools/mkmedia/frame_pattern.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using D = CRipperDlg;
using State = CPreviewPlayer::State;

constexpr double kDiscRate = 30000.0 / 1001;

bool FullyOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return !picture.isNull();
}

struct Sample {
    double seconds; // since Play
    int index;      // the frame index on the surface
};

class PreviewWindowTest : public testing::Test {
protected:
    void SetUp() override {
        soundFile = testsupport::homeFile("preview-sound.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
        SetResourceProgram("dravik");
        LoadSkin();
        SetFileChooser(&chooser);
        window = std::make_unique<CRipperDlg>(RipperParts{nullptr, &engine, nullptr, &prompts});
        window->Prepare(scratch.filePath("Option.ini").toStdString());
        window->show();
        window->OpenDiscPath(DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/");
        ASSERT_GE(window->Catalogue().SelectedRow(), 0) << "the disc is not listed";
    }
    void TearDown() override {
        window.reset();
        SetFileChooser(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void Click(int id) { window->GetDlgItem(id)->NotifyParent(BN_CLICKED); }
    bool Shown(int id) const { return window->GetDlgItem(id)->isVisible(); }
    CPreviewSurface* Surface() const { return window->Item<CPreviewSurface>(D::IDC_PREVIEW); }

    // The frame index drawn on the surface's picture; -1 when it cannot be read.
    int SurfaceIndex() {
        const QImage& picture = Surface()->Picture();
        if (picture.isNull())
            return -1;
        std::vector<uint8_t> luma(static_cast<size_t>(picture.width()) * picture.height());
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                luma[static_cast<size_t>(y * picture.width() + x)] =
                    static_cast<uint8_t>((qRed(row[x]) + 2 * qGreen(row[x]) + qBlue(row[x])) / 4);
        }
        return reader.read(luma.data(), picture.width(), picture.width(), picture.height());
    }

    // Plays for `seconds`, reading the surface every 100 ms.
    std::vector<Sample> PlayFor(double seconds) {
        std::vector<Sample> samples;
        Click(D::IDC_PLAY);
        QElapsedTimer clock; // from when Play has its first picture ready
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            QTest::qWait(100);
            samples.push_back({clock.elapsed() / 1000.0, SurfaceIndex()});
        }
        return samples;
    }

    // The left channel of the written sound, from its first sound to its last.
    std::vector<int16_t> WrittenLeftChannel() const {
        const std::vector<int16_t> sound = WrittenSound();
        std::vector<int16_t> left;
        for (size_t i = 0; i + 1 < sound.size(); i += 2)
            if (sound[i] != 0 || !left.empty())
                left.push_back(sound[i]);
        while (!left.empty() && left.back() == 0)
            left.pop_back();
        return left;
    }

    // Rising crossings a second of sound; the decoder's faint noise before the tone counts none.
    // The silence the device writes while the preview has fallen behind (a loaded machine) is
    // not sound: runs of a millisecond or more of zeros add no time.
    static double ToneHz(const std::vector<int16_t>& left) {
        constexpr size_t kGap = 48;
        int crossings = 0;
        bool low = false;
        size_t silent = 0, zeros = 0;
        for (int16_t sample : left) {
            zeros = sample == 0 ? zeros + 1 : 0;
            if (zeros == kGap)
                silent += kGap;
            else if (zeros > kGap)
                ++silent;
            if (sample < -2000) {
                low = true;
            } else if (sample > 2000 && low) {
                low = false;
                ++crossings;
            }
        }
        const size_t sound = left.size() - silent;
        return sound == 0 ? 0 : crossings / (sound / 48000.0);
    }

    std::vector<int16_t> WrittenSound() const {
        std::ifstream in(soundFile, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::string soundFile;
    QTemporaryDir scratch;
    FolderChooser chooser;
    ScriptedEngine engine;
    RecordingPrompts prompts;
    framepattern::Reader reader;
    std::unique_ptr<CRipperDlg> window;
};

} // namespace

// The pictures advance at the disc's 29.97 a second (the settings ask for 30) and the sound
// written is the title's 440 Hz tone.
TEST_F(PreviewWindowTest, PlaysTheSelectedTitleAtTheDiscsRateWithItsSound) {
    const std::vector<Sample> samples = PlayFor(2.0);
    EXPECT_EQ(window->Preview().GetState(), State::Playing);
    EXPECT_TRUE(Shown(D::IDC_PAUSE));
    EXPECT_FALSE(Shown(D::IDC_PLAY));
    EXPECT_TRUE(Shown(D::IDC_PREVIEW));
    EXPECT_FALSE(Shown(D::IDC_IDLE_PICTURE));
    EXPECT_TRUE(FullyOpaque(Surface()->Picture()));

    ASSERT_GE(samples.size(), 15u);
    std::vector<Sample> read;
    for (const Sample& s : samples)
        if (s.index >= 0)
            read.push_back(s);
    ASSERT_GE(read.size(), samples.size() - 2) << "the surface shows no readable pictures";
    for (size_t i = 1; i < read.size(); ++i)
        EXPECT_GE(read[i].index, read[i - 1].index);
    // The pictures' pace over the run, and where they stand: each within a few pictures.
    const double pace =
        (read.back().index - read.front().index) / (read.back().seconds - read.front().seconds);
    EXPECT_NEAR(pace, kDiscRate, 3);
    EXPECT_NEAR(read.back().index, read.back().seconds * kDiscRate, 8);
    const int track = window->Item<CBitmapSlider>(D::IDC_PREVIEW_POSITION)->GetPos();
    EXPECT_EQ(track, static_cast<int>(read.back().index / kDiscRate));

    Click(D::IDC_STOP);
    EXPECT_TRUE(window->Preview().IsStopped());
    EXPECT_TRUE(Shown(D::IDC_PLAY));
    EXPECT_FALSE(Shown(D::IDC_PAUSE));
    EXPECT_TRUE(Shown(D::IDC_IDLE_PICTURE));
    EXPECT_FALSE(Shown(D::IDC_PREVIEW));
    EXPECT_EQ(window->Item<CBitmapSlider>(D::IDC_PREVIEW_POSITION)->GetPos(), 0);

    // Stop closed the device, so its file is complete: about two seconds of the tone.
    const std::vector<int16_t> left = WrittenLeftChannel();
    EXPECT_NEAR(left.size() / 48000.0, 2.0, 0.5);
    EXPECT_NEAR(ToneHz(left), 440, 20);
}

// The audio track picked in the row's cell is the one heard: the French track is 880 Hz.
TEST_F(PreviewWindowTest, PlaysTheAudioTrackPickedInTheRow) {
    const int row = window->Catalogue().SelectedRow();
    window->Item<CTitleCheckList>(D::IDC_TITLES)
        ->PickChoice(window->TitleList().NodeOf(row), kAudioColumn + 1, 1);
    Click(D::IDC_PLAY);
    // A second of the title shown, however long a loaded machine takes to decode it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SurfaceIndex() >= kDiscRate; }, 20000));
    Click(D::IDC_STOP);
    EXPECT_NEAR(ToneHz(WrittenLeftChannel()), 880, 60);
}

TEST_F(PreviewWindowTest, PauseHoldsThePictureAndSeekPlaysFromThere) {
    PlayFor(0.5);
    Click(D::IDC_PAUSE);
    EXPECT_EQ(window->Preview().GetState(), State::Paused);
    EXPECT_TRUE(Shown(D::IDC_PLAY));
    const int held = SurfaceIndex();
    QTest::qWait(300);
    EXPECT_EQ(SurfaceIndex(), held);

    auto* track = window->Item<CBitmapSlider>(D::IDC_PREVIEW_POSITION);
    track->SetPos(20);
    window->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 20),
                        reinterpret_cast<LPARAM>(track));
    EXPECT_EQ(window->Preview().GetState(), State::Playing);
    QTest::qWait(300);
    EXPECT_NEAR(SurfaceIndex(), 20 * kDiscRate, 15);
}

// Another row selected while the preview plays moves the range slider, not what plays: the
// pictures go on from title 1, and a seek keeps to title 1's range.
TEST_F(PreviewWindowTest, SelectingAnotherRowKeepsWhatPlays) {
    PlayFor(0.5);
    auto* list = window->Item<CTitleCheckList>(D::IDC_TITLES);
    list->SetSelectedRow(2); // title 3 of set 1: 6 s, its pictures numbered from 1000
    list->NotifyParentHeader(NM_CLICK);
    EXPECT_LT(window->Item<CRangeSlider>(D::IDC_RANGE)->GetMax(), 10);
    QTest::qWait(300);
    EXPECT_EQ(window->Preview().GetState(), State::Playing);
    EXPECT_NEAR(SurfaceIndex(), 0.8 * kDiscRate, 10);

    auto* track = window->Item<CBitmapSlider>(D::IDC_PREVIEW_POSITION);
    track->SetPos(20);
    window->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 20),
                        reinterpret_cast<LPARAM>(track));
    QTest::qWait(300);
    EXPECT_EQ(window->Preview().GetState(), State::Playing);
    EXPECT_NEAR(SurfaceIndex(), 20 * kDiscRate, 15);
}

// Opening the listed disc again, or cancelling the folder browser, leaves the preview playing;
// opening another disc and Start stop it before they go on; Play does nothing while the
// conversion runs.
TEST_F(PreviewWindowTest, OpenAndStartStopThePreviewOnlyWhenTheyGoOn) {
    PlayFor(0.3);
    window->OpenDiscPath(DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/");
    chooser.answer.clear();
    Click(D::IDC_OPEN);
    EXPECT_EQ(window->Preview().GetState(), State::Playing);
    EXPECT_TRUE(Shown(D::IDC_PREVIEW));

    window->OpenDiscPath(DRAVIK_TEST_MEDIA_DIR "/dvd/short-disc/");
    EXPECT_TRUE(window->Preview().IsStopped());
    EXPECT_TRUE(Shown(D::IDC_IDLE_PICTURE));
    window->OpenDiscPath(DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc/");

    chooser.answer = scratch.filePath("out");
    Click(D::IDC_FOLDER_BUTTON);
    PlayFor(0.3);
    ASSERT_EQ(window->Preview().GetState(), State::Playing);
    std::vector<bool> stoppedDuringRun;
    engine.duringRun = [&](int) {
        stoppedDuringRun.push_back(window->Preview().IsStopped());
        Click(D::IDC_PLAY);
        stoppedDuringRun.push_back(window->Preview().IsStopped());
    };
    Click(D::IDC_START);
    ASSERT_FALSE(stoppedDuringRun.empty()) << "nothing was converted";
    for (bool stopped : stoppedDuringRun)
        EXPECT_TRUE(stopped);
}
