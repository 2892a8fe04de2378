// What every fuzz target shares: the entry point libFuzzer (or ReplayMain.cpp) calls, and a quiet
// log, so a run spends its time in the reader rather than on the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// Silences the log once per process and forgets the "first time in this run" keys a reader
/// may have left, so memory stays flat over millions of inputs.
inline void quietLog() {
    static const bool once = [] {
        engine::Log::setEcho(false);
        return true;
    }();
    (void)once;
    engine::Log::forgetRunKeys();
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A property the reader promised and broke: abort, so the fuzzer keeps the input.
inline void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzz
