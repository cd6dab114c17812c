/*
 * Defines the path constants; the header's extern declarations give them external linkage.
 */
#include "support/build_paths.h"

namespace vorn::testing {
const char kSourceDir[] = VORN_BUILD_SOURCE_DIR;
const char kVornBinary[] = VORN_BUILD_BINARY;
}  // namespace vorn::testing
