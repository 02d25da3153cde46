// Exports a tiny scene to "-" between prints to standard output, for the file factory's test. The
// prints end without a newline, which a text-mode stream would translate.
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <cstdio>

int main() {
    std::printf("before;");
    qor::LightFileFactory factory("-");
    qor::qorSceneapi_oo layer(factory);
    layer.begin_group("g");
    std::printf("after;");
    std::fflush(stdout);
    layer.end_group();
    factory.close();
    std::printf("closed;");
    return 0;
}
