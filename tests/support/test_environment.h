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

} // namespace testsupport
