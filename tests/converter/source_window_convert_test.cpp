// Two sources converted for two devices through the real window, offscreen: the shipped
// profiles, the project's converter and the Start button; the outputs are read back.
#include "converter/converter_dlg.h"
#include "converter/converter_settings.h"
#include "converter/device_bar.h"
#include "converter/profile_chooser.h"
#include "converter/source_cells.h"
#include "converter/tool_folder.h"
#include "platform/ui/resources.h"
#include "profiles/device_table.h"
#include "skin/cell_list_ctrl.h"
#include "skin/skin_table.h"
#include "tests/support/media_probe.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using D = CConverterDlg;
using testsupport::StreamKind;

// Builds the converter dialog around the skin, a prepared tool folder and a registry whose default
// destination is a fresh output folder, then adds two media files to its source panel. For each of
// two devices it clicks that device's tab and then Start, and reads both rows' progress and output
// cells straight after the click, so Start is expected to have finished the conversions by then.
// The message sink turns each message box into "caption: text". Each output is then probed for one
// video and one audio stream of about two seconds.
TEST(SourceWindowConvert, TwoSourcesForThePspAndThePocketPcReadBack) {
    SetResourceProgram("pellox");
    LoadSkin();
    const std::string toolDir = PrepareToolFolder(DRAVIK_BINARY_DIR "/share/pellox/app/");
    const std::string outDir = testsupport::homeFile("converted") + "/";
    CRegistry registry(testsupport::homeFile("registry"));
    // The output cells name files relative to this folder, which is why outDir is prefixed to them
    // below.
    registry.SetDefaultValue(kDestinationKey, outDir);
    CIniReader reader;
    ProfileChooser chooser(reader, toolDir);
    CConverterDlg dialog(nullptr, registry, chooser, outDir, "1.2.3");
    dialog.Prepare();
    CSourcePanel& sources = dialog.Sources();
    sources.SetToolFolders(toolDir, {toolDir, DRAVIK_BINARY_DIR "/bin/"});
    std::vector<std::string> messages;
    sources.SetMessageSink([&](const std::string& text, const std::string& caption) {
        messages.push_back(caption + ": " + text);
    });
    sources.AddFiles(
        {testsupport::mediaFile("mpeg4-aac.mp4"), testsupport::mediaFile("h264-aac.mov")});
    ASSERT_EQ(sources.List().Count(), 2);
    auto* list = dialog.Item<CCellListCtrl>(D::IDC_SOURCE_LIST);

    std::vector<std::string> outputs;
    for (int device : {kDevicePsp, kDevicePocketPc}) {
        auto* bar = dialog.Item<CDeviceBar>(D::IDC_DEVICE_BAR);
        // The device is chosen by clicking the centre of its tab, before Start.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(device).center());
        QTest::mouseClick(dialog.GetDlgItem(D::IDC_START), Qt::LeftButton);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(list->RequestCell(row, kProgressColumn).text, " Finished ")
                << device << " " << row;
            outputs.push_back(outDir + list->RequestCell(row, kOutputColumn).text);
        }
    }
    // The strings are compared exactly, spacing included, and there must be only one message per
    // Start click.
    EXPECT_EQ(messages, (std::vector<std::string>(2, "Information:   Converting Finished  ")));
    ASSERT_EQ(outputs.size(), 4u);
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(fs::exists(output));
        testsupport::MediaInfo info = testsupport::probeMedia(output);
        ASSERT_TRUE(info.ok) << info.error;
        ASSERT_EQ(info.count(StreamKind::Video), 1);
        EXPECT_EQ(info.count(StreamKind::Audio), 1);
        EXPECT_NEAR(info.stream(StreamKind::Video)->duration, 2.0, 0.3);
    }
    // The device loop is outer and the rows inner, so outputs 0 and 1 belong to the first device
    // and outputs 2 and 3 to the second; the first output also needs a .THM file with the same
    // stem.
    EXPECT_TRUE(outputs[0].ends_with(".MP4"));
    EXPECT_TRUE(fs::exists(outputs[0].substr(0, outputs[0].size() - 4) + ".THM"));
    EXPECT_EQ(fs::path(outputs[2]).filename(), "mpeg4-aac.avi");
    EXPECT_EQ(fs::path(outputs[3]).filename(), "h264-aac.avi");
}

} // namespace
