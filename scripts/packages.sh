# Debian packages the project needs, and a helper that installs only the missing ones.
# Sourced by the other scripts.

DRO_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config clang-format
                    libgtest-dev libgmock-dev libbenchmark-dev
                    libsimpleini-dev qt6-base-dev qt6-svg-dev libasound2-dev
                    librsvg2-bin)
# What the running panel needs besides its libraries: the seven-segment read-out face.
DRO_RUN_PACKAGES=(fonts-dseg)
# Services the tests start: a private D-Bus bus with the BlueZ mock, a PulseAudio server with a
# null sink (ALSA's "default" reaches it through the pulse plugin) and its recorder; the
# locale sources, from which the tests build a locale with a decimal comma.
DRO_TEST_PACKAGES=(dbus python3-dbusmock pulseaudio pulseaudio-utils libasound2-plugins locales)

# Building and checking the Debian package: dpkg-shlibdeps and the hardening flags, lintian,
# and the validators of the desktop entry and the AppStream metadata.
DRO_PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream)

# The fuzzing build: clang with its sanitizer and libFuzzer run-times.
DRO_FUZZ_PACKAGES=(clang libclang-rt-dev)

dro_install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -q
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}
