// What the library says of itself.
#pragma once

namespace zd {

// Major version in bits 24 to 31, minor version in bits 16 to 23.
inline constexpr int kLibraryVersion = 0x7020000;

int getVersion();
const char* getDescription();
const char* getCopyright();

}  // namespace zd
