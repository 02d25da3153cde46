// The process's application, as the in-memory host installed it.
#include "Core/Application/Application.h"
#include "HostSeams.h"

namespace adsk {
namespace {

core::Ptr<core::Application>& installed() {
    static core::Ptr<core::Application> application;
    return application;
}

} // namespace

core::Ptr<core::Application> core::Application::get() {
    return installed();
}

void host::installApplication(const core::Ptr<core::Application>& application) {
    installed() = application;
}

} // namespace adsk
