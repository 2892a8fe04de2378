// The desktop edition's command line: the input's lines are its words.
#include <string>
#include <vector>

#include "desktop/lib/Options.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<std::string> words;
    std::string_view rest = fuzz::text(data, size);
    while (!rest.empty()) {
        // Without a newline, end is npos, so substr takes the whole rest and the loop stops below.
        // "a\n\nb" gives "a", "" and "b"; a final newline adds no empty word.
        const size_t end = rest.find('\n');
        words.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    desktop::ParsedOptions parsed = desktop::parseOptions(words);
    (void)parsed.ok();
    return 0;
}
