/*
 * Holds the device, 3GP type and profile choosers' contents without any window. SelectDevice and
 * Select3gpType turn the choice into a profile file index and load that file. The custom settings
 * file fills the "Profile setting" titles, and every other file fills the profile list. Controls
 * derives which choosers show from the current device alone.
 */
#include "converter/profile_chooser.h"

#include "profiles/device_table.h"

ProfileChooser::ProfileChooser(CIniReader& reader, std::string toolDir)
    : m_reader(reader), m_toolDir(std::move(toolDir)) {}

bool ProfileChooser::LoadDeviceProfiles(int fileIndex) {
    std::optional<ProfileList> list = LoadProfileList(m_reader, m_toolDir, fileIndex);
    if (!list)
        return false;
    m_description = list->description;
    // Keeping two title lists means that loading a device's list never clears the iPod's custom
    // titles, and the reverse.
    if (fileIndex == kCustomSettingsFile) {
        m_customTitles = std::move(list->titles);
        m_customSelection = list->selected;
    } else {
        m_listTitles = std::move(list->titles);
        m_listSelection = list->selected;
    }
    return true;
}

void ProfileChooser::SelectDevice(int device) {
    // A negative index means the device has no profile file. The device still becomes current and
    // the last loaded titles stay.
    int fileIndex = ProfileFileIndex(device, m_type3gp);
    if (fileIndex >= 0)
        LoadDeviceProfiles(fileIndex);
    m_device = device;
}

void ProfileChooser::Select3gpType(int type) {
    m_type3gp = type;
    LoadDeviceProfiles(ProfileFileIndex(kDevice3gp, type));
}

DeviceControls ProfileChooser::Controls() const {
    DeviceControls controls;
    controls.customSettings = m_device == kDeviceIpod;
    controls.profileList = IsListDevice(m_device);
    controls.type3gp = m_device == kDevice3gp;
    if (m_device == kDevice3gp)
        controls.description = {400, 100, 390, 38};
    return controls;
}

void ProfileChooser::SetListSelection(int entry) {
    if (entry >= 0 && entry < static_cast<int>(m_listTitles.size()))
        m_listSelection = entry;
}

void ProfileChooser::SetCustomSelection(int entry) {
    if (entry >= 0 && entry < static_cast<int>(m_customTitles.size()))
        m_customSelection = entry;
}
