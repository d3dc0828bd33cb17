// The page of `lsp --serve`: the view of the scenario that the editor holds, unsaved texts and
// all, served on 127.0.0.1 as `watch --serve` serves it, redrawn after every change whose
// diagnostics the language server has published. A page takes time to make for a long line,
// so it is made on a thread of its own from the compile it is handed, and only from the
// newest one: the server goes on answering the editor meanwhile, and changes that come
// faster than pages are made are drawn once, at the last.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/pair_compile.h"
#include "source/status.h"

namespace scenario {

class live_page {
  public:
    // A click on a card's source line: the file's name as the page names it and the line,
    // from 1. Called on the server's threads, several at once, until the page is gone.
    using show_source = std::function<void(const std::string& file, int line)>;

    // Listens at `port` on 127.0.0.1 (0: any free port). Fails when the page cannot be served
    // there, or at all (the Windows build), saying why.
    static status start(int port, std::unique_ptr<live_page>& page, show_source show = {});

    live_page(const live_page&) = delete;
    live_page& operator=(const live_page&) = delete;
    // Stops making pages and serving them.
    ~live_page();

    // "http://127.0.0.1:PORT/"
    std::string address() const;
    // Draws this compile next, in place of any not drawn yet. Its texts are read on the page's
    // thread, while the server may read them too: they must not change.
    void show(std::shared_ptr<const editor::pair_compile> compiled);
    // Highlights on the open pages the objects that this line of the file placed (the file's
    // name as the page names it, the line from 1), bringing them into view.
    void show_cursor(const std::string& file, int line);

    struct state;

  private:
    explicit live_page(std::unique_ptr<state> state);
    std::unique_ptr<state> state_;
};

}  // namespace scenario
