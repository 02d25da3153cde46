// fusionsim on a pseudo-terminal, as a person runs it: the add-in's progress dialog drawn as one
// line, and Ctrl-C pressing its cancel button.
#include "StubState.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The macro is a string literal, joined with the path at compile time.
const std::string small_assembly = NIMBREL_SOURCE_DIR "/tests/fixtures/e2e/small_assembly.json";

/// fusionsim with its standard streams on a pseudo-terminal, each event processing slowed so that
/// the dialog's one-second delay passes on a small design.
class OnTerminal {
public:
    // forkpty returns in both processes: the child has the new terminal as its standard streams,
    // the parent holds the other end in terminal_. If it fails, pid_ is -1 and started() is false.
    explicit OnTerminal(const std::vector<std::string>& arguments) {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            // Set in the child only, so the test process keeps its own environment.
            setenv("NIMBREL_FUSIONSIM_EVENT_MS", "250", 1);
            // execv wants a null-terminated array of mutable pointers. They borrow the strings of
            // `arguments`, which live until the new program replaces this one.
            std::vector<char*> argv{const_cast<char*>(FUSIONSIM)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(FUSIONSIM, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, and the failure shows as exit status 127.
            _exit(127);
        }
    }
    ~OnTerminal() {
        // A test that returns early must not leave the program running or unreaped. Once
        // exit_status() has reaped it, the process id may belong to another process, so it is not
        // signalled again.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) {
            close(terminal_);
        }
    }

    bool started() const { return pid_ > 0; }

    /// Reads until `text` has appeared or the program ends; false when it did not appear.
    bool read_until(const std::string& text) {
        // The search covers everything shown so far, so a text split over two reads is found, and
        // one that has already arrived needs no reading.
        while (shown.find(text) == std::string::npos) {
            pollfd ready{terminal_, POLLIN, 0};
            // The 20 seconds limit each wait for more output, not the whole call.
            if (poll(&ready, 1, 20000) <= 0) {
                return false;
            }
            char buffer[4096];
            const ssize_t count = read(terminal_, buffer, sizeof buffer);
            // On Linux, reading fails once the program has closed its side of the terminal, so
            // this is also the normal end of output.
            if (count <= 0) {
                return false;
            }
            shown.append(buffer, size_t(count));
        }
        return true;
    }

    /// Ctrl-C typed at the terminal.
    void type_ctrl_c() { ASSERT_EQ(write(terminal_, "\x03", 1), 1); }

    int exit_status() {
        // The program does not print this text, so the call reads until the output ends. Without
        // that, a program blocked on a full terminal buffer would never exit and waitpid would not
        // return.
        read_until("\x01never");
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        // A death by signal gives -1, which keeps it apart from the status 1 of a cancelled
        // export.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string shown;

private:
    int terminal_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
};

} // namespace

TEST(FusionsimProgress, ExportDrawsTheDialogAsOneLineAndClearsIt) {
    nimbrel_test::ScratchDir scratch;
    const fs::path output = scratch.path() / "hinge.nbs";
    OnTerminal fusionsim({"export", small_assembly, output.string()});
    ASSERT_TRUE(fusionsim.started());
    // exit_status() is also what collects the output, so it comes before the checks on `shown`.
    ASSERT_EQ(fusionsim.exit_status(), 0) << fusionsim.shown;

    const std::string& shown = fusionsim.shown;
    // Each redraw starts with a carriage return, and \033[K erases what a longer earlier text left
    // behind.
    EXPECT_NE(shown.find("\rExport to Nimbrel .nbs [##"), std::string::npos) << shown;
    EXPECT_NE(shown.find("% Writing: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("(Ctrl-C cancels)\033[K"), std::string::npos) << shown;
    // The bar is erased before the summary line.
    EXPECT_NE(shown.find("\r\033[Kexported "), std::string::npos) << shown;
    const size_t summary = shown.find("exported ");
    // The first newline of all must be the first one after the summary, so none came before it.
    EXPECT_EQ(shown.find('\n'), shown.find('\n', summary)) << "the bar never starts a new line";
}

TEST(FusionsimProgress, CtrlCCancelsTheExportAndLeavesTheFile) {
    nimbrel_test::ScratchDir scratch;
    const fs::path output = scratch.path() / "hinge.nbs";
    std::ofstream(output) << "the user's scene";
    OnTerminal fusionsim({"export", small_assembly, output.string()});
    ASSERT_TRUE(fusionsim.started());
    // Waiting for the bar makes sure that the key press meets an export in progress.
    ASSERT_TRUE(fusionsim.read_until("Export to Nimbrel .nbs [")) << fusionsim.shown;
    // The terminal turns this byte into SIGINT for the program in its foreground.
    fusionsim.type_ctrl_c();
    EXPECT_EQ(fusionsim.exit_status(), 1) << fusionsim.shown;

    EXPECT_NE(fusionsim.shown.find("export cancelled"), std::string::npos) << fusionsim.shown;
    EXPECT_EQ(nimbrel_test::read_file(output), "the user's scene");
    // One entry means that no temporary file stays beside the user's scene.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), {}), 1);
}

TEST(FusionsimProgress, CtrlCWhileWaitingForAStartedRendererCancelsTheRender) {
    nimbrel_test::ScratchDir scratch{"nimbrel-fusionsim-progress"};
    const fs::path registry_file = scratch.path() / "nimbrel.reg";
    ASSERT_TRUE(livestub::write_registry_file(registry_file, scratch.path() / "resources"));
    // fusionsim and the renderer it starts inherit both.
    setenv("NIMBREL_REGISTRY_FILE", registry_file.c_str(), 1);
    setenv("NIMBREL_LIVESTUB_IDLE_SECONDS", "120", 1);
    // Asked for only after the registry variable is set; the next line confirms that it lies in
    // this test's scratch folder.
    const fs::path state = livestub::state_folder();
    ASSERT_EQ(state, scratch.path() / "resources" / "livestub");
    int status = -1;
    std::string shown;
    {
        OnTerminal fusionsim({"render", small_assembly});
        ASSERT_TRUE(fusionsim.started());
        // The result is kept instead of asserted, because returning here would skip stopping the
        // renderer below.
        const bool drawn = fusionsim.read_until("Render in Nimbrel 7 [");
        if (drawn) {
            fusionsim.type_ctrl_c();
        }
        status = fusionsim.exit_status();
        shown = fusionsim.shown;
        EXPECT_TRUE(drawn) << shown;
    }
    const std::vector<livestub::RendererInfo> renderers = livestub::running_renderers(state);
    // The renderer is a process of its own that can outlive fusionsim. It must have received
    // nothing, and it is stopped before the output is judged.
    for (const livestub::RendererInfo& renderer : renderers) {
        EXPECT_EQ(livestub::transfer_count(livestub::renderer_folder(state, renderer.process_id)),
                  0);
        EXPECT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));
    }
    unsetenv("NIMBREL_REGISTRY_FILE");

    EXPECT_EQ(status, 1) << shown;
    EXPECT_NE(shown.find("Connecting to Nimbrel"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Converting"), std::string::npos) << "cancelled before connecting";
    EXPECT_NE(shown.find("  cancelled"), std::string::npos) << shown;
    // A cancel is the user's choice and must not be reported as a failure.
    EXPECT_EQ(shown.find("message box"), std::string::npos) << shown;
}
