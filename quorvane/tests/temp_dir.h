/*
 * Each directory is named from the process id and the test's name, so parallel test processes and
 * separate tests never share one. SetUp removes any leftover with that name, then switches into a
 * fresh directory, and TearDown switches back before deleting it.
 */
#pragma once
// Each test in a fresh working directory of its own, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvane::testing {

class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvane_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        // Owner permissions are restored first, so a test that narrowed them does not make
        // remove_all fail.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    // A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& contents) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) {
            std::filesystem::create_directories(p.parent_path());
        }
        std::ofstream(path, std::ios::binary) << contents;
    }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace quorvane::testing
