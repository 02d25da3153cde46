#include "sim/SimApplication.h"

#include "HostSeams.h"

namespace adsk::sim {
namespace {

int live_count = 0;

} // namespace

int live_objects() {
    return live_count;
}

void detail::count_object(int delta) {
    live_count += delta;
}

SimApplication::SimApplication()
    : user_interface_(make<SimUserInterface>()), preferences_(make<SimPreferences>()),
      viewport_(make<SimViewport>()) {}

core::Ptr<SimDocument> SimApplication::add_document(const std::string& name) {
    documents.push_back(make<SimDocument>(name));
    if (!active_document_)
        active_document_ = documents.back();
    return documents.back();
}

void SimApplication::close_document(const core::Ptr<SimDocument>& document) {
    std::erase(documents, document);
    if (active_document_ == document)
        active_document_ = nullptr;
    document->closed_ = true;
}

void SimApplication::processEvents() {
    if (user_interface_)
        user_interface_->process_events();
}

InstalledApplication::InstalledApplication()
    : application(make<SimApplication>()), previous_(core::Application::get()),
      previous_loop_(host::installEventLoop(application.get())) {
    host::installApplication(application);
}

InstalledApplication::~InstalledApplication() {
    host::installEventLoop(previous_loop_);
    host::installApplication(previous_);
}

} // namespace adsk::sim
