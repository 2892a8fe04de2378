/*
 * Reads XML property lists into PlistValue trees and writes such trees back as XML. Loading
 * narrows step by step: an asset name becomes a path, the path becomes bytes, and parsePlist() has
 * pugixml build a node tree that Converter walks recursively. Converter records the first error
 * and gives up the whole tree, so a result holds either a complete value or an error. Writing is a
 * separate recursion over the finished value that appends to one string.
 */
#include "engine/data/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/FileUtils.h"
#include "engine/data/NumberText.h"

namespace engine {
namespace {

/// Turns the parsed XML tree into values, stopping at the first fault.
class Converter {
  public:
    Converter(std::string_view text, std::string_view name) : text_(text), name_(name) {}

    PlistResult run(const pugi::xml_document& doc) {
        PlistResult result;
        pugi::xml_node root = doc.document_element();
        if (!root || std::strcmp(root.name(), "plist") != 0) {
            fail(root, root ? "the root element is <" + std::string(root.name()) + ">, not <plist>"
                            : "no root element");
        } else {
            pugi::xml_node first = nextElement(root.first_child());
            if (!first) {
                fail(root, "<plist> holds no value");
            } else if (pugi::xml_node extra = nextElement(first.next_sibling())) {
                fail(extra, "<plist> holds more than one value");
            } else {
                result.value = convert(first, 1);
            }
        }
        // After a failure convert() may have returned a half-filled container, so the value is
        // reset to null rather than handed out with gaps.
        if (!error_.empty()) {
            result.value = PlistValue();
            result.error = std::move(error_);
        }
        return result;
    }

  private:
    // Skips anything that is not an element, so stray text between the children of a container is
    // passed over without an error. Returns the null node at the end of the siblings, or when
    // given one.
    static pugi::xml_node nextElement(pugi::xml_node n) {
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        return n;
    }

    /// The element's text: its character data and CDATA sections joined.
    static std::string textOf(pugi::xml_node n) {
        pugi::xml_node only = n.first_child();
        // The usual case of a single text node needs no joining. A lone CDATA section takes the
        // loop below.
        if (only && !only.next_sibling() && only.type() == pugi::node_pcdata) return only.value();
        std::string s;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            // Only direct children count: "a<b>x</b>c" yields "ac".
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
        }
        return s;
    }

    int lineOf(pugi::xml_node n) const {
        ptrdiff_t offset = n.offset_debug();
        if (offset < 0) return 1;
        // The cap keeps the iterator below within text_ even if the offset lies past its end.
        size_t end = std::min(static_cast<size_t>(offset), text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + end, '\n'));
    }

    void fail(pugi::xml_node at, const std::string& reason) {
        // Keeps the first reason, so nothing reported while the recursion unwinds can replace it.
        if (!error_.empty()) return;
        error_ = std::string(name_) + ":" + std::to_string(lineOf(at)) + ": " + reason;
    }

    // Converts one element and, through convertDict() and the array loop, everything below it.
    // After a failure it returns null; callers tell that from a real value by error_, not by the
    // return value.
    PlistValue convert(pugi::xml_node n, int depth) {
        if (!error_.empty()) return {};
        // The root value is depth 1, so 256 nested levels pass and the 257th is refused. This
        // check bounds the recursion, as each nested value comes back through here.
        if (depth > kMaxPlistDepth) {
            fail(n, "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
            return {};
        }
        const char* tag = n.name();
        if (std::strcmp(tag, "dict") == 0) return convertDict(n, depth);
        if (std::strcmp(tag, "array") == 0) {
            PlistValue::Array items;
            // error_ is tested on each turn, so a bad item ends the loop instead of letting the
            // remaining items be converted for nothing.
            for (pugi::xml_node c = nextElement(n.first_child()); c && error_.empty();
                 c = nextElement(c.next_sibling())) {
                items.push_back(convert(c, depth + 1));
            }
            return PlistValue::array(std::move(items));
        }
        if (std::strcmp(tag, "string") == 0) return PlistValue::string(textOf(n));
        if (std::strcmp(tag, "integer") == 0) return convertNumber(n, true);
        if (std::strcmp(tag, "real") == 0) return convertNumber(n, false);
        if (std::strcmp(tag, "true") == 0) return PlistValue::boolean(true);
        if (std::strcmp(tag, "false") == 0) return PlistValue::boolean(false);
        if (std::strcmp(tag, "data") == 0) {
            auto bytes = base64Decode(textOf(n));
            if (!bytes) {
                fail(n, "<data> is not valid base64");
                return {};
            }
            return PlistValue::data(std::move(*bytes));
        }
        if (std::strcmp(tag, "date") == 0) {
            std::string t = textOf(n);
            // Taking unsigned char matters: std::isspace() is undefined for negative values, which
            // a plain char can hold for non-ASCII bytes.
            auto notSpace = [](unsigned char c) { return !std::isspace(c); };
            t.erase(t.begin(), std::find_if(t.begin(), t.end(), notSpace));
            // base() of the reverse iterator points just past the last non-blank character. If the
            // text was all blanks, the line above has emptied it and this erases nothing.
            t.erase(std::find_if(t.rbegin(), t.rend(), notSpace).base(), t.end());
            return PlistValue::date(std::move(t));
        }
        if (std::strcmp(tag, "key") == 0) {
            fail(n, "<key> outside a <dict>");
            return {};
        }
        fail(n, "unknown element <" + std::string(tag) + ">");
        return {};
    }

    PlistValue convertNumber(pugi::xml_node n, bool integer) {
        std::string t = textOf(n);
        // Must come before the parsers, which refuse blank text.
        if (t.find_first_not_of(" \t\r\n") == std::string::npos) {
            // Exporters write <integer></integer> for zero.
            return integer ? PlistValue::integer(0) : PlistValue::real(0);
        }
        if (integer) {
            // A failure here is not yet an error. An <integer> holding "1.5", or one too large for
            // int64_t, falls through to parseReal() and becomes a real. A <real> holding "5" skips
            // this step and stays a real.
            if (auto i = parseInteger(t)) return PlistValue::integer(*i);
        }
        if (auto d = parseReal(t)) return PlistValue::real(*d);
        fail(n, std::string("<").append(n.name()) + "> holds \"" + t.substr(0, 40) +
                    "\", which is not a number");
        return {};
    }

    PlistValue convertDict(pugi::xml_node n, int depth) {
        PlistValue dict = PlistValue::dict();
        // Keys usually come sorted or nearly so; collect, then sort once, keeping the last
        // of any duplicate key.
        PlistValue::Members members;
        // Each turn consumes two elements, a key and its value. Setting c to the value at the end
        // makes the loop's own step move on to the next key.
        for (pugi::xml_node c = nextElement(n.first_child()); c && error_.empty();
             c = nextElement(c.next_sibling())) {
            if (std::strcmp(c.name(), "key") != 0) {
                fail(c, std::string("<").append(c.name()) + "> in a <dict> without a <key>");
                break;
            }
            pugi::xml_node value = nextElement(c.next_sibling());
            std::string key = textOf(c);
            // Catches a key at the end of the dictionary and two keys in a row. Without the second
            // test the following <key> would be converted as a value and reported as being outside
            // a <dict>.
            if (!value || std::strcmp(value.name(), "key") == 0) {
                fail(c, "key \"" + key.substr(0, 60) + "\" has no value");
                break;
            }
            members.emplace_back(std::move(key), convert(value, depth + 1));
            c = value;
        }
        if (!error_.empty()) return {};
        // Stability keeps equal keys in document order, which is what makes the last one win: for
        // a=1, b=2, a=3 the order becomes a=1, a=3, b=2, and set() leaves a=3. Sorted input also
        // means each new key is added at the end of the dictionary, with no members to shift.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& m : members) {
            // A repeated key is set again; set() keeps the last value.
            dict.set(std::move(m.first), std::move(m.second));
        }
        return dict;
    }

    // Both views must outlive the converter. parsePlist() ensures this by using it within a single
    // statement, while the text and its local copy of the name are alive.
    std::string_view text_;
    std::string_view name_;
    std::string error_;
};

PlistResult failed(std::string error) {
    // Logs through "%s" because the message can contain file names and document text, where a '%'
    // would otherwise be taken as a format directive.
    logError("plist", "%s", error.c_str());
    PlistResult r;
    r.error = std::move(error);
    return r;
}

// ---- Writer ------------------------------------------------------------------------------

void appendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        // The range test below needs the unsigned value. Where char is signed, UTF-8 bytes from
        // 0x80 up are negative and would pass for control characters.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\0':
                break;  // XML cannot carry NUL
            case '\t':
            case '\n':
                out += ch;
                break;
            default:
                // A raw CR would be read back as LF; other control bytes are not allowed raw.
                if (c < 0x20 || c == 0x7F) {
                    out += "&#" + std::to_string(c) + ";";
                } else {
                    out += ch;
                }
        }
    }
}

void appendIndent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth), '\t');
}

// Writes one value as complete lines: it indents itself and ends with a newline, so containers
// just write their children one after another.
void writeValue(std::string& out, const PlistValue& v, int depth) {
    using Type = PlistValue::Type;
    appendIndent(out, depth);
    // The body is escaped but the tag is not, so tags must be plain literals.
    auto element = [&](const char* tag, std::string_view body) {
        out += '<';
        out += tag;
        out += '>';
        appendEscaped(out, body);
        out += "</";
        out += tag;
        out += ">\n";
    };
    switch (v.type()) {
        case Type::Null:
            // Nothing to say for a null; an empty string is the closest plist value.
            out += "<string></string>\n";
            return;
        case Type::Dict:
            if (v.size() == 0) {
                out += "<dict/>\n";
                return;
            }
            out += "<dict>\n";
            for (const auto& [key, value] : v.members()) {
                // A key goes through element(), which does not indent, while writeValue() on the
                // value's line does so itself.
                appendIndent(out, depth + 1);
                element("key", key);
                writeValue(out, value, depth + 1);
            }
            appendIndent(out, depth);
            out += "</dict>\n";
            return;
        case Type::Array:
            if (v.size() == 0) {
                out += "<array/>\n";
                return;
            }
            out += "<array>\n";
            for (const PlistValue& item : v.items())
                writeValue(out, item, depth + 1);
            appendIndent(out, depth);
            out += "</array>\n";
            return;
        case Type::String:
            element("string", v.asString());
            return;
        case Type::Integer:
            element("integer", std::to_string(v.asInt64()));
            return;
        case Type::Real: {
            double d = v.asDouble();
            assert(std::isfinite(d) && "a plist real must be finite");
            // When asserts are compiled out, a non-finite real is written as 0, since parseReal()
            // accepts finite numbers only and would reject the file on reading.
            element("real", std::isfinite(d) ? formatReal(d) : "0");
            return;
        }
        case Type::Bool:
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            return;
        case Type::Data:
            element("data", base64Encode(v.asData()));
            return;
        case Type::Date:
            element("date", v.asString());
            return;
    }
}

}  // namespace

PlistResult parsePlist(std::string_view text, std::string_view sourceName) {
    const std::string name(sourceName);
    // Tested before the XML parse so that the message names the real cause. substr() is fine with
    // text shorter than six bytes; it just returns less.
    if (text.substr(0, 6) == "bplist") {
        return failed(name + ":1: binary property lists are not supported");
    }
    pugi::xml_document doc;
    // Keep a string that is only blanks ("<string> </string>"); blanks between elements go.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!parsed) {
        // A negative offset is raised to 0 before the cast, which would otherwise turn it into a
        // huge size_t and place the error at the end of the text.
        size_t end =
            std::min(static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)), text.size());
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
        return failed(name + ":" + std::to_string(line) + ": " + parsed.description());
    }
    PlistResult r = Converter(text, name).run(doc);
    // run() only records its error, so it is logged here. The other failures go through failed(),
    // which has already logged them.
    if (!r.ok()) logError("plist", "%s", r.error.c_str());
    return r;
}

PlistResult loadPlistFromPath(const std::string& path) {
    std::string error;
    auto bytes = readWholeFile(path, kMaxPlistFileBytes, &error);
    if (!bytes) return failed(path + ": " + error);
    // The view is needed only during this call, because the resulting values own their strings and
    // bytes.
    return parsePlist(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      path);
}

PlistResult loadPlist(std::string_view assetName) {
    std::string path = FileUtils::instance().fullPathForFilename(assetName);
    if (path.empty()) return failed(std::string(assetName) + ": not found");
    // From here on errors name the resolved path instead of the asset name.
    return loadPlistFromPath(path);
}

std::string writePlist(const PlistValue& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // Depth 0 leaves the root value unindented, level with the <plist> tag.
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
