#pragma once
// The one place that chooses the tone player of the platform: ALSA on Linux.

#include "TonePlayerBase.h"

#include <memory>

std::unique_ptr<TTonePlayer> CreateTonePlayer();
