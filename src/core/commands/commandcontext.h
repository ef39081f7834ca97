#pragma once

namespace velmora {

class CommandRunner;
class ConditionEvaluator;
class Downloader;
class EntryModel;
class FormulaEngine;
class HttpTransport;
class RecordStore;
class ScreenPort;
class ValueWriter;

// What a command works on: the entry screen's model and screen, the writer of its cell values
// (every value a command sets goes through it), the record store, the runner for
// the lines a command runs itself (branches, the on-close run), the evaluator of "if"
// conditions and the engines of calculations: the local one, and the server's in server mode
// (null when the screen has none), the downloader of server files (null: none), and the
// transport to the server scripts (null: the scripts are not in use; the address and use switch
// are the entry form's httpAddress and httpUse).
struct CommandContext {
    EntryModel &model;
    ScreenPort &port;
    ValueWriter &values;
    RecordStore &records;
    CommandRunner &runner;
    ConditionEvaluator &conditions;
    FormulaEngine &localFormulas;
    FormulaEngine *serverFormulas = nullptr;
    Downloader *downloads = nullptr;
    HttpTransport *http = nullptr;
};

} // namespace velmora
