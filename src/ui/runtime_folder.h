#pragma once
// The private runtime folder Qt's platform code asks for (XDG_RUNTIME_DIR). A session without one (a
// login without a session manager, a service, a container) gets a folder of this user's own, so that
// Qt neither complains on stderr nor shares a folder with other users.

#include <string>

namespace vorn {

// Keeps XDG_RUNTIME_DIR when it names a folder of this user that no one else may enter; otherwise makes
// (or takes again) "<temp folder>/vorn-runtime-<uid>" with mode 0700, or a fresh folder beside it when
// that name is taken by someone else, and sets XDG_RUNTIME_DIR to it. Call before the Qt application
// object is made. Returns the folder in force ("" when none could be made: Qt then chooses).
std::string PrepareRuntimeFolder();

}  // namespace vorn
