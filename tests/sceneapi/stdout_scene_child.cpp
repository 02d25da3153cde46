// Exports a tiny scene to "-" between prints to standard output, for the file factory's test.
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <cstdio>

int main() {
    std::printf("before\n");
    qor::LightFileFactory factory("-");
    qor::qorSceneapi_oo layer(factory);
    layer.begin_group("g");
    std::printf("after\n");
    std::fflush(stdout);
    layer.end_group();
    factory.close();
    std::printf("closed\n");
    return 0;
}
