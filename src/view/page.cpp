#include "view/page.h"

#include <algorithm>
#include <vector>

#include "view/page_files.h"

namespace scenario::view {
namespace {

struct filling {
    std::string_view mark;
    std::string content;
    std::size_t at = std::string_view::npos;
};

}  // namespace

std::string script_safe_json(std::string_view json) {
    std::string safe;
    safe.reserve(json.size());
    for (const char c : json) {
        if (c == '<') {
            safe += "\\u003c";
        } else {
            safe += c;
        }
    }
    return safe;
}

std::string html_escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The texts of one of the page's files, or of several one after the other.
template <std::size_t count>
std::string joined(const std::string_view (&parts)[count]) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// Every mark is looked up in the template alone, never in what was put in place of another:
// the data and the title may hold any text, a mark's spelling included.
std::string assemble_page(std::string_view title, std::string_view data_json) {
    std::vector<filling> fillings{{"@TITLE@", html_escaped(title)},
                                  {"@STYLE@", joined(page_style)},
                                  {"@SCRIPT@", joined(page_script)},
                                  {"@DATA@", script_safe_json(data_json)}};
    const std::string html = joined(page_html);
    for (filling& f : fillings) {
        f.at = html.find(f.mark);
    }
    std::sort(fillings.begin(), fillings.end(),
              [](const filling& a, const filling& b) { return a.at < b.at; });
    std::string page;
    std::size_t copied = 0;
    for (const filling& f : fillings) {
        if (f.at == std::string_view::npos) {
            continue;
        }
        page.append(html.substr(copied, f.at - copied));
        page.append(f.content);
        copied = f.at + f.mark.size();
    }
    page.append(html.substr(copied));
    return page;
}

}  // namespace scenario::view
