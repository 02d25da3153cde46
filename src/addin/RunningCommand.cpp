// The mark of a running command, set for the command's lifetime.
#include "addin/RunningCommand.h"

namespace {

bool running = false;

} // namespace

RunningCommand::RunningCommand() : started_(!running) {
    running = true;
}

RunningCommand::~RunningCommand() {
    if (started_) {
        running = false;
    }
}

bool RunningCommand::any() {
    return running;
}
