;;; emacs_session.el --- An author's session in batch Emacs with eglot -*- lexical-binding: t -*-

;; The built-in sources in a fresh folder and Emacs set up for them with the Lisp of the Emacs
;; section of docs/editor.md, read from the page as it stands; the train file open: its coding,
;; eglot's completion at point; a signal's keyword misspelt and flymake's diagnostic read back
;; at its line and column; the "did you mean" fix applied and the diagnostic gone; a signal
;; hovered through eglot's eldoc function; the stations in imenu's outline; a signal's record
;; written tight, laid out by the formatter and the file compiled to the same bytes as before;
;; the line file open beside it, served by the same server, a gradient hovered and the file
;; saved with the bytes it was read with. Run by CTest through run_emacs_session.sh as
;;   emacs --batch -Q -l emacs_session.el
;; with `scenario-builder' first on the PATH and SCENARIO_WORK (an empty folder) and
;; SCENARIO_DOCS (docs/editor.md) in the environment. Ends Emacs with status 0 when every
;; check holds, 1 otherwise.

(require 'cl-lib)
(require 'subr-x)

(defvar scenario-session-failures nil "What did not hold, the latest first.")

(defun scenario-session-check (holds what &rest args)
  "Note WHAT (a format string with ARGS) as failed unless HOLDS."
  (unless holds
    (push (apply #'format what args) scenario-session-failures)))

(defun scenario-session-finish ()
  "Print every failure and end Emacs with status 1; with none, say so, end with 0."
  (dolist (failure (reverse scenario-session-failures))
    (message "FAILED: %s" failure))
  (unless scenario-session-failures
    (message "all checks hold"))
  (kill-emacs (if scenario-session-failures 1 0)))

(defun scenario-session-pause ()
  "Run the one-off idle timers, as Emacs does when the author stops typing.
Emacs in batch never waits for input and so is never idle: eglot sends the
changes of a buffer, and flymake starts a check after them, from idle timers
that would otherwise never run."
  (dolist (timer (copy-sequence timer-idle-list))
    (unless (timer--repeat-delay timer)
      (timer-event-handler timer))))

(defun scenario-session-wait (condition &optional seconds)
  "Wait up to SECONDS (5 unless given) for CONDITION; return whether it holds.
Meanwhile the author pauses and Emacs reads what the server sends."
  (let ((deadline (+ (float-time) (or seconds 5))))
    (while (and (not (funcall condition)) (< (float-time) deadline))
      (scenario-session-pause)
      (accept-process-output nil 0.05))
    (funcall condition)))

(defvar scenario-session-published 0 "How many times the server has published diagnostics.")

(defun scenario-session-count-published (_server method &rest _params)
  "Count METHOD when it publishes diagnostics."
  (when (eq method 'textDocument/publishDiagnostics)
    (cl-incf scenario-session-published)))

(defun scenario-session-wait-published (since)
  "Wait for the server to publish after the count SINCE; return whether it did."
  (scenario-session-wait (lambda () (> scenario-session-published since)) 10))

(defun scenario-session-docs-setup (docs)
  "The Lisp block of the Emacs section of DOCS, that an author copies."
  (with-temp-buffer
    (insert-file-contents docs)
    (goto-char (point-min))
    (re-search-forward "^## Emacs")
    (let ((section-end (save-excursion
                         (if (re-search-forward "^## " nil t) (match-beginning 0) (point-max)))))
      (re-search-forward "^```elisp\n" section-end)
      (buffer-substring-no-properties
       (point) (progn (re-search-forward "^```$" section-end) (match-beginning 0))))))

(defun scenario-session-evaluate (text)
  "Evaluate every form of TEXT in order, as loading a file does; return how many."
  (with-temp-buffer
    (insert text)
    (goto-char (point-min))
    (let ((count 0))
      (condition-case nil
          (while t
            (eval (read (current-buffer)) t)
            (cl-incf count))
        (end-of-file count)))))

(defun scenario-session-goto (line &optional column)
  "Move to LINE (from 1) and COLUMN (from 0) of the current buffer."
  (goto-char (point-min))
  (forward-line (1- line))
  (move-to-column (or column 0)))

(defun scenario-session-line (line)
  "The text of LINE (from 1) of the current buffer."
  (save-excursion
    (scenario-session-goto line)
    (buffer-substring-no-properties (line-beginning-position) (line-end-position))))

(defun scenario-session-replace-line (line text)
  "Write TEXT over LINE (from 1) of the current buffer, as typing it would."
  (save-excursion
    (scenario-session-goto line)
    (delete-region (line-beginning-position) (line-end-position))
    (insert text)))

(defun scenario-session-bytes (file)
  "The bytes of FILE, or the empty string when there is none."
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (when (file-exists-p file)
      (insert-file-contents-literally file))
    (buffer-string)))

(defun scenario-session-compiled (folder)
  "Compile the built-in scenario in FOLDER; return the bytes it compiled to."
  (call-process "scenario-builder" nil nil nil "compile" "--dir" folder
                "--route" "Valdora_Rova" "--train" "5284")
  (mapconcat (lambda (name) (scenario-session-bytes (expand-file-name name folder)))
             '("Valdora_Rova_linea.dat" "Valdora_Rova_5284.sim" "Valdora_Rova_5284.dat") ""))

(defun scenario-session-write-pair (folder line-file)
  "Write the current buffer into FOLDER, in its coding, beside a copy of LINE-FILE."
  (make-directory folder t)
  (copy-file line-file (expand-file-name (file-name-nondirectory line-file) folder))
  (let ((coding-system-for-write buffer-file-coding-system))
    (write-region nil nil (expand-file-name (file-name-nondirectory buffer-file-name) folder))))

(defun scenario-session-hover ()
  "The text that eglot's eldoc function gives for point, or nil when none comes."
  (let ((told nil))
    (scenario-session-check (memq #'eglot-hover-eldoc-function eldoc-documentation-functions)
                            "eldoc asks eglot for the hover")
    (eglot-hover-eldoc-function (lambda (text &rest _) (setq told (or text ""))))
    (scenario-session-wait (lambda () told))
    told))

(defun scenario-session-imenu-group (index name)
  "The entries of the group NAME at any depth of the imenu INDEX, or nil."
  (cl-loop for (key . value) in index
           when (consp value)
           do (if (string= key name)
                  (cl-return value)
                (when-let ((found (scenario-session-imenu-group value name)))
                  (cl-return found)))))

(defun scenario-session-open (file)
  "Visit FILE as the author does and let eglot take it; return its buffer."
  (find-file file)
  ;; eglot-ensure connects when the command that visited the file ends.
  (run-hooks 'post-command-hook)
  (scenario-session-check (eq major-mode 'scenario-mode) "%s is in scenario-mode (got %s)"
                          (file-name-nondirectory file) major-mode)
  (scenario-session-check (scenario-session-wait (lambda () (bound-and-true-p eglot--managed-mode))
                                                 10)
                          "eglot takes %s" (file-name-nondirectory file))
  (current-buffer))

;; The session, in the order an author goes.

(defun scenario-session-set-up (source)
  "Activate eglot, evaluate the set-up of the docs, write the sources to SOURCE."
  ;; A normal start activates the packages installed for every user (Debian's elpa-eglot for
  ;; Emacs 28) from the site-lisp folders, which -Q leaves out; Emacs 29 has eglot built in.
  (require 'package)
  (unless (locate-library "eglot")
    (setq package-directory-list '("/usr/share/emacs/site-lisp/elpa"))
    (package-initialize))
  (scenario-session-check (locate-library "eglot") "eglot is installed")
  ;; Counted from the start, for the diagnostics of the first file can come with its connection.
  (with-eval-after-load 'eglot
    (advice-add 'eglot-handle-notification :after #'scenario-session-count-published))
  (scenario-session-check (> (scenario-session-evaluate
                              (scenario-session-docs-setup (getenv "SCENARIO_DOCS")))
                             0)
                          "the set-up of docs/editor.md has Lisp")
  (scenario-session-check (eql 0 (call-process "scenario-builder" nil nil nil
                                               "sources" "--dir" source))
                          "the built-in sources are written"))

(defun scenario-session-open-train (train-file)
  "Visit TRAIN-FILE: its coding, no diagnostic, completion at point from eglot."
  (scenario-session-open train-file)
  (scenario-session-check (eq (coding-system-base buffer-file-coding-system) 'windows-1252)
                          "the train file is read as Windows-1252 (got %s)"
                          buffer-file-coding-system)
  (scenario-session-check (eql (coding-system-eol-type buffer-file-coding-system) 1)
                          "with its CR LF line ends")
  ;; The built-in scenario has nothing to tell.
  (scenario-session-check (scenario-session-wait-published 0)
                          "the server publishes the diagnostics of the train file")
  (scenario-session-check (null (flymake-diagnostics))
                          "the built-in train file has no diagnostic (got %S)"
                          (mapcar #'flymake-diagnostic-text (flymake-diagnostics)))
  ;; Completion at point is eglot's, never the spelling dictionary's, on its key too.
  (scenario-session-check (eq (car completion-at-point-functions) #'eglot-completion-at-point)
                          "eglot completes at point first (got %S)" completion-at-point-functions)
  (scenario-session-check
   (not (or (memq 'ispell-completion-at-point completion-at-point-functions)
            (memq 'ispell-completion-at-point (default-value 'completion-at-point-functions))))
   "the spelling dictionary does not complete at point")
  (scenario-session-check (memq (key-binding (kbd "C-M-i")) '(completion-at-point complete-symbol))
                          "C-M-i completes at point (got %S)" (key-binding (kbd "C-M-i")))
  ;; Line 63 is the first signal, "segnale,   1000, ...": "segn" completes to the signal's
  ;; record with its fields' names to write over, eglot having no snippets here.
  (scenario-session-goto 63 4)
  (let* ((found (run-hook-with-args-until-success 'completion-at-point-functions))
         (typed (and found (buffer-substring-no-properties (nth 0 found) (point))))
         (offered (and found (all-completions typed (nth 2 found)))))
    (scenario-session-check
     (member "segnale, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo" offered)
     "\"segn\" completes to the signal's record template (got %S)" offered)))

(defun scenario-session-misspell-and-fix ()
  "Misspell the first signal's keyword; read the diagnostic back; apply the fix."
  (let ((published scenario-session-published))
    (scenario-session-goto 63)
    (delete-region (point) (+ (point) 7))
    (insert "sengale")
    (scenario-session-check (scenario-session-wait-published published)
                            "the server publishes after the change")
    (scenario-session-check (= (length (flymake-diagnostics)) 1)
                            "the misspelt keyword is told"))
  (let* ((told (car (flymake-diagnostics)))
         (where (and told (list (line-number-at-pos (flymake-diagnostic-beg told))
                                (save-excursion (goto-char (flymake-diagnostic-beg told))
                                                (current-column))
                                (save-excursion (goto-char (flymake-diagnostic-end told))
                                                (current-column)))))
         (text (or (and told (flymake-diagnostic-text told)) "")))
    (scenario-session-check (equal where '(63 0 7))
                            "at line 63, column 1, over the keyword (got line, columns %S)" where)
    (scenario-session-check (and told (eq (flymake-diagnostic-type told) 'eglot-warning))
                            "as a warning")
    (scenario-session-check (string-search "did you mean `segnale`?" text)
                            "saying which keyword was meant (got %S)" text))
  ;; The quick fix, chosen as eglot's command chooses the only one of its kind.
  (scenario-session-goto 63)
  (let ((actions (eglot-code-actions (line-beginning-position) (line-end-position) "quickfix"))
        (published scenario-session-published))
    (scenario-session-check (= (length actions) 1) "one quick fix is offered (got %S)"
                            (mapcar (lambda (action) (plist-get action :title)) actions))
    (eglot-code-actions (line-beginning-position) (line-end-position) "quickfix" t)
    (scenario-session-check (string-prefix-p "segnale," (scenario-session-line 63))
                            "the fix writes the keyword (got %S)" (scenario-session-line 63))
    (scenario-session-check (and (scenario-session-wait-published published)
                                 (null (flymake-diagnostics)))
                            "the diagnostic goes with the fix")))

(defun scenario-session-hover-and-outline ()
  "Hover the first signal; find the stations in the outline."
  (scenario-session-goto 63 2)
  (let ((hover (or (scenario-session-hover) "")))
    (scenario-session-check (string-search "cell 21" hover)
                            "the hover names the signal's cell (got %S)" hover)
    ;; Without markdown-mode eglot asks for plain text: no markup shows.
    (scenario-session-check (not (or (string-search "**" hover) (string-search "|" hover)))
                            "the hover is plain text (got %S)" hover)
    (scenario-session-check (string-search "km 1.000" hover)
                            "the hover gives its position in km"))
  (let ((stations (scenario-session-imenu-group (funcall imenu-create-index-function)
                                                "stations")))
    (scenario-session-check (= (length stations) 16) "the outline lists 16 stations (got %S)"
                            (mapcar #'car stations))
    (let ((eighth (nth 7 stations)))
      (scenario-session-check (and eighth (string= (car eighth) "EMPOLI")
                                   (= (line-number-at-pos (cdr eighth)) 45))
                              "the 8th is EMPOLI, at line 45 (got %S)" eighth))))

(defun scenario-session-format (work line-file)
  "Lay out a record written tight; compile it in WORK beside LINE-FILE, as before."
  ;; Only the record written tight is asserted: the formatter may lay out other lines too.
  (let* ((as-written (expand-file-name "as_written" work))
         (formatted (expand-file-name "formatted" work))
         (tight (replace-regexp-in-string " +" "" (scenario-session-line 64))))
    (scenario-session-replace-line 64 tight)
    (scenario-session-write-pair as-written line-file)
    (eglot-format-buffer)
    (let ((laid (scenario-session-line 64)))
      (scenario-session-check (not (string= laid tight))
                              "the formatter lays out the record written tight")
      (scenario-session-check (string= (replace-regexp-in-string " +" "" laid) tight)
                              "and changes nothing but its spaces (got %S)" laid))
    (scenario-session-write-pair formatted line-file)
    (let ((before (scenario-session-compiled as-written)))
      (scenario-session-check (> (length before) 0) "the file as written compiles")
      (scenario-session-check (string= before (scenario-session-compiled formatted))
                              "the formatted file compiles to the same bytes"))))

(defun scenario-session-open-line (line-file)
  "Visit LINE-FILE beside the train file: its server, a hover, saved as read."
  (let ((server (eglot-current-server))
        (published scenario-session-published))
    (scenario-session-open line-file)
    (scenario-session-check (eq (eglot-current-server) server)
                            "one server serves the line file and the train file")
    (scenario-session-check (scenario-session-wait-published published)
                            "the server publishes on opening the line file")
    (scenario-session-check (null (flymake-diagnostics))
                            "the built-in line file has no diagnostic"))
  ;; Line 15 is the first gradient, "pendenza  , 300    , 4".
  (scenario-session-goto 15 2)
  (let ((hover (or (scenario-session-hover) "")))
    (scenario-session-check (string-search "cell 6" hover)
                            "the hover of the gradient names its first cell (got %S)" hover)
    (scenario-session-check (string-search "km 0.300" hover)
                            "the hover of the gradient gives its position in km"))
  (let ((read (scenario-session-bytes line-file)))
    (set-buffer-modified-p t)
    (save-buffer)
    (scenario-session-check (string= (scenario-session-bytes line-file) read)
                            "saving the line file keeps its bytes")))

(defun scenario-session-run ()
  "The author's session; every check notes its failure."
  (let* ((work (getenv "SCENARIO_WORK"))
         (source (expand-file-name "scenario" work))
         (line-file (expand-file-name "Valdora_Rova_linea.txt" source)))
    (scenario-session-set-up source)
    (scenario-session-open-train (expand-file-name "Valdora_Rova_5284-.txt" source))
    (scenario-session-misspell-and-fix)
    (scenario-session-hover-and-outline)
    (scenario-session-format work line-file)
    (scenario-session-open-line line-file)
    (eglot-shutdown (eglot-current-server))))

(condition-case failure
    (scenario-session-run)
  (error (scenario-session-check nil "the session ran to its end: %S" failure)))
(scenario-session-finish)
