// The language features of the scenario sources, registered on the server's dispatcher:
// diagnostics published on every open and change (dropped when a newer change already
// waits), hover and the highlight of the record under the cursor, the outline, completion of
// keywords, semantic tokens, formatting, the quick fixes of the diagnostics, and the times and
// kilometres beside the records (code lens and inlay hints). Each handler translates between the
// protocol and the editor's view of a pair (src/editor); none of them compiles or describes
// anything itself.
#pragma once

#include <functional>

#include "lsp/scenario_session.h"
#include "lsp/server_dispatcher.h"

namespace scenario::lsp {

// Called with each pair whose diagnostics were published after an open, a change or a close.
using published_pair_observer = std::function<void(const compiled_pair&)>;

// Called with the record under the editor's cursor, when a hover or a document highlight
// finds one: the pair, the file and the line of the record's key (from 1).
using cursor_record_observer = std::function<void(const compiled_pair&, source_file, int line)>;

// The session must outlive the dispatcher's use of the handlers.
void register_scenario_features(server_dispatcher& dispatcher, scenario_session& session,
                                const published_pair_observer& on_published = {},
                                const cursor_record_observer& on_cursor = {});

}  // namespace scenario::lsp
