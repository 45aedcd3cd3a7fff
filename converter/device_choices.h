// What the right-hand side of the window has chosen: the device, the 3GP type, the entry of the
// profile list and the iPod's settings. The source side reads it for the Output column and the
// queue for the pipeline it runs; a listener hears every change that can alter an output name.
#pragma once

#include "converter/profile_chooser.h"
#include "runner/conversion_host.h"

#include <functional>

class DeviceChoices {
public:
    explicit DeviceChoices(ProfileChooser& chooser);

    // The choices as the conversion reads them.
    ConversionChoices Current() const;

    // Called after the device, the 3GP type or the profile list entry changed.
    using ChangeListener = std::function<void(const ConversionChoices&)>;
    void SetChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

    // The start-up state: the PSP and its profiles, the iPod's profiles read, its settings at
    // their defaults.
    void Reset();

    // The user's choices. Each is ignored (false) while converting or when it changes nothing.
    bool SelectDevice(int device);
    bool Select3gpType(int type);
    bool SelectListEntry(int entry);
    bool SelectCustomProfile(int entry);
    bool SelectSetting(int setting, int index);

    // While converting, every choice stays as it is.
    void SetConverting(bool converting) { m_converting = converting; }
    bool Converting() const { return m_converting; }

    const ProfileChooser& Chooser() const { return m_chooser; }
    const CustomSettings& Settings() const { return m_settings; }

private:
    void Changed() const;

    ProfileChooser& m_chooser;
    CustomSettings m_settings = CustomSettings::Defaults();
    ChangeListener m_listener;
    bool m_converting = false;
};
