// The command-line host: loads the add-in library into the in-memory host as the real host does,
// starts it, and clicks its controls on the designs of design files.
//
//   fusionsim export [--option NAME=on|off ...] DESIGN.json OUTPUT.nbs
//       clicks the export control, sets the named check boxes of its dialog (instancing,
//       check_textures; the others stay as the user last left them) and presses OK, and answers
//       its file dialog with OUTPUT.nbs.
//   fusionsim render [--tree] [--stop-renderers] DESIGN.json [DESIGN2.json ...]
//       clicks the render control once per file, in one session: each later file is the same
//       document after an edit. After each click it prints one line per transfer the renderer
//       received (with --tree its whole tree too) and any message box. Without
//       NIMBREL_REGISTRY_FILE the build's stand-in renderer is used. --stop-renderers stops the
//       stand-in renderers that the clicks started once the last click is done.
//   fusionsim live [--tree] [--stop-renderers] DESIGN.json [DESIGN2.json ...] [--every MS]
//       switches live update on with the first file open, then every MS milliseconds (1000 by
//       default) applies the next file as an edit of the document (a command that terminates),
//       idling in between as the host does; prints what each automatic transfer sent and any
//       message box, and after the last edit waits for its transfer. Live update is switched off
//       again at the end unless it was on already.

#include "AddinHost.h"
#include "ExportSummary.h"
#include "RendererTransfers.h"
#include "StubState.h"
#include "TerminalProgress.h"
#include "platform/environment.h"
#include "sim/DesignFile.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: fusionsim export [--option instancing|check_textures=on|off ...] DESIGN.json "
    "OUTPUT.nbs\n"
    "       fusionsim render [--tree] [--stop-renderers] DESIGN.json [DESIGN2.json ...]\n"
    "       fusionsim live [--tree] [--stop-renderers] DESIGN.json [DESIGN2.json ...] "
    "[--every MS]\n";

/// The export dialog's check boxes by the names of --option.
const std::map<std::string, std::string> export_option_inputs = {
    {"instancing", "define_repeated_parts_once"},
    {"check_textures", "check_texture_files"},
};

struct ExportOptions {
    /// By check box id.
    std::map<std::string, bool> dialog_choices;
    std::string design_file, output;
};

struct RenderOptions {
    bool tree = false;
    bool stop_renderers = false;
    std::vector<std::string> design_files;
    /// fusionsim live: the time between two edits.
    std::chrono::milliseconds every{1000};
};

using Clock = std::chrono::steady_clock;

/// Clicks the control. The add-in library is unloaded when the host goes out of scope, so an
/// exception it raised is copied into one of ours first: reading the original's message later
/// would call into unloaded code.
void click_control(AddinHost& host, const std::string& control_id) {
    try {
        host.click(control_id);
    } catch (const std::exception& error) {
        throw std::runtime_error(error.what());
    }
}

/// Loads the file's documents and makes its active one the host's active document.
adsk::core::Ptr<adsk::sim::SimDocument> open_design(adsk::sim::SimApplication& application,
                                                    const std::string& design_file) {
    application.active_document_ = nullptr;
    adsk::sim::load_design_file(application, design_file);
    if (!application.active_document_) {
        throw adsk::sim::DesignFileError(design_file + ": the file holds no active document");
    }
    return application.active_document_;
}

/// Whether the user cancelled the last progress dialog the add-in showed.
bool cancelled(const adsk::sim::SimUserInterface& ui) {
    return !ui.progress_dialogs.empty() && ui.progress_dialogs.back()->wasCancelled();
}

int export_command(const ExportOptions& options) {
    const std::string& output = options.output;
    // The file dialog takes an empty name for a cancel, so the export would write nothing.
    if (output.empty()) {
        std::cerr << "fusionsim: the output file name is empty\n" << usage;
        return 2;
    }
    TerminalProgress progress;
    AddinHost host(FUSIONSIM_ADDIN_LIBRARY);
    auto& ui = *host.application().user_interface_;
    ui.progress_presenter = &progress;
    auto document = open_design(host.application(), options.design_file);
    ui.command_dialog_answers.push_back(options.dialog_choices);
    ui.file_dialog_answers.push_back(output);

    const ExportSummary summary = summarize_export(*document);
    auto start = std::chrono::steady_clock::now();
    click_control(host, export_control_id);
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (cancelled(ui)) {
        std::cerr << "fusionsim: export cancelled; " << output << " is as it was\n";
        return 1;
    }

    // The add-in reports its failures in message boxes, as inside the host; a warning leaves the
    // export standing.
    bool failed = false;
    for (const auto& box : host.application().user_interface_->message_boxes) {
        std::cerr << "fusionsim: message box: " << box.text << "\n";
        failed = failed || box.icon != adsk::core::WarningIconType;
    }
    if (failed) {
        return 1;
    }

    std::error_code error;
    const auto status = std::filesystem::status(output, error);
    std::string written;
    if (std::filesystem::is_regular_file(status)) {
        const auto bytes = std::filesystem::file_size(output, error);
        written = std::to_string(static_cast<unsigned long long>(bytes)) + " bytes";
    } else if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        // A device takes the scene without keeping a size.
        written = "written to a device";
    } else {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error) {
        std::cerr << "fusionsim: " << output << ": the export wrote no file\n";
        return 1;
    }
    std::printf("exported %s: %llu visible components, %llu visible bodies, %llu triangles, %s, "
                "%.3f s\n",
                output.c_str(), static_cast<unsigned long long>(summary.components),
                static_cast<unsigned long long>(summary.bodies),
                static_cast<unsigned long long>(summary.triangles), written.c_str(),
                seconds.count());
    return 0;
}

void print_indented(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::printf("    %s\n", line.c_str());
    }
}

std::vector<int64_t> running_renderer_ids(const std::filesystem::path& state) {
    std::vector<int64_t> ids;
    for (const livestub::RendererInfo& renderer : livestub::running_renderers(state)) {
        ids.push_back(renderer.process_id);
    }
    return ids;
}

/// Stops the renderers running now that were not running before; false when one stays up.
bool stop_started_renderers(const std::filesystem::path& state,
                            const std::vector<int64_t>& running_before) {
    bool stopped_all = true;
    for (int64_t id : running_renderer_ids(state)) {
        if (std::find(running_before.begin(), running_before.end(), id) != running_before.end()) {
            continue;
        }
        if (livestub::stop_renderer(state, id, 10000)) {
            std::printf("stopped the stand-in renderer %lld that the clicks started\n",
                        static_cast<long long>(id));
        } else {
            std::fprintf(stderr, "fusionsim: the stand-in renderer %lld did not stop\n",
                         static_cast<long long>(id));
            stopped_all = false;
        }
    }
    return stopped_all;
}

/// The stand-in renderers' state folder; unless NIMBREL_REGISTRY_FILE names an installation,
/// the build's stand-in renderer is installed first. Nothing when it cannot be.
std::optional<std::filesystem::path> renderer_state() {
    const bool stand_in = !std::getenv("NIMBREL_REGISTRY_FILE");
    if (stand_in &&
        !platform::set_environment_variable("NIMBREL_REGISTRY_FILE", FUSIONSIM_STUB_REGISTRY)) {
        std::cerr << "fusionsim: cannot point NIMBREL_REGISTRY_FILE at the stand-in renderer\n";
        return std::nullopt;
    }
    const std::filesystem::path state = livestub::state_folder();
    if (stand_in) {
        std::printf("renderer: the project's stand-in (tools/livestub), not Nimbrel itself; it "
                    "keeps what it receives in %s\n",
                    state.string().c_str());
    }
    return state;
}

void print_transfer(const ReceivedTransfer& transfer, const std::string& when, bool tree) {
    std::printf("  renderer %lld received transfer %d%s: %s\n",
                static_cast<long long>(transfer.renderer_process_id), transfer.number, when.c_str(),
                one_line_summary(transfer).c_str());
    if (tree) {
        print_indented(transfer.summary);
    }
}

/// What the render and live commands run in: the add-in in the host, with its progress drawn on
/// the terminal, and what the renderers of the state folder receive.
struct RendererSession {
    explicit RendererSession(std::filesystem::path state_folder)
        : state(std::move(state_folder)), running_before(running_renderer_ids(state)),
          host(FUSIONSIM_ADDIN_LIBRARY), watch(state) {
        host.application().user_interface_->progress_presenter = &progress;
    }
    /// With `stop_renderers`, stops the renderers the session started; false when one stays up.
    bool finish(bool stop_renderers) const {
        return !stop_renderers || stop_started_renderers(state, running_before);
    }

    const std::filesystem::path state;
    const std::vector<int64_t> running_before;
    TerminalProgress progress;
    AddinHost host;
    TransferWatch watch;
};

int render_command(const RenderOptions& options) {
    const std::optional<std::filesystem::path> state = renderer_state();
    if (!state) {
        return 1;
    }
    RendererSession session(*state);
    AddinHost& host = session.host;
    auto& ui = *host.application().user_interface_;
    auto& message_boxes = ui.message_boxes;
    TransferWatch& watch = session.watch;
    int failed_clicks = 0;
    const std::vector<std::string>& design_files = options.design_files;
    for (size_t click = 0; click < design_files.size(); ++click) {
        open_design(host.application(), design_files[click]);
        const size_t boxes_before = message_boxes.size();

        auto start = std::chrono::steady_clock::now();
        click_control(host, render_control_id);
        std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

        std::printf("click %zu: %s (%.3f s)\n", click + 1, design_files[click].c_str(),
                    seconds.count());
        const auto transfers = watch.new_transfers();
        for (const ReceivedTransfer& transfer : transfers) {
            print_transfer(transfer, "", options.tree);
        }
        for (size_t box = boxes_before; box < message_boxes.size(); ++box) {
            std::printf("  message box: %s\n", message_boxes[box].text.c_str());
        }
        // The add-in shows a box only when something failed, whatever the renderer received.
        bool failed = message_boxes.size() > boxes_before;
        if (cancelled(ui)) {
            std::printf("  cancelled\n");
            failed = true;
        } else if (transfers.empty()) {
            std::printf("  the renderer received nothing\n");
            failed = true;
        }
        failed_clicks += failed ? 1 : 0;
    }
    const bool stopped = session.finish(options.stop_renderers);
    return failed_clicks == 0 && stopped ? 0 : 1;
}

/// The export command's options and files; nullopt when they do not make a command.
std::optional<ExportOptions> export_options(std::vector<std::string> arguments) {
    ExportOptions options;
    while (arguments.size() >= 2 && arguments[0] == "--option") {
        const std::string& option = arguments[1];
        const size_t equals = option.find('=');
        const auto input = export_option_inputs.find(option.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
        if (input == export_option_inputs.end() || (value != "on" && value != "off")) {
            return std::nullopt;
        }
        options.dialog_choices[input->second] = value == "on";
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2) {
        return std::nullopt;
    }
    options.design_file = arguments[0];
    options.output = arguments[1];
    return options;
}

/// The idle host between two edits: the add-in's automatic transfers printed as they come. With
/// `until_a_transfer`, stops early once one came, and waits longer for one, up to a time far
/// beyond any transfer's. The transfers it saw.
size_t idle_between_edits(AddinHost& host, TransferWatch& watch, Clock::time_point edited,
                          size_t edit, std::chrono::milliseconds every, bool until_a_transfer,
                          bool tree) {
    auto& ui = *host.application().user_interface_;
    const size_t boxes_before = ui.message_boxes.size();
    const Clock::time_point until =
        edited + (until_a_transfer ? every + std::chrono::seconds(60) : every);
    size_t seen = 0;
    while (Clock::now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        host.application().idle_for(std::min(left, std::chrono::milliseconds(20)));
        for (const ReceivedTransfer& transfer : watch.new_transfers()) {
            const std::chrono::duration<double> after = Clock::now() - edited;
            char when[64];
            std::snprintf(when, sizeof when, ", %.3f s after edit %zu", after.count(), edit);
            print_transfer(transfer, when, tree);
            ++seen;
        }
        if (ui.message_boxes.size() > boxes_before) {
            for (size_t box = boxes_before; box < ui.message_boxes.size(); ++box) {
                std::printf("  message box: %s\n", ui.message_boxes[box].text.c_str());
            }
            break;
        }
        if (until_a_transfer && seen > 0) {
            break;
        }
    }
    return seen;
}

bool live_update_is_on(AddinHost& host) {
    auto definition =
        host.application().user_interface_->command_definitions_->itemById(live_update_control_id);
    const adsk::core::Ptr<adsk::core::CheckBoxControlDefinition> check_box =
        definition ? definition->controlDefinition() : nullptr;
    return check_box && check_box->isChecked();
}

int live_command(const RenderOptions& options) {
    const std::optional<std::filesystem::path> state = renderer_state();
    if (!state) {
        return 1;
    }
    RendererSession session(*state);
    AddinHost& host = session.host;
    adsk::sim::SimApplication& application = host.application();
    auto& ui = *application.user_interface_;
    TransferWatch& watch = session.watch;
    const std::vector<std::string>& design_files = options.design_files;

    // The first file is the document the user opens; live update goes on with it open.
    application.activate_document(open_design(application, design_files[0]));
    const bool was_on = live_update_is_on(host);
    if (!was_on) {
        click_control(host, live_update_control_id);
    }
    if (!live_update_is_on(host)) {
        std::fprintf(stderr, "fusionsim: live update did not switch on\n");
        return 1;
    }
    size_t last_edit_transfers = 0;
    for (size_t edit = 1; edit <= design_files.size(); ++edit) {
        if (edit > 1) {
            open_design(application, design_files[edit - 1]);
            ui.edit("FusionsimEditCommand");
        }
        const Clock::time_point edited = Clock::now();
        std::printf("edit %zu: %s\n", edit, design_files[edit - 1].c_str());
        last_edit_transfers = idle_between_edits(host, watch, edited, edit, options.every,
                                                 edit == design_files.size(), options.tree);
        if (!live_update_is_on(host)) {
            break;
        }
    }
    const bool failed = !live_update_is_on(host) || last_edit_transfers == 0;
    if (last_edit_transfers == 0 && live_update_is_on(host)) {
        std::printf("  the renderer received nothing after the last edit\n");
    }
    if (!was_on && live_update_is_on(host)) {
        click_control(host, live_update_control_id);
    }
    const bool stopped = session.finish(options.stop_renderers);
    return !failed && stopped ? 0 : 1;
}

/// The render and live commands' options and files; nullopt when they do not make a command.
/// `--every MS` is taken by the live command alone.
std::optional<RenderOptions> render_options(const std::vector<std::string>& arguments, bool live) {
    RenderOptions options;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--tree" && options.design_files.empty()) {
            options.tree = true;
        } else if (argument == "--stop-renderers" && options.design_files.empty()) {
            options.stop_renderers = true;
        } else if (argument == "--every" && live && at + 1 < arguments.size()) {
            const std::string& value = arguments[++at];
            int milliseconds = 0;
            const char* end = value.data() + value.size();
            const auto parsed = std::from_chars(value.data(), end, milliseconds);
            if (parsed.ec != std::errc() || parsed.ptr != end || milliseconds <= 0) {
                return std::nullopt;
            }
            options.every = std::chrono::milliseconds(milliseconds);
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            options.design_files.push_back(argument);
        }
    }
    if (options.design_files.empty()) {
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h")) {
        std::cout << usage;
        return 0;
    }
    const std::vector<std::string> arguments(argv + std::min(argc, 2), argv + argc);
    const std::optional<ExportOptions> exported =
        command == "export" ? export_options(arguments) : std::nullopt;
    const std::optional<RenderOptions> render = command == "render" || command == "live"
                                                    ? render_options(arguments, command == "live")
                                                    : std::nullopt;
    if (!exported && !render) {
        std::cerr << usage;
        return 2;
    }
    try {
        if (command == "export") {
            return export_command(*exported);
        }
        if (command == "live") {
            return live_command(*render);
        }
        return render_command(*render);
    } catch (const adsk::sim::DesignFileError& error) {
        std::cerr << "fusionsim: " << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "fusionsim: " << command << " failed: " << error.what() << "\n";
    }
    return 1;
}
