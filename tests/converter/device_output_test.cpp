// The Output column of the real window follows the device side: the device bar, the 3GP type
// and the position of the PSP profile (from the seventeenth on the movies are named "MAQ").
#include "converter/converter_dlg.h"
#include "converter/device_bar.h"
#include "converter/profile_chooser.h"
#include "converter/source_cells.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_system.h"
#include "profiles/device_table.h"
#include "skin/cell_list_ctrl.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_list_box.h"
#include "skin/skin_table.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using D = CConverterDlg;

TEST(DeviceOutputTest, OutputColumnFollowsTheDeviceBarTheThreeGpTypeAndThePspProfile) {
    SetResourceProgram("pellox");
    LoadSkin();
    // The registry lives in a fresh temporary directory that is removed with the object, so no
    // choice saved by another run sets the starting device or profile.
    QTemporaryDir settings;
    CIniReader reader;
    ProfileChooser chooser(reader, DRAVIK_BINARY_DIR "/share/pellox/app/");
    CConverterDlg dialog(nullptr, CRegistry(settings.path().toStdString()), chooser, "/tmp/out/",
                         "1.2.3");
    dialog.Prepare();
    // The sink swallows every message raised while adding sources.
    dialog.Sources().SetMessageSink([](const std::string&, const std::string&) {});
    dialog.Sources().AddFiles({testsupport::mediaFile("mpeg4-aac.mp4")});
    auto* cells = dialog.Item<CCellListCtrl>(D::IDC_SOURCE_LIST);
    // Reads the cell anew on each call, so it shows the column's text after the latest click.
    auto output = [&] { return cells->RequestCell(0, kOutputColumn).text; };
    auto* bar = dialog.Item<CDeviceBar>(D::IDC_DEVICE_BAR);
    auto clickTab = [&](int device) {
        // Sends a real mouse click to the middle of the device's tab, so the bar's own click
        // handling runs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(device).center());
    };

    const std::string psp = output();
    ASSERT_TRUE(psp.starts_with("M4V") && psp.ends_with(".MP4")) << psp;
    auto* profiles = dialog.Item<CSkinListBox>(D::IDC_PROFILE_LIST);
    // With row 16 scrolled to the top, a click at half a row's height (plus one) lands on the
    // seventeenth profile.
    profiles->SetTopIndex(16);
    QTest::mouseClick(profiles, Qt::LeftButton, {}, QPoint(40, 1 + CSkinListBox::kRowHeight / 2));
    ASSERT_EQ(profiles->GetCurSel(), 16);
    // Only the first three letters change; the number and the extension stay.
    EXPECT_EQ(output(), "MAQ" + psp.substr(3));

    const struct {
        int device;
        const char* output;
    } devices[] = {
        {kDeviceIpod, "mpeg4-aac.mp4"}, {kDevice3gp, "mpeg4-aac.3gp"},
        {kDeviceXbox, "mpeg4-aac.mpg"}, {kDevicePocketPc, "mpeg4-aac.avi"},
        {kDevicePmp, "mpeg4-aac.pmp"},
    };
    // Each device tab gives the source's base name with that device's extension.
    for (const auto& d : devices) {
        clickTab(d.device);
        EXPECT_EQ(output(), d.output) << d.device;
    }
    clickTab(kDevice3gp);
    dialog.Item<CSkinComboBox>(D::IDC_3GP_TYPE)->ChooseEntry(kType3gp2Aac);
    // Lets the combo box's change reach the cell before it is read.
    PumpMessages();
    EXPECT_EQ(output(), "mpeg4-aac.3g2");
    clickTab(kDevicePsp);
    EXPECT_EQ(output(), psp) << "the PSP's file again, at its default profile";
}

} // namespace
