#include "ui/display_loss.h"

#include <cstdlib>

#include "ui/audio_sink_output.h"

namespace vorn {
namespace {

// The C library's exit handlers take no argument: the one armed SaveOnExit is where the handler can find
// it. Set and cleared only by SaveOnExit.
SaveOnExit*& Armed() {
    static SaveOnExit* armed = nullptr;
    return armed;
}

}  // namespace

bool DisplaylessHost::PrintLines(const std::vector<std::string>&, std::string* error) {
    if (error) *error = "the display is gone";
    return false;
}

ProgramStart DisplaylessHost::StartProgram(const std::string&, const std::vector<std::string>&) {
    return {false, "the display is gone"};
}

SaveOnExit::SaveOnExit(std::function<void()> save) : save_(std::move(save)) {
    static const bool registered = std::atexit(&SaveOnExit::AtExit) == 0;
    if (registered) Armed() = this;
}

SaveOnExit::~SaveOnExit() {
    if (Armed() == this) Armed() = nullptr;
}

void SaveOnExit::AtExit() {
    SaveOnExit* armed = Armed();
    if (!armed) return;
    Armed() = nullptr;
    if (armed->save_) armed->save_();
    // Only a broken display ends the window this way; what else the libraries would tear down now is left.
    EndAfterAudioOutput(1);
}

}  // namespace vorn
