/*
 * Creates the platform's tone player, ALSA here, owned by the caller.
 */
#include "TonePlayerFactory.h"

#include "TonePlayerAlsa.h"

std::unique_ptr<TTonePlayer> CreateTonePlayer() {
    return std::make_unique<TTonePlayerAlsa>();
}
