#include "win_main.h"

#include "scene_factory.h"

namespace tirowan {

int RunTirowan(platform::InstanceHandle instance, framework::GameApplication& app) {
    SceneFactory factory;
    framework::InstallSceneFactory(&factory);
    const int status = framework::RunApplication(instance, kWindowTitle, app);
    framework::InstallSceneFactory(nullptr);
    return status;
}

int WinMain(platform::InstanceHandle instance) {
    // Local rather than static: the scenes and the device are released before the host that
    // main() owns goes away.
    framework::GameApplication app;
    return RunTirowan(instance, app);
}

}  // namespace tirowan
