// The built-in sources in a fresh folder and a language server session over them, for the
// tests of the server's features through the real program: the URIs of the two files, the
// messages that open them, and the answers and diagnostics read back from a run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/lsp_session.h"
#include "support/text_edits.h"

namespace scenario::testing_support {

// A client with snippets that shows markdown, as the editors with the most features.
inline const json client_capabilities = {
    {"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}};

// The scenario's folder with the built-in sources, and their URIs.
class BuiltinLspSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(run_program({"sources", "--dir", folder_.string()}).exit_status, 0);
        line_text_ = read_text_file(folder_.path() / "Valdora_Rova_linea.txt");
        train_text_ = read_text_file(folder_.path() / "Valdora_Rova_5284-.txt");
    }

    std::string uri(const std::string& name) const {
        return "file://" + (folder_.path() / name).string();
    }
    std::string line_uri() const { return uri("Valdora_Rova_linea.txt"); }
    std::string train_uri() const { return uri("Valdora_Rova_5284-.txt"); }

    static std::string opened(const std::string& uri, const std::string& text, int version = 1) {
        return lsp_notification(
            "textDocument/didOpen",
            {{"textDocument",
              {{"uri", uri}, {"languageId", "scenario"}, {"version", version}, {"text", text}}}});
    }
    static std::string session(const std::string& messages,
                               const json& capabilities = client_capabilities,
                               const json& options = json::object()) {
        return lsp_request(1, "initialize",
                           {{"capabilities", capabilities}, {"initializationOptions", options}}) +
               lsp_notification("initialized") + messages + lsp_request(99, "shutdown") +
               lsp_notification("exit");
    }

    temporary_folder folder_;
    std::string line_text_;
    std::string train_text_;
};

// The last diagnostics published for a URI; null when none was.
inline json last_published(const lsp_run& run, const std::string& uri) {
    json last;
    for (const json& message : run.messages) {
        if (message.value("method", "") == "textDocument/publishDiagnostics" &&
            message["params"]["uri"] == uri) {
            last = message["params"]["diagnostics"];
        }
    }
    return last;
}

inline json answer(const lsp_run& run, int id) {
    for (const json& message : run.messages) {
        if (message.value("id", json()) == id) {
            return message;
        }
    }
    return nullptr;
}

inline json text_position(std::uint32_t line, std::uint32_t character) {
    return {{"line", line}, {"character", character}};
}

inline json at(const std::string& uri, std::uint32_t line, std::uint32_t character) {
    return {{"textDocument", {{"uri", uri}}}, {"position", text_position(line, character)}};
}

}  // namespace scenario::testing_support
