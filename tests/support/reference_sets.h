#pragma once
// Averages of analyzer files made through the program's own average batch, for the tests of reference
// sets: weights, spreads, the reference range and the album table.

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_runner.h"
#include "core/command_map.h"
#include "core/workspace.h"
#include "eq/comparison_files.h"
#include "support/fake_host.h"

namespace vorn::testing {

// A spectrum of `level` dB in every row and channel.
inline AnalyzerContent FlatAt(double level) {
    return AnalyzerContent{[level](int, int) { return level; }, -20, "None", false};
}

// Averages `paths` with `weights` (1 each when empty) into `out` as the window's batch does; returns the
// workspace after the batch.
inline void AverageInto(Workspace& ws, FakeHost& host, AverageKind kind,
                        const std::vector<std::string>& paths, const std::string& out,
                        const std::vector<double>& weights = {}) {
    std::vector<AverageItem> items;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string name = paths[i].substr(paths[i].rfind('/') + 1);
        items.push_back({0, name, paths[i], weights.empty() ? 1.0 : weights[i]});
    }
    host.AnswerDialog(out);
    AverageAnalyzerFiles(ws, host, kind, items);
}

// A workspace with `source` and `reference` loaded through the File menu, after `before` set its options.
struct LoadedPair {
    LoadedPair(const std::string& source, const std::string& reference,
               const std::function<void(Workspace&)>& before = {}) {
        if (before) before(ws);
        const CommandMap map = BuildCommandMap();
        host.AnswerDialog(source);
        map.Run("File|Load Source", ws, host);
        host.AnswerDialog(reference);
        map.Run("File|Load Reference", ws, host);
    }
    Workspace ws;
    FakeHost host;
};

}  // namespace vorn::testing
