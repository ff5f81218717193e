#pragma once
// An object manager and a battle manager joined as the battle joins them, on a headless host.
#include <gtest/gtest.h>

#include "battle_manager.h"
#include "object_manager.h"
#include "platform/headless_host.h"

namespace veldris_test {

class BattleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host_);
        objects_ = new veldris::ObjectManager();
        battle_ = new veldris::BattleManager();
        battle_->Init();
        battle_->SetObjectManager(objects_);
    }
    void TearDown() override {
        objects_->Destroy();
        battle_->Destroy();
        platform::SetCurrentHost(nullptr);
    }

    platform::HeadlessHost host_;
    veldris::ObjectManager* objects_ = nullptr;
    veldris::BattleManager* battle_ = nullptr;
};

}  // namespace veldris_test
