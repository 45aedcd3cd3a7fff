/*
 * Builds the device column's controls and keeps them in step with DeviceChoices. Controls supplies
 * the layout table, and Prepare fills the combos and the list once those controls exist. The
 * handlers forward the user's picks to DeviceChoices, then re-read the chooser so each control
 * shows what was accepted. ShowDevice sets what is visible for each device from the chooser's
 * DeviceControls, and SetConverting locks the bar and every chooser together.
 */
#include "converter/device_panel.h"

#include "converter/converter_ids.h"
#include "converter/device_bar.h"
#include "converter/device_choices.h"
#include "platform/ui/styles.h"
#include "platform/ui/wnd.h"
#include "profiles/custom_settings.h"
#include "profiles/device_table.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_label.h"
#include "skin/skin_list_box.h"
#include "skin/transparent_static.h"

#include <QCoreApplication>

namespace {

using I = ConverterIds;

// Where one iPod setting combo and its label sit: a y row and a left or right column.
struct SettingBox {
    int comboId;
    int labelId;
    int row;
    bool rightColumn;
};

// In the order of CustomSettingTables(): Video Type, Video Size, Frame Rate, Video Quality,
// Video Aspect, Channels, Audio Quality, Sample Rate, Volume.
constexpr SettingBox kSettingBoxes[kSettingCount] = {
    {I::IDC_VIDEO_TYPE, I::IDC_VIDEO_TYPE_LABEL, 112, false},
    {I::IDC_VIDEO_SIZE, I::IDC_VIDEO_SIZE_LABEL, 112, true},
    {I::IDC_FRAME_RATE, I::IDC_FRAME_RATE_LABEL, 140, false},
    {I::IDC_VIDEO_QUALITY, I::IDC_QUALITY_LABEL, 140, true},
    {I::IDC_VIDEO_ASPECT, I::IDC_ASPECT_LABEL, 168, false},
    {I::IDC_CHANNELS, I::IDC_CHANNELS_LABEL, 195, true},
    {I::IDC_AUDIO_QUALITY, I::IDC_AUDIO_QUALITY_LABEL, 195, false},
    {I::IDC_SAMPLE_RATE, I::IDC_SAMPLE_RATE_LABEL, 223, false},
    {I::IDC_VOLUME, I::IDC_VOLUME_LABEL, 223, true},
};

// Maps a combo id back to its setting index; gives -1 for ids that are not setting combos, so
// OnSelectionChange ignores them.
int SettingOf(int comboId) {
    for (int i = 0; i < kSettingCount; ++i)
        if (kSettingBoxes[i].comboId == comboId)
            return i;
    return -1;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CDevicePanel::CDevicePanel(CWnd& window, DeviceChoices& choices)
    : m_window(window), m_choices(choices) {}

// The iPod's boxes, the 3GP type and the description start hidden: what the chosen device shows
// is decided when it is chosen.
std::vector<ControlEntry> CDevicePanel::Controls() {
    std::vector<ControlEntry> table = {
        Control<CDeviceBar>(I::IDC_DEVICE_BAR, {}, QRect(380, 40, 436, 17)),
        Control<CSkinComboBox>(I::IDC_3GP_TYPE, {}, QRect(530, 75, 260, 19), 0, false),
        Control<CSkinLabel>(I::IDC_3GP_TYPE_LABEL,
                            QCoreApplication::translate("CDevicePanel", "Select 3GP Type:"),
                            QRect(400, 75, 120, 19), 0, false),
        Control<CSkinListBox>(I::IDC_PROFILE_LIST, {}, QRect(400, 160, 390, 80)),
        Control<CSkinLabel>(I::IDC_PROFILE_LABEL,
                            QCoreApplication::translate("CDevicePanel", "Select Profile:"),
                            QRect(400, 142, 80, 15)),
        Control<CTransparentStatic>(I::IDC_DESCRIPTION, {}, QRect(400, 78, 390, 60),
                                    SS_LEFT | SS_NOPREFIX),
        Control<CSkinComboBox>(I::IDC_SETTING, {}, QRect(485, 85, 305, 19), 0, false),
        Control<CSkinLabel>(I::IDC_SETTING_LABEL,
                            QCoreApplication::translate("CDevicePanel", "Profile setting"),
                            QRect(400, 85, 80, 19), 0, false),
    };
    const auto& tables = CustomSettingTables();
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingBox& box = kSettingBoxes[i];
        // Left column: the label at x 400 and the combo at 485; right column: the label at 600 (75
        // wide) and the combo at 680. Both combos are 110 wide, ending at 595 and 790.
        const int comboX = box.rightColumn ? 680 : 485;
        const int labelX = box.rightColumn ? 600 : 400;
        table.push_back(
            Control<CSkinComboBox>(box.comboId, {}, QRect(comboX, box.row, 110, 19), 0, false));
        table.push_back(Control<CSkinLabel>(
            box.labelId, QCoreApplication::translate("CustomSettings", tables[i].label),
            QRect(labelX, box.row, box.rightColumn ? 75 : 80, 19), 0, false));
    }
    return table;
}

std::vector<int> CDevicePanel::ChooserIds() {
    // The ids disabled while converting; the device bar is handled separately.
    std::vector<int> ids = {I::IDC_3GP_TYPE, I::IDC_PROFILE_LIST, I::IDC_SETTING};
    for (const SettingBox& box : kSettingBoxes)
        ids.push_back(box.comboId);
    return ids;
}

void CDevicePanel::Prepare() {
    auto* types = m_window.Item<CSkinComboBox>(I::IDC_3GP_TYPE);
    // Cleared first, so calling Prepare again does not duplicate the entries.
    types->ResetContent();
    for (int type = 0; type < kType3gpCount; ++type)
        types->AddString(QCoreApplication::translate("DeviceTable", Type3gpName(type)));
    FillSettingBoxes();
    // Reset must come before the 3GP type is read and the lists are filled, because it loads the
    // iPod's profiles and selects the PSP.
    m_choices.Reset();
    types->SetCurSel(m_choices.Current().type3gp);
    FillCustomProfiles();
    FillProfileList();
    ShowDevice();
}

void CDevicePanel::FillSettingBoxes() {
    const auto& tables = CustomSettingTables();
    for (int i = 0; i < kSettingCount; ++i) {
        auto* combo = m_window.Item<CSkinComboBox>(kSettingBoxes[i].comboId);
        combo->ResetContent();
        for (const SettingChoice& choice : tables[i].choices)
            combo->AddString(QCoreApplication::translate("CustomSettings", choice.shown));
        combo->SetCurSel(m_choices.Settings().choice[i]);
    }
}

void CDevicePanel::FillProfileList() {
    auto* list = m_window.Item<CSkinListBox>(I::IDC_PROFILE_LIST);
    list->ResetContent();
    for (const std::string& title : m_choices.Chooser().ListTitles())
        list->AddString(Text(title));
    list->SetCurSel(m_choices.Chooser().ListSelection());
    // Scrolls the selected entry into view in the 80-pixel-high list.
    list->EnsureVisible(m_choices.Chooser().ListSelection());
}

void CDevicePanel::FillCustomProfiles() {
    auto* combo = m_window.Item<CSkinComboBox>(I::IDC_SETTING);
    combo->ResetContent();
    for (const std::string& title : m_choices.Chooser().CustomTitles())
        combo->AddString(Text(title));
    combo->SetCurSel(m_choices.Chooser().CustomSelection());
}

void CDevicePanel::ShowDevice() {
    const ProfileChooser& chooser = m_choices.Chooser();
    // customSettings, type3gp and profileList each decide one group of controls; the description
    // follows profileList but takes its position from the chooser.
    const DeviceControls shown = chooser.Controls();
    m_window.Item<CDeviceBar>(I::IDC_DEVICE_BAR)->SetDevice(chooser.Device());
    for (int id : {I::IDC_SETTING, I::IDC_SETTING_LABEL})
        m_window.GetDlgItem(id)->setVisible(shown.customSettings);
    for (const SettingBox& box : kSettingBoxes)
        for (int id : {box.comboId, box.labelId})
            m_window.GetDlgItem(id)->setVisible(shown.customSettings);
    for (int id : {I::IDC_3GP_TYPE, I::IDC_3GP_TYPE_LABEL})
        m_window.GetDlgItem(id)->setVisible(shown.type3gp);
    for (int id : {I::IDC_PROFILE_LIST, I::IDC_PROFILE_LABEL})
        m_window.GetDlgItem(id)->setVisible(shown.profileList);
    auto* description = m_window.Item<CTransparentStatic>(I::IDC_DESCRIPTION);
    description->setVisible(shown.profileList);
    const ControlRect at = shown.description;
    description->setGeometry(at.x, at.y, at.width, at.height);
    description->SetWindowText(Text(chooser.Description()));
}

void CDevicePanel::OnDeviceBar(int device) {
    // Only the list the new device uses is refilled: the custom profile combo for the iPod, the
    // profile list for the others.
    if (m_choices.SelectDevice(device)) {
        if (m_choices.Current().device == kDeviceIpod)
            FillCustomProfiles();
        else
            FillProfileList();
    }
    // Runs even when the choice was refused; the bar then keeps showing the chooser's device.
    ShowDevice();
}

void CDevicePanel::OnSelectionChange(int id) {
    const ProfileChooser& chooser = m_choices.Chooser();
    if (id == I::IDC_3GP_TYPE) {
        auto* types = m_window.Item<CSkinComboBox>(id);
        if (m_choices.Select3gpType(types->GetCurSel())) {
            // A new 3GP type gives a new profile list, so the list is refilled and ShowDevice
            // refreshes the description.
            FillProfileList();
            ShowDevice();
        }
        // Each control is set back from the chooser after every pick, so a refused pick, e.g. one
        // made while converting, is undone on screen.
        types->SetCurSel(chooser.Type3gp());
    } else if (id == I::IDC_PROFILE_LIST) {
        auto* list = m_window.Item<CSkinListBox>(id);
        m_choices.SelectListEntry(list->GetCurSel());
        list->SetCurSel(chooser.ListSelection());
    } else if (id == I::IDC_SETTING) {
        auto* combo = m_window.Item<CSkinComboBox>(id);
        m_choices.SelectCustomProfile(combo->GetCurSel());
        combo->SetCurSel(chooser.CustomSelection());
    } else if (const int setting = SettingOf(id); setting >= 0) {
        auto* combo = m_window.Item<CSkinComboBox>(id);
        m_choices.SelectSetting(setting, combo->GetCurSel());
        combo->SetCurSel(m_choices.Settings().choice[setting]);
    }
}

void CDevicePanel::SetConverting(bool converting) {
    m_choices.SetConverting(converting);
    // The bar is disabled too, so device changes are blocked on screen as well as by
    // DeviceChoices.
    m_window.GetDlgItem(I::IDC_DEVICE_BAR)->setEnabled(!converting);
    for (int id : ChooserIds())
        m_window.GetDlgItem(id)->setEnabled(!converting);
}
