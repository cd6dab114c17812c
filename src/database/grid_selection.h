#pragma once
// Selecting and marking rows of the listing grid `MSFlexGrid2` for the active listing mode. The Mark
// cell (column 7 in the Audio and Source layouts, column 3 in the Reference layout) holds "C1" for the
// next batch, "C2" and "  " as the other states of the Mark cycle, or a batch's progress marks.

namespace vorn {

struct Workspace;
class Host;

// The panel beside the listing follows the selected row in the Source and Reference modes: the six header
// texts are those of the selected analyzer file (empty when no file is selected) and the "Weight" box
// (`AverageWeight1`) holds its weight for the average batch (1 unless set). Other modes: nothing changes.
void ShowSelectedFile(Workspace& ws, Host& host);

// A click on the grid: the grid's current row (set by the view) becomes the selected row.
void ClickListingRow(Workspace& ws, Host& host);
// "Up" and "Down": the selected row moves by one, staying within the data rows.
void MoveSelectionUp(Workspace& ws, Host& host);
void MoveSelectionDown(Workspace& ws, Host& host);
// "Mark": the selected row's Mark cell cycles "C1", "C2", "  ", "C1", ...
void CycleMark(Workspace& ws, Host& host);
// "Mark All": every data row gets "C1".
void MarkAllRows(Workspace& ws, Host& host);
// "Clear": every Mark cell that is exactly "C1" is emptied; other marks stay.
void ClearMarks(Workspace& ws, Host& host);

}  // namespace vorn
