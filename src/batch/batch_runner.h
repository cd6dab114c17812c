#pragma once
// "Start Batch" on the Database tab: every listing row whose Mark cell holds "C1" is processed. In the
// Audio mode each marked WAV file is imported and saved as an analyzer file next to itself; in the Source
// and Reference modes the marked analyzer files are averaged into one new analyzer file.
//
// Names in the listing are file names of the listed folder: a name holding "/" or "\" or equal to ".."
// is refused with an error and its row skipped, so a batch never reads or writes outside that folder.

#include <string>
#include <vector>

namespace vorn {

struct Workspace;
class Host;

enum class AverageKind { kSource, kReference };

// One analyzer file of an average batch: its listing row (0 when it has none), name, path and weight
// (above 0).
struct AverageItem {
    int row = 0;
    std::string name;
    std::string path;
    double weight = 1;
};

// `BatchStart` click: the batch of the active mode, then the listing is read again.
void StartBatch(Workspace& ws, Host& host);

// Imports each WAV file marked "C1" (Mark column 7): "Busy " while it runs, then "Pass " or "Error ".
void RunAudioBatch(Workspace& ws, Host& host);

// Averages the analyzer files marked in the listing (Source: the Mark cell begins with "C1"; Reference:
// it is exactly "C1").
void RunAverageBatch(Workspace& ws, Host& host, AverageKind kind);

// The averaging itself over `items` in order: files of the other kind ("@" names are references) are
// passed over, files that cannot be read are skipped with their error, the rest are summed and divided
// into the Buffer columns, and the result is saved where the save dialog says. Rows > 0 get their
// progress marks ("B" + row, "P" + row, "Error ") in the listing.
void AverageAnalyzerFiles(Workspace& ws, Host& host, AverageKind kind, const std::vector<AverageItem>& items);

// The weight the average batch gives to the analyzer file at `path`: the one set with "Set Weight", else 1.
double AverageWeightOf(const Workspace& ws, const std::string& path);

// "Set Weight" (`SetWeight1_Click`): the weight typed into `AverageWeight1` (a number above 0) for the
// selected file of the Source or Reference listing; a bad weight is refused with an error. The label
// `WeightsLabel` then lists the files of the listed folder whose weight is not 1.
void SetAverageWeight(Workspace& ws, Host& host);

// The error text for a listed name that is not a plain file name.
std::string RefusedNameMessage(const std::string& name);

// True when `name` belongs to the kind: references begin with "@", sources do not.
bool IsNameOfKind(const std::string& name, AverageKind kind);

}  // namespace vorn
