// An add-in whose entry points lack C linkage, so the host cannot find them by name.
extern "C" __declspec(dllimport) int fixture_host_version();

__declspec(dllexport) bool run(const char*) {
    return fixture_host_version() == 7;
}
__declspec(dllexport) bool stop(const char*) {
    return true;
}
