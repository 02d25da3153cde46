// The command-line host: loads a design file into the in-memory host and runs the add-in's
// commands on it, answering their dialogs from the command line.
//
//   fusionsim export DESIGN.json OUTPUT.nbs

#include "ExportSummary.h"
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "sim/DesignFile.h"
#include "sim/SimApplication.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace {

constexpr const char* usage = "usage: fusionsim export DESIGN.json OUTPUT.nbs\n";

int export_command(const std::string& design_file, const std::string& output) {
    adsk::sim::InstalledApplication application;
    adsk::sim::load_design_file(*application, design_file);
    if (application->documents.empty()) {
        std::cerr << "fusionsim: " << design_file << ": the file holds no document\n";
        return 1;
    }
    auto document = application->documents.front();
    application->active_document_ = document;
    application->user_interface_->file_dialog_answers.push_back(output);

    FusionExporter::held_application = application.application;
    FusionExporter::held_user_interface = application->user_interface_;
    auto start = std::chrono::steady_clock::now();
    export_scene(FusionExporter::instance(), application->activeDocument());
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    FusionExporter::destroy_instance();
    FusionExporter::held_application = nullptr;
    FusionExporter::held_user_interface = nullptr;

    std::error_code error;
    const auto bytes = std::filesystem::file_size(output, error);
    if (error) {
        std::cerr << "fusionsim: " << output << ": the export wrote no file\n";
        return 1;
    }
    ExportSummary summary = summarize_export(*document);
    std::printf("exported %s: %llu components, %llu bodies, %llu triangles, %llu bytes, %.3f s\n",
                output.c_str(), static_cast<unsigned long long>(summary.components),
                static_cast<unsigned long long>(summary.bodies),
                static_cast<unsigned long long>(summary.triangles),
                static_cast<unsigned long long>(bytes), seconds.count());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "export") {
        std::cerr << usage;
        return 2;
    }
    try {
        return export_command(argv[2], argv[3]);
    } catch (const adsk::sim::DesignFileError& error) {
        std::cerr << "fusionsim: " << error.what() << "\n";
    } catch (const adsk::core::ApiError&) {
        std::cerr << "fusionsim: the export needed an object the host could not give\n";
    } catch (const std::exception& error) {
        std::cerr << "fusionsim: export failed: " << error.what() << "\n";
    }
    return 1;
}
