// The log's delivery: every sink gets every line in order, and a sink may write a line or take
// sinks away while one goes round (the record it holds stays the one it was given).
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogRecord;

class LogDelivery : public ::testing::Test {
  protected:
    LogDelivery() { Log::setEcho(false); }
    ~LogDelivery() override {
        for (int id : sinks_)
            Log::removeSink(id);
    }
    int add(Log::Sink sink) {
        sinks_.push_back(Log::addSink(std::move(sink)));
        return sinks_.back();
    }
    std::vector<int> sinks_;
};

TEST_F(LogDelivery, ALineWrittenByASinkArrivesAfterTheOneItWasGiven) {
    std::vector<std::string> seen;
    add([&](const LogRecord& r) {
        if (r.text == "outer") {
            Log::write(LogLevel::Info, "inner-tag", "a line written while the first goes round");
            // What this sink was handed is still the outer line.
            seen.push_back("after inner: " + r.tag + "/" + r.text);
        }
        seen.push_back(r.tag + "/" + r.text);
    });
    add([&](const LogRecord& r) { seen.push_back("second " + r.text); });
    Log::write(LogLevel::Debug, "outer-tag", "outer");
    Log::write(LogLevel::Warning, "t", "a later line, longer than a short string's room");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "inner-tag/a line written while the first goes round",
                        "second a line written while the first goes round",
                        "after inner: outer-tag/outer", "outer-tag/outer", "second outer",
                        "t/a later line, longer than a short string's room",
                        "second a later line, longer than a short string's room"}));
}

TEST_F(LogDelivery, ASinkRemovedDuringALineStillGetsThatLineAndNoneAfter) {
    int first = 0, second = 0;
    int secondId = 0;
    add([&](const LogRecord&) {
        ++first;
        if (secondId) Log::removeSink(secondId);
        secondId = 0;
    });
    secondId = Log::addSink([&](const LogRecord&) { ++second; });
    Log::write(LogLevel::Info, "t", "one");
    Log::write(LogLevel::Info, "t", "two");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

}  // namespace
