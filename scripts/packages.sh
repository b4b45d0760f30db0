# Debian packages the project needs, and a helper that installs only the missing ones.
# Sourced by the other scripts.

DRO_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config clang-format ccache dpkg-dev
                    libgtest-dev libgmock-dev libbenchmark-dev
                    libsimpleini-dev qt6-base-dev qt6-svg-dev libasound2-dev
                    librsvg2-bin)
# What the running panel needs besides its libraries: the seven-segment read-out face.
DRO_RUN_PACKAGES=(fonts-dseg)
# Services the tests start: a private D-Bus bus with the BlueZ mock, a PulseAudio server with a
# null sink (ALSA's "default" reaches it through the pulse plugin) and its recorder; the
# locale sources, from which the tests build a locale with a decimal comma.
DRO_TEST_PACKAGES=(dbus python3-dbusmock pulseaudio pulseaudio-utils libasound2-plugins locales)

# Checking the Debian package: lintian, and the validators of the desktop entry and the AppStream
# metadata (dpkg-shlibdeps and the hardening flags come with dpkg-dev, a build package).
DRO_PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream)

# Cross-building the package for arm64 and running it under emulation: the cross compiler, the
# arm64 libraries the program links (beside the amd64 ones, through multiarch) and qemu-user.
# They need the arm64 architecture added to dpkg first (dro_add_arm64).
DRO_ARM64_PACKAGES=(crossbuild-essential-arm64 qemu-user-static binutils-aarch64-linux-gnu
                    qt6-base-dev:arm64 qt6-svg-dev:arm64 libasound2-dev:arm64
                    libsimpleini-dev:arm64)

dro_add_arm64() {
    dpkg --print-foreign-architectures | grep -qx arm64 && return 0
    echo "Adding the arm64 architecture to dpkg"
    dpkg --add-architecture arm64
    apt-get -o DPkg::Lock::Timeout=600 update -q
}

# The fuzzing build: clang with its sanitizer and libFuzzer run-times.
DRO_FUZZ_PACKAGES=(clang libclang-rt-dev)

# The release tree, build/release, configured once for both the test suite and the package: the
# optimised build with Debian's compiler and linker flags (hardening), installed under /usr. The
# package job then only packs what the suite built. Prints the cmake arguments, one a line.
dro_release_cmake_args() {
    local cflags ldflags
    # without -ffile-prefix-map, which names the tree's folder: a clone elsewhere would miss
    # the compiler cache on every file (the package is stripped of its debug information)
    cflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS |
        sed 's/-ffile-prefix-map=[^ ]*//')"
    cflags="$cflags $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
    ldflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
    printf '%s\n' -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
        "-DCMAKE_CXX_FLAGS=$cflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
}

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
