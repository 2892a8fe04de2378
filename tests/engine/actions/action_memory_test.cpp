// The recycled memory of actions: blocks come back for the next of their size, and a block that
// was given back is still guarded by the address sanitizer.
#include "engine/actions/ActionMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ACTION_MEMORY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ACTION_MEMORY_TEST_ASAN 1
#endif
#endif

namespace engine {
namespace {

TEST(ActionMemory, AGivenBackBlockServesTheNextOfItsSizeOnly) {
    void* first = action_memory::take(40);
    std::memset(first, 0xAB, 40);
    action_memory::give(first, 40);
    // 40 and 48 bytes share a size class; 96 does not.
    void* other = action_memory::take(96);
    EXPECT_NE(other, first);
    void* again = action_memory::take(48);
    EXPECT_EQ(again, first);
    std::memset(again, 0, 48);  // the whole block is usable again
    action_memory::give(again, 48);
    action_memory::give(other, 96);
}

TEST(ActionMemory, BlocksTakenTogetherDoNotOverlapAndKeepTheirAlignment) {
    constexpr int kBlocks = 64;
    void* blocks[kBlocks];
    for (int i = 0; i < kBlocks; ++i) {
        blocks[i] = action_memory::take(24);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % action_memory::kGranule, 0u);
        std::memset(blocks[i], i, 24);
    }
    for (int i = 0; i < kBlocks; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[23], static_cast<unsigned char>(i));
    for (void* b : blocks)
        action_memory::give(b, 24);
}

// Past the first few megabytes the blocks come from large chunks: those are as usable, and
// a block never straddles two chunks.
TEST(ActionMemory, ManyMegabytesOfBlocksStayWholeAcrossChunks) {
    constexpr size_t kBytes = action_memory::kMaxBlock;
    std::vector<unsigned char*> blocks(3 * 4096);  // 6 MB of the largest blocks
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = static_cast<unsigned char*>(action_memory::take(kBytes));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % action_memory::kGranule, 0u);
        std::memset(blocks[i], static_cast<int>(i % 251), kBytes);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i][0], i % 251) << i;
        ASSERT_EQ(blocks[i][kBytes - 1], i % 251) << i;
    }
    for (unsigned char* b : blocks)
        action_memory::give(b, kBytes);
}

#if defined(ACTION_MEMORY_TEST_ASAN)
TEST(ActionMemoryDeathTest, TouchingAGivenBackBlockIsCaught) {
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(action_memory::take(64));
            action_memory::give(const_cast<char*>(block), 64);
            block[8] = 1;
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace engine
