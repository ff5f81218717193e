/*
 * Runs one scene state at a time. Init builds the first state through the factory, and each Update
 * advances it. Once GetState is nonzero, Update swaps in whatever Next returns. Pace sleeps out
 * the rest of each 33 ms frame.
 */
#include "scene_director.h"

#include "platform/clock.h"

namespace veldris {

int SceneDirector::Init() {
    timer_ = new Timer();
    state_ = factory_(kFirstStateType);
    state_->Init();
    timer_->Reset();
    return 0;
}

int SceneDirector::Update() {
    state_->Update();
    if (state_->GetState() == 0) {
        return 0;
    }
    SceneState* next = state_->Next();  // the old state destroys itself, unless null comes back
    if (next == nullptr) {
        return -1;
    }
    state_ = next;
    return 0;
}

int SceneDirector::Draw() {
    state_->Draw();
    return 0;
}

int SceneDirector::Destroy() {
    timer_->Destroy();
    state_->Destroy();
    delete this;
    return 0;
}

int SceneDirector::Pace() {
    const std::int32_t wait = kFrameMs - timer_->Lap();
    if (wait > 0) {
        platform::Sleep(static_cast<std::uint32_t>(wait));
    }
    return 0;
}

}  // namespace veldris
