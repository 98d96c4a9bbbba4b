#pragma once
// A fresh world for every test: the Director, the trace, the random seed and every
// registered singleton are rebuilt, saved progress goes to a new temporary directory.
#include <gtest/gtest.h>

#include <string>

namespace bw::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs `frames` frames of 1/60 s.
    void runFrames(int frames);
    // Runs frames of 1/60 s until `seconds` of virtual time have passed.
    void advance(double seconds);
    // The temporary save directory of this test.
    const std::string& saveDir() const { return saveDir_; }

private:
    std::string saveDir_;
};

// A new empty temporary directory (removed by the caller or at exit).
std::string makeTempDir(const std::string& prefix);

}  // namespace bw::test
