#pragma once
// Where the tests find the source tree and the built `vorn` program (absolute paths, no trailing slash).
// Both are compiled into build_paths.cpp alone and this header is included in every test by the build, so
// the command line of every other test object is the same in every clone and build folder.

namespace vorn::testing {
extern const char kSourceDir[];
extern const char kVornBinary[];
}  // namespace vorn::testing

#define VORN_SOURCE_DIR ::vorn::testing::kSourceDir
#define VORN_BINARY ::vorn::testing::kVornBinary
