// The weights of the average batch: "Set Weight" on the Database tab gives the selected analyzer file a
// weight, the batch reads it back.
#include <cmath>

#include "batch/batch_runner.h"
#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "database/folder_scan.h"
#include "database/listing.h"

namespace vorn {
namespace {

// "Weights: a.vrn=2, b.vrn=.5" for the files of the listed folder whose weight is not 1, or "".
std::string WeightsOfListedFolder(Workspace& ws) {
    const std::string folder = ws.ui.Text("Dir2");
    std::string text;
    for (const auto& [path, weight] : ws.batch.averageWeights) {
        if (path.rfind(folder, 0) != 0 || path.find('/', folder.size()) != std::string::npos) continue;
        text += (text.empty() ? "Weights: " : ", ") + path.substr(folder.size()) + "=" + PlainText(weight);
    }
    return text;
}

}  // namespace

double AverageWeightOf(const Workspace& ws, const std::string& path) {
    const auto found = ws.batch.averageWeights.find(path);
    return found == ws.batch.averageWeights.end() ? 1 : found->second;
}

void SetAverageWeight(Workspace& ws, Host& host) {
    const ListingKind kind = ActiveListing(ws);
    const Grid& grid = ws.ui.GridOf(kListingGrid);
    const int row =
        kind == ListingKind::kSource || kind == ListingKind::kReference ? SelectedRowOf(ws, kind) : 0;
    const std::string name = row >= 1 && row < grid.Rows() ? grid.Text(row, 1) : std::string();
    if (name.empty() || !IsPlainFileName(name)) {
        RaiseError(ws, "Select an analyzer file in the Source or Reference listing to give it a weight.");
        return;
    }
    const std::string path = PathInListedFolder(ws, name);
    const std::optional<double> weight = StrictNumber(ws.ui.Text("AverageWeight1"));
    if (!weight || *weight <= 0 || *weight > 1e6) {
        RaiseError(ws, "The weight of " + name + " must be a number above 0, not '" +
                           ws.ui.Text("AverageWeight1") + "'.");
        // The box shows the weight in force again.
        ws.ui.Text("AverageWeight1") = PlainText(AverageWeightOf(ws, path));
        return;
    }
    if (*weight == 1)
        ws.batch.averageWeights.erase(path);
    else
        ws.batch.averageWeights[path] = *weight;
    ws.ui.Text("WeightsLabel") = WeightsOfListedFolder(ws);
    SetStatus(ws, host, "Weight of " + name + ": " + PlainText(*weight));
}

}  // namespace vorn
