/*
 * Parses JSON with picojson while noting, per path, the line where each object member's or array
 * element's value begins. One LineContext is made for each nested value and carries that value's
 * path, and all of them write into the single map held by JsonWithLines. lineOf then walks a path
 * up toward the root until it meets a recorded line.
 */
#include "JsonWithLines.h"

namespace tolkmaps::tiler {

namespace {

// picojson's parse context, extended to note where each member and element
// starts.
class LineContext : public picojson::default_parse_context {
public:
    LineContext(picojson::value* out, size_t depths, std::string path, std::map<std::string, int>& lines)
        : picojson::default_parse_context(out, depths), m_path(std::move(path)), m_lines(lines) {}

    template <typename Iter>
    bool parse_array_item(picojson::input<Iter>& in, size_t index) {
        auto& array = out_->get<picojson::array>();
        array.push_back(picojson::value());
        // The element is pushed first and then parsed in place, so its path uses the index that
        // picojson passes, such as "/layers/2".
        return parseChild(in, m_path + "/" + std::to_string(index), &array.back());
    }

    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
        auto& object = out_->get<picojson::object>();
        return parseChild(in, m_path + "/" + key, &object[key]);
    }

private:
    template <typename Iter>
    bool parseChild(picojson::input<Iter>& in, const std::string& path, picojson::value* child) {
        // Whitespace is skipped first so the noted line is the one where the value itself starts,
        // not the line of the preceding colon or comma.
        in.skip_ws();
        m_lines[path] = in.line();
        LineContext context(child, depths_, path, m_lines);
        return picojson::_parse(context, in);
    }

    std::string m_path;
    std::map<std::string, int>& m_lines;
};

}  // namespace

bool JsonWithLines::parse(const std::string& text, std::string& error) {
    m_lines.clear();
    m_root = picojson::value();
    LineContext context(&m_root, picojson::DEFAULT_MAX_DEPTHS, "", m_lines);
    error.clear();
    // picojson leaves error empty on success, so the result depends only on the message and not on
    // the return value.
    picojson::_parse(context, text.begin(), text.end(), &error);
    return error.empty();
}

int JsonWithLines::lineOf(const std::string& path) const {
    std::string current = path;
    while (!current.empty()) {
        auto found = m_lines.find(current);
        if (found != m_lines.end()) return found->second;
        current.erase(current.rfind('/'));
    }
    return 1;
}

}  // namespace tolkmaps::tiler
