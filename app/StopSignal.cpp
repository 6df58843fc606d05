#include "StopSignal.h"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t received = 0;

void OnSignal(int signal) {
    received = signal;
}

}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking wait returns early, so the loop sees the request at once.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal::Received() {
    return received;
}

int StopSignal::ExitCode(int otherwise) {
    return received != 0 ? 128 + received : otherwise;
}

}  // namespace app
