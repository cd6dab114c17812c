#pragma once
// What the window does when its display goes away under it. Qt ends a program whose connection to the X
// server broke (the server died, or the window's client was killed, as xkill does) by calling exit(1)
// from inside its event loop, past the window's close, so the settings a close writes would be lost.
// While a SaveOnExit is alive, that exit runs its `save` once and then ends the process at once, without
// the libraries' exit-time teardown (see EndAfterAudioOutput).

#include <functional>
#include <string>
#include <vector>

#include "core/host.h"

namespace vorn {

// A host for work done once the display is gone: nothing is shown or asked (dialogs are cancelled,
// messages and questions go unshown, questions are answered No), a yield returns at once; the clock is
// `clock`'s.
class DisplaylessHost : public Host {
  public:
    explicit DisplaylessHost(Host& clock) : clock_(clock) {}
    FileDialogResult ShowFileDialog(const FileDialogRequest&) override { return {}; }
    void ShowMessage(const std::string&) override {}
    std::string AskInput(const std::string&, const std::string&, int, int) override { return ""; }
    void Yield() override {}
    bool PrintLines(const std::vector<std::string>&, std::string* error) override;
    ProgramStart StartProgram(const std::string&, const std::vector<std::string>&) override;
    LocalDateTime Now() override { return clock_.Now(); }

  private:
    Host& clock_;
};

// Only one is armed at a time: the process has one exit. Not thread-safe: made and dropped on the
// window's thread.
class SaveOnExit {
  public:
    explicit SaveOnExit(std::function<void()> save);
    ~SaveOnExit();
    SaveOnExit(const SaveOnExit&) = delete;
    SaveOnExit& operator=(const SaveOnExit&) = delete;

  private:
    static void AtExit();
    std::function<void()> save_;
};

}  // namespace vorn
