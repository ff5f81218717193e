/*
 * Seeds the random generator, turns the colour key off and builds the one TimeAttackScene, whose
 * Update and Draw results become the frame's results; the stopwatch starts when the scene is
 * created.
 */
#include "game_app.h"

#include <cstdlib>

#include "game_engine.h"
#include "log_writer.h"
#include "platform/clock.h"

namespace quorvane {

int GameApp::Init(GameEngine* engine) {
    std::srand(static_cast<unsigned>(platform::CalendarTime()));
    engine->SetColourKey(0, 0, 0, 0);
    return CreateScene(engine);
}

int GameApp::CreateScene(GameEngine* engine) {
    static_cast<void>(std::rand());
    LogWriter("ゲームを初期化します");
    scene_ = std::make_unique<TimeAttackScene>();
    scene_->Init(engine);
    engine->StartStopWatch();
    return 0;
}

int GameApp::Update(platform::WindowHandle /*window*/) {
    // Any result from the scene other than -1 becomes 0.
    return scene_->Update() == -1 ? -1 : 0;
}

int GameApp::Draw(platform::WindowHandle /*window*/) {
    return scene_->Draw();
}

}  // namespace quorvane
