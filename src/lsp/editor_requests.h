// The server's own requests to the client, sent from any thread (the live page's clicks come
// on the page server's threads): window/showDocument, when the client said at initialize that
// it takes it. Their ids are strings of the server's own ("scenario-builder-1", ...), so that
// they never clash with the client's; the dispatcher passes the answers over.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "lsp/json_rpc.h"
#include "lsp/message_writer.h"

namespace scenario::lsp {

class editor_requests {
  public:
    explicit editor_requests(message_writer& writer) : writer_(writer) {}

    // The capabilities the client sent with initialize.
    void take_capabilities(const json& capabilities);
    // Asks the client to show the document at a line (from 0), focused; false, sending
    // nothing, when the client cannot show documents.
    bool show_document(std::string_view uri, std::uint32_t line);

  private:
    message_writer& writer_;
    std::atomic<bool> shows_documents_ = false;
    std::atomic<std::uint64_t> sent_ = 0;
};

}  // namespace scenario::lsp
