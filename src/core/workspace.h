#pragma once
// All working state of the program: the tables, every window control the system reads or writes, the run
// state, the current file, the folders and each subsystem's own state. Owned by the main window (or the
// command line) for the life of the program and passed by reference to every operation.

#include <string>

#include "analysis/analysis_state.h"
#include "analysis/tonal_profile.h"
#include "batch/batch_state.h"
#include "charts/charts_state.h"
#include "core/buffer_info_table.h"
#include "core/controls.h"
#include "core/freq_table.h"
#include "core/program_folders.h"
#include "core/run_state.h"
#include "core/shared_settings.h"
#include "core/signals_table.h"
#include "core/spectrum_table.h"
#include "database/database_state.h"
#include "dynamics/dynamics_state.h"
#include "dynamics/loudness_figures_standard.h"
#include "eq/eq_state.h"
#include "eq/reference_range.h"
#include "playback/listening_state.h"

namespace vorn {

struct Workspace {
    // Sets every control to its start caption, text and value.
    Workspace();

    SpectrumTable spectrum;
    SignalsTable signals;
    FreqTable freq;
    BufferInfoTable bufferInfo;
    Controls ui;
    RunState run;
    std::string currentPath;  // CurrentPath: the file the running operation reads or writes
    ProgramFolders folders;
    SharedSettings settings;

    AnalysisState analysis;
    DatabaseState database;
    EqState eq;
    DynamicsState dynamics;
    LoudnessState loudness;
    ProfileState profile;
    ReferenceRangeState range;
    ChartsState charts;
    BatchState batch;
    ListeningState listening;
};

// The caption test of the loaded-state labels: true when `label` no longer shows `notLoadedCaption`.
bool IsLoaded(Workspace& ws, const std::string& label, const std::string& notLoadedCaption);

}  // namespace vorn
