#pragma once

#include <string>

// Seconds truncated toward zero and written "%02d:%02d:%02d" (hours may take more digits).
std::string TimeText(double seconds);
