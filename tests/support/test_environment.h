#pragma once

#include <string>

namespace testsupport {

// Gives this test process a private HOME and XDG folders under a fresh temporary folder,
// and selects the offscreen Qt platform and the dummy SDL audio driver. Call before any
// library reads the environment. The folder is removed by removeTestEnvironment().
void isolateTestEnvironment();
void removeTestEnvironment();

// The private folder made by isolateTestEnvironment(); empty before it runs.
const std::string& testHome();

// A file of the generated test media (the media and dvd fixtures write them).
std::string mediaFile(const std::string& name);

// A file in this test process's private folder.
std::string homeFile(const std::string& name);

} // namespace testsupport
