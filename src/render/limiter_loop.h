#pragma once
// The preview's loops after the limiter: the gain corrected until the output reaches its target loudness,
// and the EQ corrected (job.retune) until the output's tone is what the EQ meant it to be. The first pass
// runs the mix through its EQ, measures its loudness and keeps it, with the peaks the limiter reads, in a
// working file beside the output (OUT.equalized.raw, removed at the end whatever happens); each later pass
// reads that file and runs only the gain, the limiter's gain and the meters, and tries a second gain 1 dB
// higher beside the first (the probe), so that the next gain follows the slope of the loudness the
// limiter leaves (one more pass is usually enough). The probe's tone is measured too: the tone loop is
// handed the output's tone moved along it to the next pass's gain, so that it corrects what the limiter
// will do there. A pass with a corrected EQ runs through the mix again and keeps it anew. The limiter's
// gain and the probe run on two threads of their own while the pass makes the next block. Every pass
// writes the preview; the last one is kept.

#include "render/mix_render.h"

namespace vorn {

// Renders `job`, which has a target, the limiter and a Max Limiting. False with result.error when the mix
// cannot be read, the output or the working file cannot be written, or the progress callback stopped it;
// nothing is left behind then.
bool RunLimiterLoop(const RenderJob& job, RenderResult& result);

}  // namespace vorn
