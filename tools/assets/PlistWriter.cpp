/*
 * Formats numbers, escapes text and wraps the collected body in the plist header and footer.
 */
#include "tools/assets/PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace assetkit {

// Whole values keep one decimal, so 2 is written as 2.0; others get six significant digits, so
// 0.12345678 becomes 0.123457.
void PlistWriter::real(double v) {
    char buf[64];
    // Plist readers parse with the C locale: always a dot, never a comma.
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else
        std::snprintf(buf, sizeof buf, "%.6g", v);
    line(std::string("<real>") + buf + "</real>");
}

// Works in a single pass, so the ampersands it writes are not escaped again.
std::string PlistWriter::escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Leaves `body_` unchanged and closes only the plist element; open dicts and arrays must be ended
// beforehand.
std::string PlistWriter::finish() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body_ + "</plist>\n";
}

}  // namespace assetkit
