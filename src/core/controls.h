#pragma once
// Every control of the window that the system reads or writes, as plain data keyed by its control name
// (`Chart1Label`, `QFinal`, `ChunksFast3`, `MSFlexGrid4`, `PicDSP`). The Qt view renders these and sends
// user actions back as operations; the command line reads them for its output.
//
// A name is created on first use; references stay valid for the life of the Controls object.

#include <map>
#include <string>

#include "core/canvas.h"
#include "core/grid.h"

namespace vorn {

class Controls {
public:
    // Caption of a label or button, text of a text box. Starts empty.
    std::string& Text(const std::string& name) { return texts_[name]; }
    // Value of a toggle (0 or 1), check box, option button, slider or progress bar. Starts 0.
    double& Value(const std::string& name) { return values_[name]; }
    bool Checked(const std::string& name) { return values_[name] != 0; }
    Grid& GridOf(const std::string& name) { return grids_[name]; }
    Canvas& CanvasOf(const std::string& name) { return canvases_[name]; }
    // Enabled state of a command (starts enabled).
    bool Enabled(const std::string& name) const {
        auto it = disabled_.find(name);
        return it == disabled_.end() || !it->second;
    }
    void SetEnabled(const std::string& name, bool enabled) { disabled_[name] = !enabled; }

    bool HasText(const std::string& name) const { return texts_.count(name) != 0; }

    const std::map<std::string, std::string>& Texts() const { return texts_; }
    const std::map<std::string, double>& Values() const { return values_; }
    const std::map<std::string, Grid>& Grids() const { return grids_; }
    const std::map<std::string, Canvas>& Canvases() const { return canvases_; }

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, double> values_;
    std::map<std::string, Grid> grids_;
    std::map<std::string, Canvas> canvases_;
    std::map<std::string, bool> disabled_;
};

}  // namespace vorn
