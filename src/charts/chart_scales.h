#pragma once
// The dB scales of the charts, computed from the tables as they stand.

namespace vorn {

struct Workspace;

// SpectrumScale: 10 x Int((Max + 1) / 10) over the source columns (when loaded) and the reference columns
// (when loaded); 100 instead when "Scale Max 100 dB" (EQDSPpref) is on.
double SpectrumScaleNow(Workspace& ws);

// Int(Max + 2) over the Left and Right records of one spectrum column (kEQS, kEQF, kPreset, kMulti): the
// half range of a bipolar chart, at least 2.
double BipolarScaleOf(Workspace& ws, int column);

// SignalsScale: 10 x Int((M + 1) / 10), M over all signals of the loaded source and reference columns.
double SignalsScaleNow(Workspace& ws);

// GraphicEqScale as the refresh computes it: Int(Max + 1) over the band gains of bands 1..BandCount.
double GraphicEqScaleNow(Workspace& ws);

}  // namespace vorn
