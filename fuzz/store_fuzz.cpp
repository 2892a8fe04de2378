// The store file reader (store.txt, the player's progress). What it reads, written back and
// read again, must be the same entries: a store that does not survive its own round trip
// loses progress on the next save.
#include "engine/data/StoreFile.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::StoreFileResult first = engine::decodeStoreFile(fuzz::text(data, size));
    if (!first.ok()) return 0;
    const std::string written = engine::encodeStoreFile(first.entries);
    engine::StoreFileResult second = engine::decodeStoreFile(written);
    fuzz::check(second.ok());
    fuzz::check(second.entries == first.entries);
    return 0;
}
