#include "lsp/editor_requests.h"

#include <string>

namespace scenario::lsp {

void editor_requests::take_capabilities(const json& capabilities) {
    const json::json_pointer support("/window/showDocument/support");
    shows_documents_ = capabilities.is_object() && capabilities.contains(support) &&
                       capabilities.at(support).is_boolean() &&
                       capabilities.at(support).get<bool>();
}

bool editor_requests::show_document(std::string_view uri, std::uint32_t line) {
    if (!shows_documents_) {
        return false;
    }
    const json start = {{"line", line}, {"character", 0}};
    const std::string id = "scenario-builder-" + std::to_string(++sent_);
    writer_.send(request_text(
        id, "window/showDocument",
        {{"uri", uri}, {"takeFocus", true}, {"selection", {{"start", start}, {"end", start}}}}));
    return true;
}

}  // namespace scenario::lsp
