/*
 * Guards every change to the device-side choices and forwards it to ProfileChooser, which holds
 * the device, the 3GP type and the profile selections; the iPod's setting indices are kept here.
 * Device, 3GP type and list changes notify the listener with a fresh snapshot; custom profile and
 * setting changes do not.
 */
#include "converter/device_choices.h"

#include "profiles/device_table.h"

DeviceChoices::DeviceChoices(ProfileChooser& chooser) : m_chooser(chooser) {}

ConversionChoices DeviceChoices::Current() const {
    ConversionChoices choices;
    choices.device = m_chooser.Device();
    choices.type3gp = m_chooser.Type3gp();
    choices.listPosition = m_chooser.ListSelection();
    choices.custom = m_settings;
    // A negative custom selection is reported as profile 0.
    choices.custom.profile = m_chooser.CustomSelection() < 0 ? 0 : m_chooser.CustomSelection();
    return choices;
}

void DeviceChoices::Reset() {
    m_settings = CustomSettings::Defaults();
    // The iPod's profiles are read once so that its chooser is filled when the user gets there.
    m_chooser.LoadDeviceProfiles(kCustomSettingsFile);
    m_chooser.SelectDevice(kDevicePsp);
    Changed();
}

bool DeviceChoices::SelectDevice(int device) {
    // Out-of-range devices are refused here rather than passed to the chooser.
    if (m_converting || device == m_chooser.Device() || device < 0 || device >= kDeviceCount)
        return false;
    m_chooser.SelectDevice(device);
    Changed();
    return true;
}

bool DeviceChoices::Select3gpType(int type) {
    if (m_converting || m_chooser.Device() != kDevice3gp || type == m_chooser.Type3gp() ||
        type < kType3gpAmr || type > kType3gp2Aac)
        return false;
    m_chooser.Select3gpType(type);
    Changed();
    return true;
}

// The chooser ignores entries outside its list.
bool DeviceChoices::SelectListEntry(int entry) {
    if (m_converting || entry == m_chooser.ListSelection())
        return false;
    m_chooser.SetListSelection(entry);
    // Reads the selection back: if the chooser ignored an entry outside its list, the selection is
    // unchanged and no change is announced.
    if (m_chooser.ListSelection() != entry)
        return false;
    Changed();
    return true;
}

bool DeviceChoices::SelectCustomProfile(int entry) {
    if (m_converting || entry == m_chooser.CustomSelection())
        return false;
    m_chooser.SetCustomSelection(entry);
    // No listener call: a custom profile pick is not announced as a change.
    return m_chooser.CustomSelection() == entry;
}

bool DeviceChoices::SelectSetting(int setting, int index) {
    if (m_converting || setting < 0 || setting >= kSettingCount)
        return false;
    const auto& table = CustomSettingTables()[setting];
    if (index < 0 || index >= static_cast<int>(table.choices.size()) ||
        index == m_settings.choice[setting])
        return false;
    // The index was already checked against the table's size, so choice[setting] stays in range.
    m_settings.choice[setting] = index;
    return true;
}

void DeviceChoices::Changed() const {
    if (m_listener)
        m_listener(Current());
}
