#include "addin/RunningCommand.h"

namespace {

bool running = false;

} // namespace

RunningCommand::RunningCommand() : started_(!running) {
    running = true;
}

RunningCommand::~RunningCommand() {
    if (started_)
        running = false;
}

bool RunningCommand::any() {
    return running;
}
