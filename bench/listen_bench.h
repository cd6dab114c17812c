#pragma once
// The listening benchmark: the player through the sound server's default output, as `vorn listen` and the
// window's bar run it. It needs a sound server: `bash scripts/with-sound-server.sh build-bench/vorn_bench
// --listen-only` starts a private PulseAudio with a null sink for it.

namespace vorn::bench {

// Prints the report: the delay from a key to the new slot's first frame at the sound server over many
// switches, the estimate of when it is heard (the server's queue ahead of it added), and the CPU the
// playback takes. False when there is no output device or playback failed.
bool ListenReport();

}  // namespace vorn::bench
