#pragma once

#include "platform/ui/desktop.h"

// A desktop that opens nothing (every open succeeds, so a visited link can be shown), shows no
// system message box and makes no sound: for the tools that draw windows into pictures, the
// benchmarks and the tests that do not look at what the desktop was asked.
class QuietDesktop : public IDesktop {
public:
    int OpenWithDefaultProgram(const QString&) override { return kOpenSucceeded; }
    void SystemMessageBox(QWidget*, const QString&, const QString&, SystemMessageIcon) override {}
    void Beep() override {}
};
