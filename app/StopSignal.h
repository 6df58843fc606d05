#pragma once
// SIGTERM and SIGINT as a request to stop: the handler only records the signal, the app's loops
// look at it between frames, finish the frame in hand, write what they were asked to write and
// exit with 128 + the signal.

namespace app {

class StopSignal {
public:
    /// Installs the handlers (once per process).
    static void Install();
    /// The signal received, or 0.
    static int Received();
    /// 128 + the signal received (the shell's convention), or `otherwise` when none came.
    static int ExitCode(int otherwise);
};

}  // namespace app
