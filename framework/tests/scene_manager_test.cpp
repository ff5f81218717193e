/*
 * Drives SceneManager through a fake factory and fake scenes. The factory records each index it is
 * asked for and returns null for the chosen ones. Each scene appends "id operation" to one shared
 * log and runs per-test hooks that may rewrite the current scene index. The fixture resets the
 * manager's static currentScene and sceneEntered and installs the factory before any Init. Each
 * test then compares the taken log with the expected order of load, enter, update, draw and delete
 * calls.
 */
#include "framework/scene_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/scene_factory.h"
#include "host_fixture.h"

namespace framework {
namespace {

// Shared by every FakeScene, so entries from different scenes interleave in call order; SetUp,
// Start and Take empty it.
std::vector<std::string> g_log;

// What a fake scene does besides logging: hooks per operation.
struct Script {
    // Hooks receive the manager's current scene index, so writing through the pointer is how a
    // scene asks for a change.
    std::function<void(int*)> on_load;
    std::function<void(int*)> on_enter;
    std::function<int(int*)> on_update;
};

class FakeScene : public Scene {
  public:
    FakeScene(int id, Script script) : id_(id), script_(std::move(script)) {}
    // Logging here lets DeletesItsScenes count the scenes the manager destroys.
    ~FakeScene() override { Log("deleted"); }
    int Load(GraphicsSystem* graphics, int* current) override {
        Scene::Load(graphics, current);
        Log("load");
        if (script_.on_load) {
            script_.on_load(current);
        }
        // Load never fails here, so Init's result depends only on the manager.
        return 0;
    }
    void Enter() override {
        Log("enter");
        if (script_.on_enter) {
            script_.on_enter(CurrentSceneIndex());
        }
    }
    int Update() override {
        Log("update");
        return script_.on_update ? script_.on_update(CurrentSceneIndex()) : 0;
    }
    void Draw() override { Log("draw"); }

  private:
    void Log(const char* what) { g_log.push_back(std::to_string(id_) + " " + what); }
    int id_;
    Script script_;
};

class FakeFactory : public SceneFactory {
  public:
    std::map<int, Script> scripts;
    std::vector<int> missing;
    std::vector<int> asked;
    // Records the index before the missing check, so skipped indices still appear in asked.
    std::unique_ptr<Scene> CreateScene(int index) override {
        asked.push_back(index);
        for (int m : missing) {
            if (m == index) {
                return nullptr;
            }
        }
        // map::operator[] gives an empty Script for an index with no hooks, and empty hooks are
        // skipped in FakeScene.
        return std::make_unique<FakeScene>(index, scripts[index]);
    }
};

class FrameworkSceneManager : public testing::HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        g_log.clear();
        // These are static and outlive a manager, so a change made in one test would otherwise
        // start the next one on another scene.
        SceneManager::currentScene = 0;
        SceneManager::sceneEntered = 0;
        InstallSceneFactory(&factory_);
    }
    void TearDown() override {
        // The manager and its scenes go first, while the factory and host they were built with
        // still exist.
        manager_.reset();
        InstallSceneFactory(nullptr);
        HostFixture::TearDown();
    }
    void Start() {
        InitGraphics();
        manager_ = std::make_unique<SceneManager>();
        // An ASSERT in a helper returns only from Start, leaving manager_ set, so the test body
        // goes on running.
        ASSERT_EQ(manager_->Init(graphics_.get()), 0);
        // Drops the load entries, so logs in the tests begin at the first Update or Draw.
        g_log.clear();
    }
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }

    FakeFactory factory_;
    std::unique_ptr<SceneManager> manager_;
};

using Log = std::vector<std::string>;

// Index 2 is asked for but yields null, so four of the five are kept; scene 3 writes 3 while
// loading, yet currentScene stays 0.
TEST_F(FrameworkSceneManager, InitBuildsAndLoadsScenesZeroToFourSkippingNulls) {
    factory_.missing = {2};
    factory_.scripts[3].on_load = [](int* current) { *current = 3; };
    InitGraphics();
    SceneManager manager;
    EXPECT_EQ(manager.Init(graphics_.get()), 0);
    EXPECT_EQ(factory_.asked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Take(), (Log{"0 load", "1 load", "3 load", "4 load"}));
    EXPECT_EQ(manager.SceneCount(), 4);
    EXPECT_EQ(SceneManager::currentScene, 0);  // the index written while loading is dropped
}

TEST_F(FrameworkSceneManager, EnterRunsOnceBeforeTheFirstUpdateAndDrawWaitsForIt) {
    Start();
    manager_->Draw();  // nothing entered yet: an empty frame
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(manager_->Update(), 0);
    EXPECT_EQ(manager_->Update(), 0);
    manager_->Draw();
    EXPECT_EQ(Take(), (Log{"0 enter", "0 update", "0 update", "0 draw"}));
    // Both Draw calls, the empty one included, count as presented frames.
    EXPECT_EQ(host_->FrameCount(), 2u);
}

// Scene 0 requests scene 3, so the Draw right after logs nothing, and the next Update enters 3
// before updating it.
TEST_F(FrameworkSceneManager, AChangeDrawsNoSceneUntilTheNewSceneEntered) {
    factory_.scripts[0].on_update = [](int* current) {
        *current = 3;
        return 0;
    };
    Start();
    manager_->Update();
    manager_->Draw();
    manager_->Update();
    manager_->Draw();
    EXPECT_EQ(Take(), (Log{"0 enter", "0 update", "3 enter", "3 update", "3 draw"}));
}

TEST_F(FrameworkSceneManager, AnEnterThatChangesTheIndexUpdatesTheNamedScene) {
    factory_.scripts[0].on_enter = [](int* current) { *current = 2; };
    Start();
    manager_->Update();
    manager_->Update();
    manager_->Update();
    // Scene 2 is updated in the same pass without being entered; the following Update enters it.
    EXPECT_EQ(Take(), (Log{"0 enter", "2 update", "2 enter", "2 update", "2 update"}));
}

TEST_F(FrameworkSceneManager, WritingTheSameIndexDoesNotEnterAgain) {
    factory_.scripts[0].on_update = [](int* current) {
        *current = 0;
        return 0;
    };
    Start();
    manager_->Update();
    manager_->Update();
    EXPECT_EQ(Take(), (Log{"0 enter", "0 update", "0 update"}));
    // Writing the index it already holds leaves sceneEntered at one enter.
    EXPECT_EQ(SceneManager::sceneEntered, 1);
}

TEST_F(FrameworkSceneManager, NonzeroUpdateEndsAtOnce) {
    factory_.scripts[0].on_update = [](int* current) {
        *current = 1;
        return 1;
    };
    Start();
    EXPECT_EQ(manager_->Update(), 1);
    // The Update result is passed straight back; sceneEntered at 1 shows scene 1 was not entered.
    EXPECT_EQ(SceneManager::sceneEntered, 1);  // not looked at after the request
}

TEST_F(FrameworkSceneManager, AFailedPresentResetsTheDevice) {
    Start();
    manager_->Update();
    // The lost device makes this Draw's present fail, so no frame is counted, and the device is
    // back to kOk afterwards.
    Device()->InjectLost();
    manager_->Draw();
    EXPECT_EQ(host_->FrameCount(), 0u);
    EXPECT_EQ(Device()->TestCooperativeLevel(), platform::gfx::kOk);
    manager_->Draw();
    EXPECT_EQ(host_->FrameCount(), 1u);
}

TEST_F(FrameworkSceneManager, DeletesItsScenes) {
    Start();
    manager_.reset();
    const Log log = Take();
    // No index is missing here, so all five scenes were built and each logs its deletion.
    EXPECT_EQ(log.size(), 5u);
    for (const std::string& line : log) {
        EXPECT_NE(line.find("deleted"), std::string::npos);
    }
}

}  // namespace
}  // namespace framework
