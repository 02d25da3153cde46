// Stands in for the host library that an add-in may import from.
extern "C" __declspec(dllexport) int fixture_host_version() {
    return 7;
}
