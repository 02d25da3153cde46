// An add-in shaped the way the host expects: plain-named entry points, host imports only.
extern "C" __declspec(dllimport) int fixture_host_version();

extern "C" __declspec(dllexport) bool run(const char*) {
    return fixture_host_version() == 7;
}
extern "C" __declspec(dllexport) bool stop(const char*) {
    return true;
}
