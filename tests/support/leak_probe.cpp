// Loses memory on purpose: a sanitizer build whose leak check is off would pass every leak test.
#include <cstdio>
#include <cstring>

int main() {
    char* lost = new char[64];
    std::strcpy(lost, "leaked 64 bytes");
    std::puts(lost);
    lost = nullptr;
    return 0;
}
