#pragma once
// Loading an analyzer file as the SOURCE or the REFERENCE: the file is read into the Buffer columns,
// copied into the Source or Ref columns, its descriptive texts recorded and its caption set, and then the
// EQ suggestion, the EQ Final and every chart are recomputed. A file whose read raised an error is not
// used: nothing is copied, the caption keeps what it showed and nothing is recomputed.

#include <string>

namespace vorn {

struct Workspace;
class Host;

// Copies Buffer into Source (spectrum rows 0..1000 with their frequency texts, signal rows 0..1000 with
// values below -100 first clamped to -100 in Buffer too) and the metadata boxes into the Source names.
void CreateSourceBuffer(Workspace& ws, Host& host);
// The same into Ref.
void CreateReferenceBuffer(Workspace& ws, Host& host);

// "Load Source" / "Load Reference" from the open dialog (Sources / References folder).
void LoadSourceFromDialog(Workspace& ws, Host& host);
void LoadReferenceFromDialog(Workspace& ws, Host& host);

// Loads `fileName` of the listed folder (`Dir2`) as source. The caller takes the name from column 1 of
// the selected source row of the listing grid, clamped to its last row. An empty name or a file that is
// not in the folder raises "Error loading Source : " + path.
void LoadSourceFromGrid(Workspace& ws, Host& host, const std::string& fileName);

// Loads `fileName` of the listed folder as reference. `referenceListing`: the listing shows reference
// files (the loaded reference is then named after the listed file); otherwise it shows source files.
void LoadReferenceFromGrid(Workspace& ws, Host& host, const std::string& fileName, bool referenceListing);

}  // namespace vorn
