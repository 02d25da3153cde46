// Programs of the build run through the shell with their output captured.
#include "run_program.h"
#include "support/file_bytes.h"

#include <cstdlib>
#include <filesystem>

namespace nimbrel_test {

namespace {

void append_quoted(std::string& command, const std::string& text) {
    command.append(" \"").append(text).append("\"");
}

} // namespace

Finished run(const ScratchDir& scratch, const std::string& program,
             const std::vector<std::string>& arguments) {
    // A leading command that both sh and cmd know keeps cmd from stripping the outer quotes.
    std::string command = "cd . &&";
    append_quoted(command, program);
    for (const std::string& argument : arguments) {
        append_quoted(command, argument);
    }
    std::filesystem::path out = scratch.path() / "stdout.txt", err = scratch.path() / "stderr.txt";
    command.append(" >");
    append_quoted(command, out.string());
    command.append(" 2>");
    append_quoted(command, err.string());
    int status = std::system(command.c_str());
    return {status, read_file(out), read_file(err)};
}

} // namespace nimbrel_test
