// A tiny streaming JSON writer for the skeleton files. Calls must nest correctly; object
// members are a key() followed by one value.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace assetkit {

// Text grows in out_ while first_ holds one flag per open container, so commas are worked out as
// calls arrive and nothing is buffered as a tree.
class JsonWriter {
  public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view k) {
        comma();
        quoted(k);
        out_ += ':';
        afterKey_ = true;
    }
    void value(std::string_view s) {
        comma();
        quoted(s);
    }
    void value(const char* s) { value(std::string_view(s)); }
    void value(double v) {
        comma();
        char buf[32];
        // Near-whole values print without a decimal point: 3.0 gives 3, while 0.25 gives 0.2500.
        // The 1e12 bound keeps llround inside the range of long long.
        if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e12)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(v)));
        else
            std::snprintf(buf, sizeof buf, "%.4f", v);
        out_ += buf;
    }
    void value(int v) { value(static_cast<double>(v)); }
    void value(bool b) {
        comma();
        out_ += b ? "true" : "false";
    }
    /// Shorthand for key(k) then value(v).
    template <class T>
    void member(std::string_view k, const T& v) {
        key(k);
        value(v);
    }
    const std::string& str() const { return out_; }

  private:
    // Runs before each key, value and opening bracket. After a key it only clears afterKey_, so
    // the value follows the colon directly; otherwise it writes a comma unless this is the
    // container's first item.
    void comma() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back()) out_ += ',';
            first_.back() = false;
        }
    }
    // The comma is settled against the parent's flag before the child's flag is pushed; the other
    // way round the parent would lose its separator.
    void open(char c) {
        comma();
        out_ += c;
        first_.push_back(true);
    }
    void close(char c) {
        first_.pop_back();
        out_ += c;
    }
    void quoted(std::string_view s) {
        out_ += '"';
        for (char ch : s) {
            if (ch == '"' || ch == '\\') out_ += '\\';
            if (static_cast<unsigned char>(ch) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out_ += buf;
            } else {
                out_ += ch;
            }
        }
        out_ += '"';
    }
    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

}  // namespace assetkit
