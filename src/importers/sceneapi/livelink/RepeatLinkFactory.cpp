// Finding, starting and connecting the renderer whose scene API the live connection uses.
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"

#include "importers/sceneapi/livelink/leading_number.h"
#include "importers/sceneapi/livelink/qorQuery_api.h"

#include "sceneapi/qorScene_api.h"
#include <algorithm>

#include <tinyxml2.h>

#include <cstring>
#include <optional>
#include <vector>

namespace qor {

namespace {

constexpr char no_scene_api[] =
    "Could not get a scene api. Please check your Nimbrel installation.\n";
constexpr char no_query_api[] =
    "Could not get a query api. Please check your Nimbrel installation.\n";
constexpr char no_launch[] = "Unabled to launch Nimbrel. Please check your Nimbrel installation.";
constexpr char no_port[] = "Could not connect on any known port. Please check your Nimbrel "
                           "installation and Live Link settings.";
constexpr char not_confirmed[] =
    "The renderer did not confirm that it received the scene, so it may not show the latest "
    "design. Render again to send the changes once more.";
constexpr char not_connected[] = "The scene was not sent: there was no connection.";

constexpr int lowest_port = 1;
constexpr int highest_port = 65535;

/// The live library is told whether a port came from the renderer itself or from a registry scan.
constexpr int reported_port_mode = 4;
constexpr int scanned_port_mode = 1;

/// The document's first element; null for text that is not well-formed XML.
const tinyxml2::XMLElement* parse_root(tinyxml2::XMLDocument& document, const char* text) {
    if (!text || document.Parse(text) != tinyxml2::XML_SUCCESS) {
        return nullptr;
    }
    return document.FirstChildElement();
}

/// Pre-order, starting at `element` itself.
const tinyxml2::XMLElement* find_first_named(const tinyxml2::XMLElement* element,
                                             const char* name) {
    if (std::strcmp(element->Name(), name) == 0) {
        return element;
    }
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (auto* found = find_first_named(child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// The value of the first child node of the first element so named; nullopt when the instance
/// lacks the element or the element is empty, which the caller treats as no renderer.
std::optional<int> read_number(const tinyxml2::XMLElement* instance, const char* name) {
    const tinyxml2::XMLElement* element = find_first_named(instance, name);
    if (!element || !element->FirstChild() || !element->FirstChild()->Value()) {
        return std::nullopt;
    }
    return leading_number(std::string_view(element->FirstChild()->Value()));
}

/// True when the root has a first child and none of that child's children has children.
bool is_empty_scene(const tinyxml2::XMLElement& root) {
    const tinyxml2::XMLElement* first = root.FirstChildElement();
    if (!first) {
        return false;
    }
    for (auto* child = first->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->FirstChildElement()) {
            return false;
        }
    }
    return true;
}

bool holds_model_set(const tinyxml2::XMLElement& element, const std::string& name, int depth) {
    if (depth <= 0) {
        return false;
    }
    // A model set that is not the active one hides everything below it.
    const char* model_set = element.Attribute("modelset");
    if (model_set && std::strcmp(model_set, "active") != 0) {
        return false;
    }
    const char* element_name = element.Attribute("name");
    if (element_name && name == element_name) {
        return true;
    }
    for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (holds_model_set(*child, name, depth - 1)) {
            return true;
        }
    }
    return false;
}

} // namespace

RepeatLinkFactory::RepeatLinkFactory(LiveLinkServices& services)
    : RepeatLinkFactory(services, default_query_attempts, default_pause_ms) {}

RepeatLinkFactory::RepeatLinkFactory(LiveLinkServices& services, int query_attempts, int pause_ms)
    : query_attempts_(query_attempts), pause_ms_(pause_ms), services_(&services) {}

RepeatLinkFactory::~RepeatLinkFactory() {
    close();
}

qorScene_api* RepeatLinkFactory::api() {
    error_message_.clear();
    error_detail_.clear();
    if (!scene_api_) {
        std::string reason = connect();
        if (!reason.empty()) {
            error_message_ = "Failed to connect. " + reason;
        }
    }
    return scene_api_;
}

void RepeatLinkFactory::write_header(qorSceneapi_oo&) {}

void RepeatLinkFactory::close() {
    if (scene_api_) {
        finish();
    }
}

bool RepeatLinkFactory::finish() {
    error_detail_.clear();
    if (!scene_api_) {
        error_message_ = not_connected;
        return false;
    }
    // The live library answers here whether the renderer took in and acknowledged the stream.
    const bool confirmed = scene_api_->disconnect();
    services_->release_live();
    scene_api_ = nullptr;
    if (!confirmed) {
        error_message_ = not_confirmed;
    }
    return confirmed;
}

void RepeatLinkFactory::set_version_range(int min_major, int max_major) {
    min_major_ = min_major;
    max_major_ = max_major;
}

void RepeatLinkFactory::set_model_set_name(const std::string& name) {
    model_set_name_ = name;
}

void RepeatLinkFactory::set_accept_any_instance(bool accept) {
    accept_any_instance_ = accept;
}

std::string RepeatLinkFactory::connect() {
    qorScene_api* api = services_->scene_api(min_major_, max_major_);
    if (!api) {
        error_detail_ = services_->load_failure();
        return no_scene_api;
    }
    api->id(scene_id_);
    qorQuery_api* query = services_->query_api(min_major_, max_major_);
    if (!query) {
        error_detail_ = services_->load_failure();
        return no_query_api;
    }

    chosen_process_id_ = 0;
    Instance chosen = find_instance(*query);
    if (chosen.major_version == 0) {
        LaunchResult started = services_->launch(min_major_, max_major_);
        if (!started) {
            error_detail_ = started.reason();
            return no_launch;
        }
        for (int attempt = 1; attempt < query_attempts_ && chosen.major_version == 0; ++attempt) {
            chosen = find_instance(*query);
            // A renderer that is gone will never be listed: waiting on would only keep the user.
            if (chosen.major_version == 0) {
                if (std::optional<int> code = (*started)->exit_code()) {
                    return "Nimbrel was started but ended at once (exit code " +
                           std::to_string(*code) + ")";
                }
            }
            services_->pause(pause_ms_);
        }
    }

    const platform::Status connected = chosen.livelink_port > 0
                                           ? connect_to_reported_port(*api, chosen.livelink_port)
                                           : connect_to_configured_ports(*api);
    if (!connected) {
        error_detail_ = connected.reason();
        return no_port;
    }
    chosen_process_id_ = chosen.livelink_port > 0 ? chosen.process_id : 0;
    scene_api_ = api;
    return {};
}

platform::Status RepeatLinkFactory::connect_to_reported_port(qorScene_api& api, int port) {
    if (api.connect("localhost", unsigned(port), reported_port_mode)) {
        return {};
    }
    return platform::Failure{"the renderer did not answer on localhost, port " +
                             std::to_string(port) + ", which it reported"};
}

platform::Status RepeatLinkFactory::connect_to_configured_ports(qorScene_api& api) {
    int first = -1;
    int last = -1;
    // The configured ports are read from whichever installation is newest, not only from the
    // accepted range.
    int status = services_->live_link_ports(first, last, renderer_versions::any_installation.min,
                                            renderer_versions::any_installation.max);
    if (status == port_status::no_installation || status == port_status::no_first_port ||
        first > last) {
        return platform::Failure{"no port range in the registry (LiveLinkPort, LiveLinkMaxPort)"};
    }
    // Only ports a socket can have: a registry range reaching far past them would otherwise
    // hold the host's thread for hours on connects that cannot succeed.
    for (int port = std::max(first, lowest_port); port <= std::min(last, highest_port); ++port) {
        if (api.connect("127.0.0.1", unsigned(port), scanned_port_mode)) {
            return {};
        }
    }
    return platform::Failure{"no renderer answered on 127.0.0.1, ports " + std::to_string(first) +
                             " to " + std::to_string(last) + " (LiveLinkPort, LiveLinkMaxPort)"};
}

RepeatLinkFactory::Instance RepeatLinkFactory::find_instance(qorQuery_api& query) {
    std::vector<Instance> listed;
    {
        tinyxml2::XMLDocument document;
        if (const tinyxml2::XMLElement* root = parse_root(document, query.instance_list())) {
            for (auto* element = root->FirstChildElement(); element;
                 element = element->NextSiblingElement()) {
                std::optional<int> major = read_number(element, "version_major");
                std::optional<int> process = read_number(element, "process_id");
                std::optional<int> port = read_number(element, "livelink_port");
                if (major && process && port && *major >= min_major_ && *major <= max_major_) {
                    listed.push_back({*major, int64_t(*process), *port});
                }
            }
        }
    }

    Instance by_name, any, empty;
    for (const Instance& instance : listed) {
        if (!query.attach_process(instance.process_id)) {
            continue;
        }
        tinyxml2::XMLDocument document;
        // A scene answer without a root reads as no scene at all.
        if (const tinyxml2::XMLElement* root = parse_root(document, query.scene_info())) {
            bool named =
                !model_set_name_.empty() &&
                holds_model_set(*root, model_set_name_,
                                renderer_versions::model_set_search_depth(instance.major_version));
            if (named && instance.major_version > by_name.major_version) {
                by_name = instance;
            }
            if (accept_any_instance_ && instance.major_version > any.major_version) {
                any = instance;
            }
            if (is_empty_scene(*root) && instance.major_version > empty.major_version) {
                empty = instance;
            }
        }
        query.detach_process();
    }

    matched_model_set_ = by_name.major_version != 0;
    if (matched_model_set_) {
        return by_name;
    }
    return any.major_version != 0 ? any : empty;
}

} // namespace qor
