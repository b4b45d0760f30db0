#pragma once

#include <string>

// The user's documents folder (XDG), created when missing; the settings files live there.
std::string DocumentsFolder();
