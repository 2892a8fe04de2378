#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; echo only problems to keep the output short.
    engine::Log::setEchoLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
