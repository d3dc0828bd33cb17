-- An author's session in Neovim 0.7 with its own language client, headless, set up by the
-- Neovim 0.7 block of docs/editor.md as it stands there: the built-in sources in a fresh
-- folder, both files open and served by one server; an unsaved change of the line file judged
-- against the train file; `K`, omnifunc and the code lenses as the set-up gives them; a
-- keyword misspelt and the diagnostic read back at its line and column; the "did you mean"
-- fix applied and the diagnostic gone; a signal hovered; the outline fetched; a record laid
-- out by the formatter and the file compiled to the same bytes as before. Run by CTest as
--   nvim --headless -u NONE -c "luafile neovim_session.lua"
-- with SCENARIO_BUILDER (the program, also on PATH as scenario-builder), SCENARIO_DOCS (the
-- editor's guide) and SCENARIO_WORK (an empty folder) in the environment. Ends Neovim with
-- status 0 when every check holds, 1 otherwise.

local builder = os.getenv('SCENARIO_BUILDER')
local work = os.getenv('SCENARIO_WORK')
local docs = os.getenv('SCENARIO_DOCS')
local failures = {}

local function check(holds, what)
  if not holds then
    table.insert(failures, what)
  end
end

local function finish()
  for _, failure in ipairs(failures) do
    io.stderr:write('FAILED: ' .. failure .. '\n')
  end
  io.stderr:write(#failures == 0 and 'all checks hold\n' or '')
  vim.cmd((#failures == 0) and 'qall!' or 'cquit!')
end

local function run(command)
  return os.execute(command .. ' >/dev/null 2>&1')
end

local function read_file(path)
  local file = io.open(path, 'rb')
  if not file then
    return nil
  end
  local content = file:read('*a')
  file:close()
  return content
end

local function compiled_bytes(folder)
  run(builder .. ' compile --dir ' .. folder .. ' --route Valdora_Rova --train 5284')
  return (read_file(folder .. '/Valdora_Rova_linea.dat') or '') ..
         (read_file(folder .. '/Valdora_Rova_5284.sim') or '') ..
         (read_file(folder .. '/Valdora_Rova_5284.dat') or '')
end

-- The Lua block that follows the guide's Neovim 0.7 paragraph.
local function documented_setup()
  local guide = read_file(docs) or ''
  local from = guide:find('Neovim 0.7 (Debian 12)', 1, true)
  local block = from and guide:match('```lua\n(.-)```', from)
  return block
end

local function wait_for(condition, milliseconds)
  return vim.wait(milliseconds or 5000, condition, 20)
end

local ok, error_message = pcall(function()
  local setup = documented_setup()
  check(setup ~= nil, 'the guide has the Neovim 0.7 set-up')
  assert(loadstring(setup))()

  local source = work .. '/scenario'
  run(builder .. ' sources --dir ' .. source)
  local line_file = source .. '/Valdora_Rova_linea.txt'
  local train = source .. '/Valdora_Rova_5284-.txt'
  vim.cmd('edit ' .. line_file)
  local line_buffer = vim.api.nvim_get_current_buf()
  vim.cmd('edit ' .. train)
  local buffer = vim.api.nvim_get_current_buf()
  -- A client counts as active once its server has answered initialize.
  check(wait_for(function() return #vim.lsp.get_active_clients() > 0 end, 10000),
        'the server answers initialize')
  vim.wait(300, function() return false end, 50)
  local clients = vim.lsp.get_active_clients()
  check(#clients == 1, 'one server for the scenario (got ' .. #clients .. ')')
  local client = clients[1]
  assert(client, 'the language server starts')
  local client_id = client.id
  check(vim.lsp.buf_is_attached(line_buffer, client_id) and
        vim.lsp.buf_is_attached(buffer, client_id), 'both files are attached to it')
  check(wait_for(function() return vim.bo[buffer].omnifunc == 'v:lua.vim.lsp.omnifunc' end),
        'completion by omnifunc is set')

  -- The built-in scenario has nothing to tell.
  vim.wait(1000, function() return false end, 50)
  check(#vim.diagnostic.get(buffer) == 0, 'the built-in train file has no diagnostic')

  -- An unsaved speed board at 1000 m in the line file takes the cell of the train file's
  -- first signal (line 63): told once, in the train file, and gone when the board is.
  local indications
  local line_lines = vim.api.nvim_buf_get_lines(line_buffer, 0, -1, true)
  for number, text in ipairs(line_lines) do
    if text:find('^%[indicazioni%]') then
      indications = number
    end
  end
  assert(indications, 'the line file has its [indicazioni] header')
  vim.api.nvim_buf_set_lines(line_buffer, indications - 1, indications - 1, true,
                             { 'indicatori_vmax, 1000, 60, 0, 0, 0, 60, 0, 0, 0' })
  check(wait_for(function() return #vim.diagnostic.get(buffer) > 0 end),
        'the line file\'s unsaved change is told in the train file')
  vim.wait(300, function() return false end, 50)
  local taken = vim.diagnostic.get(buffer)
  check(#taken == 1 and taken[1].lnum == 62,
        'once, at the signal on line 63 (got ' .. #taken .. ' at ' ..
        tostring(taken[1] and taken[1].lnum) .. ')')
  vim.api.nvim_buf_set_lines(line_buffer, indications - 1, indications, true, {})
  check(wait_for(function() return #vim.diagnostic.get(buffer) == 0 end),
        'and gone with the board')

  -- The code lenses of the set-up: the earliest time at EMPOLI, line 45.
  vim.lsp.codelens.refresh()
  check(wait_for(function() return #vim.lsp.codelens.get(buffer) > 0 end),
        'the code lenses are shown')
  local empoli
  for _, lens in ipairs(vim.lsp.codelens.get(buffer)) do
    if lens.range.start.line == 44 then
      empoli = lens.command and lens.command.title
    end
  end
  check(empoli ~= nil and empoli:find('^earliest %d%d:%d%d:%d%d, ') ~= nil,
        'EMPOLI\'s lens gives its earliest time (got ' .. tostring(empoli) .. ')')

  -- K gives the hover of the signal on line 63, in a floating window.
  vim.api.nvim_win_set_cursor(0, { 63, 2 })
  vim.cmd('normal K')
  local hover_shown = wait_for(function()
    for _, window in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(window).relative ~= '' then
        local shown = table.concat(
          vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(window), 0, -1, false), '\n')
        if shown:find('cell 21', 1, true) then
          return true
        end
      end
    end
    return false
  end)
  check(hover_shown, 'K shows the hover of the signal')
  vim.cmd('normal! \27')
  for _, window in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(window).relative ~= '' then
      vim.api.nvim_win_close(window, true)
    end
  end

  -- Line 40 is "stazione,   7400, ...": the author misspells its keyword.
  vim.api.nvim_buf_set_text(buffer, 39, 0, 39, 8, { 'stazoine' })
  check(vim.wait(5000, function() return #vim.diagnostic.get(buffer) == 1 end, 20),
        'the misspelt keyword is told')
  local told = vim.diagnostic.get(buffer)[1] or {}
  check(told.lnum == 39 and told.col == 0 and told.end_col == 8,
        'at line 40, column 1, over the keyword (got ' .. tostring(told.lnum) .. ':' ..
        tostring(told.col) .. '-' .. tostring(told.end_col) .. ')')
  check(told.severity == vim.diagnostic.severity.WARN, 'as a warning')
  check(told.message and told.message:find('did you mean `stazione`?', 1, true) ~= nil,
        'saying which keyword was meant')

  -- The quick fix, applied as an editor applies it.
  vim.api.nvim_win_set_cursor(0, { 40, 0 })
  local params = vim.lsp.util.make_range_params()
  params.context = { diagnostics = {} }
  local actions = client.request_sync('textDocument/codeAction', params, 5000, buffer)
  local action = actions and actions.result and actions.result[1]
  check(action ~= nil and action.edit ~= nil, 'a quick fix is offered')
  if action and action.edit then
    vim.lsp.util.apply_workspace_edit(action.edit, 'utf-16')
  end
  check(vim.api.nvim_buf_get_lines(buffer, 39, 40, true)[1]:sub(1, 8) == 'stazione',
        'the fix writes the keyword')
  check(vim.wait(5000, function() return #vim.diagnostic.get(buffer) == 0 end, 20),
        'the diagnostic goes with the fix')

  -- Hover on the first signal, line 63.
  vim.api.nvim_win_set_cursor(0, { 63, 2 })
  local hover = client.request_sync('textDocument/hover', vim.lsp.util.make_position_params(),
                                    5000, buffer)
  local hover_text = hover and hover.result and hover.result.contents.value or ''
  check(hover_text:find('cell 21', 1, true) ~= nil, 'the hover names the signal\'s cell')
  check(hover_text:find('km 1.000', 1, true) ~= nil, 'the hover gives its position in km')

  -- The outline.
  local symbols = client.request_sync('textDocument/documentSymbol',
                                      { textDocument = vim.lsp.util.make_text_document_params() },
                                      5000, buffer)
  local stations
  for _, symbol in ipairs((symbols and symbols.result) or {}) do
    if symbol.name == 'stations' then
      stations = symbol
    end
  end
  check(stations ~= nil and #stations.children == 16, 'the outline lists 16 stations')
  check(stations ~= nil and stations.children[8].name == 'EMPOLI', 'the 8th is EMPOLI')

  -- Formatting: a record written tight is laid out in the built-in columns, and the file
  -- compiles to the same bytes as the file as written.
  vim.api.nvim_buf_set_lines(buffer, 63, 64, true, { 'segnale,2100,2,3,1,1,0,2,2,1,1,0' })
  local as_written = work .. '/as_written'
  vim.fn.mkdir(as_written, 'p')
  run('cp ' .. source .. '/Valdora_Rova_linea.txt ' .. as_written)
  vim.cmd('write ' .. as_written .. '/Valdora_Rova_5284-.txt')
  vim.lsp.buf.formatting_sync(nil, 5000)
  check(vim.api.nvim_buf_get_lines(buffer, 63, 64, true)[1] ==
        'segnale,   2100, 2, 3, 1, 1, 0,     2, 2, 1, 1, 0', 'the record is laid out')
  local formatted = work .. '/formatted'
  vim.fn.mkdir(formatted, 'p')
  run('cp ' .. source .. '/Valdora_Rova_linea.txt ' .. formatted)
  vim.cmd('write ' .. formatted .. '/Valdora_Rova_5284-.txt')
  local before = compiled_bytes(as_written)
  check(#before > 0, 'the file as written compiles')
  check(before == compiled_bytes(formatted), 'the formatted file compiles to the same bytes')

  vim.lsp.stop_client(client_id)
end)

check(ok, 'the session ran to its end: ' .. tostring(error_message))
finish()
