#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

static volatile sig_atomic_t received = 0;

// Only a flag: nothing else is safe in a handler.
static void onStopSignal(int sig) { received = sig; }

void watchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

int stopSignal() { return received; }
