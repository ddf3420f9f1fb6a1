// The tests' entry point: every test runs in a session of its own, made before its fixture and
// gone after it, so that no test sees what another left behind, in whatever order they run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "support/FreshSession.h"

namespace {

class SessionPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { session_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { session_.reset(); }

    std::optional<support::FreshSession> session_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // The listener list takes ownership.
    testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
    return RUN_ALL_TESTS();
}
