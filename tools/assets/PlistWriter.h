// A tiny writer for XML property lists (the particle, shape and dictionary files).
//
// Calls must nest correctly (begin/end pairs, a key before each dict value); `finish()` returns
// the whole document with its XML declaration and DOCTYPE.
#pragma once

#include <string>
#include <string_view>

namespace assetkit {

class PlistWriter {
  public:
    void beginDict() { open("<dict>"); }
    void endDict() { close("</dict>"); }
    void beginArray() { open("<array>"); }
    void endArray() { close("</array>"); }
    void key(std::string_view k) { line("<key>" + escape(k) + "</key>"); }
    void string(std::string_view v) { line("<string>" + escape(v) + "</string>"); }
    void integer(long long v) { line("<integer>" + std::to_string(v) + "</integer>"); }
    void real(double v);
    void boolean(bool v) { line(v ? "<true/>" : "<false/>"); }
    std::string finish() const;

    /// XML-escapes & < > " '.
    static std::string escape(std::string_view s);

  private:
    void open(const std::string& tag) {
        line(tag);
        ++depth_;
    }
    void close(const std::string& tag) {
        --depth_;
        line(tag);
    }
    void line(const std::string& s) {
        body_.append(static_cast<size_t>(depth_) * 2, ' ');
        body_ += s;
        body_ += '\n';
    }
    std::string body_;
    int depth_ = 1;
};

}  // namespace assetkit
